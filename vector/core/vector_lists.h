// The value records of vector drawings and the lists that own them: points, path items and
// gradient colour stops. Every record in a list is allocated on its own and owned by the list;
// copying a list copies every record.
#ifndef ORV_VECTOR_CORE_VECTOR_LISTS_H
#define ORV_VECTOR_CORE_VECTOR_LISTS_H

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "graphics/path_helpers.h"
#include "graphics/rgba_color.h"

// A point of the 0..100 logical canvas.
using ZandelPoint = GraphicsPoint;

// A list of separately allocated records owned by the list.
template <typename T>
class ZandelOwnedList {
public:
    ZandelOwnedList() = default;
    ZandelOwnedList(const ZandelOwnedList& other) { CopyFrom(other); }
    ZandelOwnedList(ZandelOwnedList&& other) noexcept = default;
    ZandelOwnedList& operator=(const ZandelOwnedList& other) {
        if (&other != this) {
            ZandelOwnedList copy(other);
            items_.swap(copy.items_);
        }
        return *this;
    }
    ZandelOwnedList& operator=(ZandelOwnedList&& other) noexcept = default;
    ~ZandelOwnedList() = default;

    uint32_t Count() const { return static_cast<uint32_t>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    // The record at the index, or null past the end.
    T* Item(uint32_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }
    // Takes ownership of the record (null is ignored).
    void Append(T* item) {
        if (item != nullptr) items_.emplace_back(item);
    }
    // Deletes the record at the index; nothing past the end.
    void RemoveAt(uint32_t index) {
        if (index < items_.size()) items_.erase(items_.begin() + index);
    }
    // Deletes every record; the storage stays for reuse.
    void Clear() { items_.clear(); }
    // Deletes every record and frees the storage.
    void Release() { std::vector<std::unique_ptr<T>>().swap(items_); }

private:
    void CopyFrom(const ZandelOwnedList& other) {
        items_.reserve(other.items_.size());
        for (const auto& item : other.items_) items_.emplace_back(new T(*item));
    }

    std::vector<std::unique_ptr<T>> items_;
};

using ZandelPointList = ZandelOwnedList<ZandelPoint>;

// Path item kinds.
enum : uint32_t {
    kPathMoveTo = 1,
    kPathLineTo = 2,
    kPathCurveTo = 3,  // control point, control point, end point
    kPathClose = 4,
};

// The points a path item of the kind draws with (move_to and line_to 1, curve_to 3, close_path
// 0), or -1 for a kind outside 1-4.
int PathKindPointCount(uint32_t kind);

// One path item: its kind and its own points (as stored, the count is not checked). Copies
// are deep.
struct ZandelPathStruct {
    uint32_t type = kPathMoveTo;
    ZandelPointList points;
};
using ZandelPathItemList = ZandelOwnedList<ZandelPathStruct>;

// One stop of a gradient: offset in percent 0..100 and colour, whose alpha is the stop's
// opacity.
struct ZandelColorStop {
    double offset = 0.0;
    RgbaColor color;
};
using ZandelColorStopArray = ZandelOwnedList<ZandelColorStop>;

// The list helpers the kinds and the designer use.
void AppendPointToList(ZandelPointList& list, const ZandelPoint& point);
void ClearPointList(ZandelPointList& list);
void CopyPointList(ZandelPointList& destination, const ZandelPointList& source);
void RemovePointAt(ZandelPointList& list, uint32_t index);
void DestroyPointList(ZandelPointList& list);
void AppendPathItem(ZandelPathItemList& list, const ZandelPathStruct& item);
void RemovePathItemAt(ZandelPathItemList& list, uint32_t index);
void DestroyPathItemList(ZandelPathItemList& list);
void AppendColorStop(ZandelColorStopArray& list, double offset, const RgbaColor& color);
void DestroyColorStopList(ZandelColorStopArray& list);

#endif
