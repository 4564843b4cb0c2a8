/*
 * Supplies the operations the array types do not get from the GrowableArray template: searching,
 * sorting, removing duplicates and owning string elements. PtrArray and IntArray hold plain
 * values, so the template's raw byte moves are enough for them. StringArray holds pointers to heap
 * strings it owns: insertion stores a fresh copy, and removal deletes the string before the base
 * class closes the gap. Sorting goes through qsort, whose comparison functions receive slot
 * addresses rather than the elements themselves.
 */
#include "base/arrays.h"

#include <cstdio>

namespace base_detail {
// Ends the process, so a caller of Allocate never has to handle a failed allocation.
void ArrayOutOfMemory(uint64_t bytes) {
    std::fprintf(stderr, "fatal: out of memory allocating %llu bytes for an array\n",
                 static_cast<unsigned long long>(bytes));
    std::abort();
}
}  // namespace base_detail

// ---------------------------------------------------------------------------------------------
// PtrArray

bool PtrArray::Find(const void* item, uint32_t* index) const {
    for (uint32_t i = 0; i < count_; ++i) {
        if (data_[i] == item) {
            if (index) *index = i;
            return true;
        }
    }
    return false;
}

void PtrArray::Sort(ArrayCompareFunction compare) {
    // compare gets the address of a slot and must dereference it once to reach the stored pointer.
    // The count test also keeps the null block of an empty array away from qsort.
    if (count_ > 1) std::qsort(data_, count_, sizeof(void*), compare);
}

// ---------------------------------------------------------------------------------------------
// StringArray

namespace {

const BaseString& StringAt(const void* element) {
    return **static_cast<BaseString* const*>(element);
}

bool StringsMatch(const BaseString& a, const BaseString& b, bool exact) {
    return exact ? a.Compare(b.c_str()) == 0 : a.CompareNoCase(b.c_str()) == 0;
}

}  // namespace

int CompareStringsAscending(const void* a, const void* b) {
    return StringAt(a).Compare(StringAt(b).c_str());
}

int CompareStringsAscendingNoCase(const void* a, const void* b) {
    return StringAt(a).CompareNoCase(StringAt(b).c_str());
}

// Swapping the arguments reverses the order without having to negate a result.
int CompareStringsDescending(const void* a, const void* b) { return CompareStringsAscending(b, a); }

int CompareStringsDescendingNoCase(const void* a, const void* b) {
    return CompareStringsAscendingNoCase(b, a);
}

// Starts from an empty base: the base copy constructor would copy the pointers, and both arrays
// would then delete the same strings.
StringArray::StringArray(const StringArray& other) : GrowableArray() {
    data_ = Allocate(other.count_);
    capacity_ = other.count_;
    for (uint32_t i = 0; i < other.count_; ++i) data_[i] = new BaseString(*other.data_[i]);
    count_ = other.count_;
}

StringArray& StringArray::operator=(const StringArray& other) {
    if (&other == this) return *this;
    // Must come before FreeStorage, because the pointers to delete are read from the block.
    DeleteStrings();
    FreeStorage();
    data_ = Allocate(other.count_);
    capacity_ = other.count_;
    for (uint32_t i = 0; i < other.count_; ++i) data_[i] = new BaseString(*other.data_[i]);
    count_ = other.count_;
    return *this;
}

// Clearing before freeing the block leaves nothing observable, so the strings are simply deleted.
StringArray::~StringArray() { DeleteStrings(); }

void StringArray::DeleteStrings() {
    for (uint32_t i = 0; i < count_; ++i) delete data_[i];
    count_ = 0;
}

void StringArray::InsertAt(const BaseString& s, uint32_t index) {
    GrowableArray::InsertAt(new BaseString(s), index);
}

void StringArray::RemoveAt(uint32_t index) {
    // Tested here as well as in the base class, since the delete below would otherwise use a slot
    // past the count.
    if (index >= count_) return;
    delete data_[index];
    GrowableArray::RemoveAt(index);
}

void StringArray::Clear() {
    // The same result as removing index 0 until empty, without moving the slots each time.
    uint32_t n = count_;
    for (uint32_t i = 0; i < n; ++i) delete data_[i];
    // Needs the old count_, so it must not be zeroed earlier. Ten strings in a block of 10 end
    // with capacity 6: with two left the spare room reaches 8, and the block becomes 2 + 4.
    ShrinkToEmpty();
}

void StringArray::AppendAll(const StringArray& other) {
    // Without this test the loop would never end, as each Add would raise the count it runs to.
    if (&other == this) return;
    for (uint32_t i = 0; i < other.count_; ++i) Add(*other.data_[i]);
}

bool StringArray::Find(const BaseString& s, uint32_t* index, bool exact) const {
    for (uint32_t i = 0; i < count_; ++i) {
        if (StringsMatch(*data_[i], s, exact)) {
            if (index) *index = i;
            return true;
        }
    }
    return false;
}

bool StringArray::FindLast(const BaseString& s, uint32_t* index, bool exact) const {
    // i stays one above the slot examined, so the unsigned counter stops at 0 without wrapping.
    for (uint32_t i = count_; i > 0; --i) {
        if (StringsMatch(*data_[i - 1], s, exact)) {
            if (index) *index = i - 1;
            return true;
        }
    }
    return false;
}

// qsort is not stable, so strings that compare equal may end up in either order.
void StringArray::Sort(bool ascending, bool exact) {
    ArrayCompareFunction compare;
    if (ascending) {
        compare = exact ? CompareStringsAscending : CompareStringsAscendingNoCase;
    } else {
        compare = exact ? CompareStringsDescending : CompareStringsDescendingNoCase;
    }
    SortWith(compare);
}

void StringArray::SortWith(ArrayCompareFunction compare) {
    if (count_ > 1) std::qsort(data_, count_, sizeof(BaseString*), compare);
}

void StringArray::RemoveDuplicates(bool exact) {
    // Written as i + 1 because count_ - 1 would wrap on an empty array.
    for (uint32_t i = 0; i + 1 < count_; ++i) {
        uint32_t j = i + 1;
        while (j < count_) {
            if (StringsMatch(*data_[j], *data_[i], exact)) {
                RemoveAt(j);
            } else {
                ++j;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// IntArray

bool IntArray::Find(int32_t value, uint32_t* index) const {
    for (uint32_t i = 0; i < count_; ++i) {
        if (data_[i] == value) {
            if (index) *index = i;
            return true;
        }
    }
    return false;
}

void IntArray::RemoveDuplicates() {
    for (uint32_t i = 0; i + 1 < count_; ++i) {
        uint32_t j = i + 1;
        while (j < count_) {
            if (data_[j] == data_[i]) {
                // j stays put, since the next value slides into its slot: with 3, 1, 3, 3 both
                // later 3s are removed at index 2.
                RemoveAt(j);
            } else {
                ++j;
            }
        }
    }
}
