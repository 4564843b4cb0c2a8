// ChartOwnedList: an ordered list of owned elements over PtrArray (grow step 4). Removing an
// element deletes it through its virtual destructor.
#ifndef ORV_GRAPHICS_CHART_CHART_OWNED_LIST_H
#define ORV_GRAPHICS_CHART_CHART_OWNED_LIST_H

#include <cstdint>

#include "base/arrays.h"

template <typename T>
class ChartOwnedList {
public:
    ChartOwnedList() { items_.SetGrowBy(4); }
    ChartOwnedList(const ChartOwnedList&) = delete;
    ChartOwnedList& operator=(const ChartOwnedList&) = delete;
    ~ChartOwnedList() { Clear(); }

    uint32_t Count() const { return items_.Count(); }
    // Not checked: callers stay below the count.
    T* Get(uint32_t index) const {
        return static_cast<T*>(*const_cast<PtrArray&>(items_).ItemPtr(index));
    }
    void Add(T* item) { items_.Add(item); }
    // An index out of range does nothing.
    void Remove(uint32_t index) {
        if (index >= items_.Count()) return;
        T* item = Get(index);
        items_.RemoveAt(index);
        delete item;
    }
    void Clear() {
        while (items_.Count() > 0) Remove(items_.Count() - 1);
        items_.FreeStorage();
    }

private:
    PtrArray items_;
};

#endif
