// Growable arrays: one layout for every element type.
//
// An array holds one block of `capacity` elements of which `count` are in use. Inserting into a
// full array grows the block to count + 1 + grow step (linear growth, step 4); removing an
// element from an array whose spare room reaches twice the grow step shrinks the block to
// count + grow step. No array is safe for use by two threads at once.
#ifndef ORV_BASE_ARRAYS_H
#define ORV_BASE_ARRAYS_H

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "base/base_string.h"

// qsort-style comparison of two elements, given their addresses.
typedef int (*ArrayCompareFunction)(const void* a, const void* b);

namespace base_detail {
[[noreturn]] void ArrayOutOfMemory(uint64_t bytes);
}

// The common design behind every array type; each type exposes the operations it offers.
template <typename T>
class GrowableArray {
    static_assert(std::is_trivially_copyable<T>::value, "elements are moved as raw bytes");

public:
    // Stores item at index (cut to count).
    void InsertAt(T item, uint32_t index) {
        if (index > count_) index = count_;
        uint32_t n = count_ + 1;
        if (capacity_ >= n) {
            std::memmove(data_ + index + 1, data_ + index, (count_ - index) * sizeof(T));
            data_[index] = item;
        } else {
            uint32_t cap = n + growBy_;
            T* block = Allocate(cap);
            if (index > 0) std::memcpy(block, data_, index * sizeof(T));
            block[index] = item;
            if (count_ > index) {
                std::memcpy(block + index + 1, data_ + index, (count_ - index) * sizeof(T));
            }
            std::free(data_);
            data_ = block;
            capacity_ = cap;
        }
        count_ = n;
    }

    void Add(T item) { InsertAt(item, count_); }

    // Removes element index; nothing when index >= count.
    void RemoveAt(uint32_t index) {
        if (index >= count_) return;
        uint32_t n = count_ - 1;
        if (capacity_ - n < 2 * growBy_) {
            std::memmove(data_ + index, data_ + index + 1, (n - index) * sizeof(T));
        } else {
            uint32_t cap = n + growBy_;
            T* block = Allocate(cap);
            if (index > 0) std::memcpy(block, data_, index * sizeof(T));
            if (n > index) std::memcpy(block + index, data_ + index + 1, (n - index) * sizeof(T));
            std::free(data_);
            data_ = block;
            capacity_ = cap;
        }
        count_ = n;
    }

    uint32_t Count() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    uint32_t Capacity() const { return capacity_; }
    uint32_t GrowBy() const { return growBy_; }
    T* ItemPtr(uint32_t i) { return data_ + i; }
    const T* ItemPtr(uint32_t i) const { return data_ + i; }

    void FreeStorage() {
        std::free(data_);
        data_ = nullptr;
        capacity_ = 0;
        count_ = 0;
    }

    bool Equals(const GrowableArray& other) const {
        if (count_ != other.count_) return false;
        for (uint32_t i = 0; i < count_; ++i) {
            if (!(data_[i] == other.data_[i])) return false;
        }
        return true;
    }

protected:
    GrowableArray() = default;
    GrowableArray(const GrowableArray& other) { CopyElements(other); }
    ~GrowableArray() { std::free(data_); }

    GrowableArray& operator=(const GrowableArray& other) {
        if (&other != this) {
            FreeStorage();
            CopyElements(other);
        }
        return *this;
    }

    static T* Allocate(uint32_t n) {
        if (n == 0) return nullptr;
        void* p = std::malloc(static_cast<size_t>(n) * sizeof(T));
        if (!p) base_detail::ArrayOutOfMemory(static_cast<uint64_t>(n) * sizeof(T));
        return static_cast<T*>(p);
    }

    // Capacity, count and block after removing every element from the front one at a time
    // (the shrink rule applied at each step), without moving any element.
    void ShrinkToEmpty() {
        uint32_t cap = capacity_;
        for (uint32_t n = count_; n > 0; --n) {
            if (cap - (n - 1) >= 2 * growBy_) cap = (n - 1) + growBy_;
        }
        count_ = 0;
        if (cap != capacity_) {
            std::free(data_);
            data_ = Allocate(cap);
            capacity_ = cap;
        }
    }

    T* data_ = nullptr;
    uint32_t capacity_ = 0;
    uint32_t count_ = 0;
    uint32_t growBy_ = 4;

private:
    // Exactly other's count of elements; the grow step is left as it is.
    void CopyElements(const GrowableArray& other) {
        data_ = Allocate(other.count_);
        if (other.count_ > 0) std::memcpy(data_, other.data_, other.count_ * sizeof(T));
        capacity_ = count_ = other.count_;
    }
};

// Pointers the array does not own.
class PtrArray : protected GrowableArray<void*> {
public:
    PtrArray() = default;
    PtrArray(const PtrArray&) = delete;
    PtrArray& operator=(const PtrArray&) = delete;
    ~PtrArray() = default;  // frees the block; the pointed-to items are never deleted

    using GrowableArray::Add;
    using GrowableArray::Capacity;
    using GrowableArray::Count;
    using GrowableArray::FreeStorage;
    using GrowableArray::GrowBy;
    using GrowableArray::InsertAt;
    using GrowableArray::IsEmpty;
    using GrowableArray::ItemPtr;
    using GrowableArray::RemoveAt;
    void InsertAtAlias(void* item, uint32_t index) { InsertAt(item, index); }
    // Linear search from index 0; index written only when found and asked for.
    bool Find(const void* item, uint32_t* index) const;
    void Sort(ArrayCompareFunction compare);
    void SetGrowBy(uint32_t step) { growBy_ = step; }
};

// Owned copies of strings.
class StringArray : protected GrowableArray<BaseString*> {
public:
    StringArray() = default;
    StringArray(const StringArray& other);
    StringArray& operator=(const StringArray& other);
    ~StringArray();

    using GrowableArray::Capacity;
    using GrowableArray::Count;
    using GrowableArray::IsEmpty;

    void Add(const BaseString& s) { InsertAt(s, count_); }
    void InsertAt(const BaseString& s, uint32_t index);
    BaseString* Item(uint32_t i) const { return data_[i]; }
    void RemoveAt(uint32_t index);
    void Clear();
    // Appends copies of every string of other; nothing when other is this array.
    void AppendAll(const StringArray& other);

    // Exact: byte-wise equality; otherwise ASCII case-insensitive.
    bool Find(const BaseString& s, uint32_t* index, bool exact) const;
    bool FindLast(const BaseString& s, uint32_t* index, bool exact) const;
    void Sort(bool ascending, bool exact);
    void SortWith(ArrayCompareFunction compare);
    // Keeps the first of equal strings, order otherwise unchanged.
    void RemoveDuplicates(bool exact);

private:
    void DeleteStrings();
};

// The comparisons behind StringArray::Sort, over elements of a StringArray.
int CompareStringsAscending(const void* a, const void* b);
int CompareStringsAscendingNoCase(const void* a, const void* b);
int CompareStringsDescending(const void* a, const void* b);
int CompareStringsDescendingNoCase(const void* a, const void* b);

class CharArray : protected GrowableArray<char> {
public:
    CharArray() = default;
    CharArray(const CharArray& other) = default;
    CharArray& operator=(const CharArray& other) = default;
    using GrowableArray::Add;
    using GrowableArray::Capacity;
    using GrowableArray::Count;
    using GrowableArray::FreeStorage;
    using GrowableArray::GrowBy;
    using GrowableArray::InsertAt;
    using GrowableArray::ItemPtr;
};

class ByteArray : protected GrowableArray<uint8_t> {
public:
    ByteArray() = default;
    ByteArray(const ByteArray& other) = default;
    ByteArray& operator=(const ByteArray& other) = default;
    bool Equals(const ByteArray& other) const { return GrowableArray::Equals(other); }
    using GrowableArray::Add;
    using GrowableArray::Capacity;
    using GrowableArray::Count;
    using GrowableArray::FreeStorage;
    using GrowableArray::GrowBy;
    using GrowableArray::InsertAt;
    using GrowableArray::ItemPtr;
    using GrowableArray::RemoveAt;
};

class UInt16Array : protected GrowableArray<uint16_t> {
public:
    UInt16Array() = default;
    UInt16Array(const UInt16Array& other) = default;
    UInt16Array& operator=(const UInt16Array& other) = default;
    using GrowableArray::Add;
    using GrowableArray::Capacity;
    using GrowableArray::Count;
    using GrowableArray::FreeStorage;
    using GrowableArray::GrowBy;
    using GrowableArray::InsertAt;
    using GrowableArray::ItemPtr;
};

class IntArray : protected GrowableArray<int32_t> {
public:
    IntArray() = default;
    IntArray(const IntArray& other) = default;
    IntArray& operator=(const IntArray& other) = default;
    bool Equals(const IntArray& other) const { return GrowableArray::Equals(other); }
    using GrowableArray::Add;
    using GrowableArray::Capacity;
    using GrowableArray::Count;
    using GrowableArray::FreeStorage;
    using GrowableArray::GrowBy;
    using GrowableArray::InsertAt;
    using GrowableArray::ItemPtr;
    using GrowableArray::RemoveAt;
    // First index holding value; index written only when found and asked for.
    bool Find(int32_t value, uint32_t* index) const;
    // Keeps the first of equal values, order otherwise unchanged.
    void RemoveDuplicates();
};

class Int64Array : protected GrowableArray<int64_t> {
public:
    Int64Array() = default;
    Int64Array(const Int64Array& other) = default;
    Int64Array& operator=(const Int64Array& other) = default;
    using GrowableArray::Add;
    using GrowableArray::Capacity;
    using GrowableArray::Count;
    using GrowableArray::FreeStorage;
    using GrowableArray::GrowBy;
    using GrowableArray::InsertAt;
    using GrowableArray::ItemPtr;
    using GrowableArray::RemoveAt;
};

class DoubleArray : protected GrowableArray<double> {
public:
    DoubleArray() = default;
    DoubleArray(const DoubleArray& other) = default;
    DoubleArray& operator=(const DoubleArray& other) = default;
    // Element-wise floating-point ==.
    bool Equals(const DoubleArray& other) const { return GrowableArray::Equals(other); }
    using GrowableArray::Add;
    using GrowableArray::Capacity;
    using GrowableArray::Count;
    using GrowableArray::FreeStorage;
    using GrowableArray::GrowBy;
    using GrowableArray::InsertAt;
    using GrowableArray::IsEmpty;
    using GrowableArray::ItemPtr;
    using GrowableArray::RemoveAt;
};

#endif
