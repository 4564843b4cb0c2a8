/*
 * Maps strings to untyped pointers in a table of buckets, each holding its entries in insertion
 * order. A key's hash picks the bucket, which is then searched by comparing keys. Inserting first
 * checks the load and may move all entries to a table of the next prime size. The walking and
 * indexing calls follow bucket order, so a rehash changes the positions they use.
 */
#include "base/string_hash_map.h"

namespace {

// Must stay in ascending order, because NextHashPrime returns the first entry above its argument.
const uint32_t kHashPrimes[] = {
    7u,          13u,         29u,         53u,        97u,        193u,       389u,
    769u,        1543u,       3079u,       6151u,      12289u,     24593u,     49157u,
    98317u,      196613u,     393241u,     786433u,    1572869u,   3145739u,   6291469u,
    12582917u,   25165843u,   50331653u,   100663319u, 201326611u, 402653189u, 805306457u,
    1610612741u, 3221225473u, 4294967291u,
};

// Entries per bucket at which the next insert grows the table.
const double kMaxLoad = 0.85;

}  // namespace

// Jenkins's one-at-a-time hash. It relies on unsigned wrap-around, and a length of 0 gives 0.
uint32_t HashBytes(const void* bytes, uint32_t length) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i) {
        h += p[i];
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return h;
}

// Strictly greater: 0 gives 7 and 7 gives 13. Zero means that no larger prime is left.
uint32_t NextHashPrime(uint32_t n) {
    for (uint32_t prime : kHashPrimes) {
        if (prime > n) return prime;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// HashBucket

HashBucket::~HashBucket() {
    // The list holds untyped pointers, so the entries are deleted here through their real type.
    for (uint32_t i = 0; i < entries_.Count(); ++i) {
        delete static_cast<HashEntry*>(*entries_.ItemPtr(i));
    }
}

// Past the end DetachAt gives null, and deleting null does nothing.
void HashBucket::RemoveAt(uint32_t i) { delete DetachAt(i); }

// Hands the entry to the caller, who must delete it or put it in another bucket.
HashEntry* HashBucket::DetachAt(uint32_t i) {
    HashEntry* entry = EntryAt(i);
    if (entry) entries_.RemoveAt(i);
    return entry;
}

HashEntry* HashBucket::EntryAt(uint32_t i) const {
    if (i >= entries_.Count()) return nullptr;
    return static_cast<HashEntry*>(*entries_.ItemPtr(i));
}

// ---------------------------------------------------------------------------------------------
// StringHashMap

StringHashMap::StringHashMap() { AllocateBuckets(NextHashPrime(0)); }

StringHashMap::~StringHashMap() { FreeBuckets(); }

void StringHashMap::AllocateBuckets(uint32_t n) {
    buckets_ = new HashBucket[n];
    bucketCount_ = n;
    count_ = 0;
}

void StringHashMap::FreeBuckets() {
    delete[] buckets_;
    buckets_ = nullptr;
    bucketCount_ = 0;
    count_ = 0;
}

uint32_t StringHashMap::HashKey(const BaseString& key) {
    return HashBytes(key.c_str(), static_cast<uint32_t>(key.Length()));
}

void StringHashMap::GrowIfNeeded() {
    if (!autoGrow_) return;
    // With 7 buckets, 5 entries give 0.71 and stay; 6 give 0.857, so the seventh insert first
    // grows the table to 13.
    if (static_cast<double>(count_) / static_cast<double>(bucketCount_) < kMaxLoad) return;
    uint32_t next = NextHashPrime(bucketCount_);
    if (next != 0) Rehash(next);  // past the last prime the table keeps its size
}

void StringHashMap::InsertEntry(HashEntry* entry) {
    buckets_[BucketIndex(entry->Hash())].Add(entry);
    ++count_;
}

// The old array must be saved first, as AllocateBuckets overwrites the pointer and zeroes count_;
// InsertEntry then counts the entries up again. Entries move by pointer with their stored hash, so
// no key is hashed or copied anew.
void StringHashMap::Rehash(uint32_t n) {
    HashBucket* old = buckets_;
    uint32_t oldCount = bucketCount_;
    AllocateBuckets(n);
    for (uint32_t b = 0; b < oldCount; ++b) {
        // Detaching from the front keeps each bucket's insertion order.
        while (HashEntry* entry = old[b].DetachAt(0)) InsertEntry(entry);
    }
    delete[] old;
}

// Does not look for an equal key. A duplicate goes behind the earlier entry, so lookups keep
// finding the first one until Remove takes it out and uncovers the next.
uint32_t StringHashMap::Insert(const BaseString& key, void* value) {
    GrowIfNeeded();
    InsertEntry(new HashEntry(HashKey(key), key, value));
    return count_;
}

HashEntry* StringHashMap::FindEntry(const BaseString& key) const {
    const HashBucket& bucket = buckets_[BucketIndex(HashKey(key))];
    for (uint32_t i = 0; i < bucket.Count(); ++i) {
        HashEntry* entry = bucket.EntryAt(i);
        if (entry->Key().Compare(key.c_str()) == 0) return entry;
    }
    return nullptr;
}

void StringHashMap::Remove(const BaseString& key) {
    HashBucket& bucket = buckets_[BucketIndex(HashKey(key))];
    for (uint32_t i = 0; i < bucket.Count(); ++i) {
        if (bucket.EntryAt(i)->Key().Compare(key.c_str()) == 0) {
            bucket.RemoveAt(i);
            --count_;
            return;
        }
    }
}

void StringHashMap::Clear() {
    // Saved because FreeBuckets zeroes it; the emptied table keeps its grown size.
    uint32_t n = bucketCount_;
    FreeBuckets();
    AllocateBuckets(n);
}

void* StringHashMap::Lookup(const BaseString& key) const {
    HashEntry* entry = FindEntry(key);
    // Null can also be a stored value; Find tells the two cases apart.
    return entry ? entry->Value() : nullptr;
}

bool StringHashMap::Find(const BaseString& key, void** value) const {
    HashEntry* entry = FindEntry(key);
    if (!entry) return false;
    if (value) *value = entry->Value();
    return true;
}

// Moves the cursor to the first entry at or after it, passing empty and finished buckets. At the
// end it returns false and leaves value and key untouched.
bool StringHashMap::Settle(uint32_t& bucketIndex, uint32_t& position, void** value,
                           BaseString* key) const {
    while (bucketIndex < bucketCount_ && position >= buckets_[bucketIndex].Count()) {
        ++bucketIndex;
        position = 0;
    }
    if (bucketIndex >= bucketCount_) return false;
    HashEntry* entry = buckets_[bucketIndex].EntryAt(position);
    if (value) *value = entry->Value();
    if (key) {
        key->Clear();
        key->AssignString(entry->Key());
    }
    return true;
}

bool StringHashMap::First(uint32_t& bucketIndex, uint32_t& position, void** value,
                          BaseString* key) const {
    bucketIndex = 0;
    position = 0;
    return Settle(bucketIndex, position, value, key);
}

bool StringHashMap::Next(uint32_t& bucketIndex, uint32_t& position, void** value,
                         BaseString* key) const {
    // A finished walk stays finished. The cursor is just two numbers, so an insert or removal
    // between calls can make the walk skip or repeat entries.
    if (bucketIndex >= bucketCount_) return false;
    ++position;
    return Settle(bucketIndex, position, value, key);
}

void* StringHashMap::FirstValue(uint32_t& bucketIndex, uint32_t& position) const {
    void* value = nullptr;
    return First(bucketIndex, position, &value, nullptr) ? value : nullptr;
}

void* StringHashMap::ValueAt(uint32_t n) const {
    if (n >= count_) return nullptr;
    for (uint32_t b = 0; b < bucketCount_; ++b) {
        uint32_t c = buckets_[b].Count();
        if (n < c) return buckets_[b].EntryAt(n)->Value();
        // With bucket sizes 2, 0 and 3, n = 3 becomes 1 after the first bucket and picks the
        // second entry of the third.
        n -= c;
    }
    return nullptr;
}
