// StringHashMap: BaseString keys to pointer values (never owned by the map).
//
// Separate chaining over a bucket count taken from a fixed table of primes; before every
// insertion the table grows to the next prime once the load reaches 0.85. Keys are hashed with
// the one-at-a-time hash. Equal keys may be inserted more than once: look-ups find the first.
// Iteration order is bucket order, then insertion order within a bucket; the map must not be
// changed during an iteration.
#ifndef ORV_BASE_STRING_HASH_MAP_H
#define ORV_BASE_STRING_HASH_MAP_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"

// One-at-a-time hash of length bytes.
uint32_t HashBytes(const void* bytes, uint32_t length);
// The first bucket count of the prime table greater than n; 0 past the last one.
uint32_t NextHashPrime(uint32_t n);

class HashEntry {
public:
    HashEntry(uint32_t hash, const BaseString& key, void* value)
        : hash_(hash), key_(key), value_(value) {}
    virtual ~HashEntry() = default;

    uint32_t Hash() const { return hash_; }
    const BaseString& Key() const { return key_; }
    void* Value() const { return value_; }

private:
    uint32_t hash_;
    BaseString key_;
    void* value_;
};

// The entries of one bucket in insertion order; the bucket owns them.
class HashBucket {
public:
    HashBucket() = default;
    HashBucket(const HashBucket&) = delete;
    HashBucket& operator=(const HashBucket&) = delete;
    virtual ~HashBucket();

    uint32_t Count() const { return entries_.Count(); }
    void Add(HashEntry* entry) { entries_.Add(entry); }
    // Deletes entry i and removes it.
    void RemoveAt(uint32_t i);
    // Removes entry i without deleting it and hands it back (null when out of range).
    HashEntry* DetachAt(uint32_t i);
    // Entry i, or null when out of range.
    HashEntry* EntryAt(uint32_t i) const;

private:
    PtrArray entries_;
};

class StringHashMap {
public:
    StringHashMap();
    StringHashMap(const StringHashMap&) = delete;
    StringHashMap& operator=(const StringHashMap&) = delete;
    virtual ~StringHashMap();

    uint32_t Count() const { return count_; }
    uint32_t BucketCount() const { return bucketCount_; }

    // Adds an entry (no check for an equal key); returns the new count.
    uint32_t Insert(const BaseString& key, void* value);
    // Deletes the first entry whose key equals key exactly.
    void Remove(const BaseString& key);
    // Deletes every entry; the bucket count stays.
    void Clear();
    void* Lookup(const BaseString& key) const;
    bool Find(const BaseString& key, void** value) const;

    // Iteration with a cursor (bucket index, position in the bucket). value and key are
    // written when given; false when there is no (further) entry.
    bool First(uint32_t& bucketIndex, uint32_t& position, void** value, BaseString* key) const;
    bool Next(uint32_t& bucketIndex, uint32_t& position, void** value, BaseString* key) const;
    void* FirstValue(uint32_t& bucketIndex, uint32_t& position) const;
    // Value of the n-th entry in iteration order; null when there are n or fewer entries.
    void* ValueAt(uint32_t n) const;

    static uint32_t HashKey(const BaseString& key);
    uint32_t BucketIndex(uint32_t hash) const { return hash % bucketCount_; }
    HashBucket* Bucket(uint32_t i) const { return &buckets_[i]; }

protected:
    void AllocateBuckets(uint32_t n);
    void FreeBuckets();
    void GrowIfNeeded();
    void InsertEntry(HashEntry* entry);
    void Rehash(uint32_t n);

private:
    // From the cursor on, the first entry (moving to later buckets as needed).
    bool Settle(uint32_t& bucketIndex, uint32_t& position, void** value, BaseString* key) const;
    HashEntry* FindEntry(const BaseString& key) const;

    uint32_t count_ = 0;
    HashBucket* buckets_ = nullptr;
    uint32_t bucketCount_ = 0;
    bool autoGrow_ = true;
};

#endif
