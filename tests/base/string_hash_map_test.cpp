/*
 * Checks a hash map from strings to untyped pointers, together with its hash function, its series
 * of prime bucket counts and the buckets themselves. A key's hash picks the bucket and is stored
 * in the entry, so growth can be checked by comparing each entry's place with its stored hash.
 * Equal keys live side by side as separate entries, and the oldest one has to stay in front when
 * the table grows. Iteration keeps its state in a bucket and a position that the caller holds.
 */
#include "base/string_hash_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Turns a number into a recognisable pointer that the tests only compare. Numbering starts at 1,
// because Tag(0) would look like the null that Lookup gives for an absent key.
void* Tag(uintptr_t n) { return reinterpret_cast<void*>(n); }

BaseString Key(int i) { return BaseString::Formatted("key-%d", i); }

TEST(HashBytes, KnownValues) {
    struct Case {
        const char* text;
        uint32_t hash;
    } const cases[] = {
        {"", 0u},
        {"a", 0xca2e9442u},
        {"The quick brown fox jumps over the lazy dog", 0x519e91f5u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.hash, HashBytes(c.text, static_cast<uint32_t>(std::strlen(c.text)))) << c.text;
        // Hashing a key must cover the same bytes as hashing its text without the terminator.
        EXPECT_EQ(c.hash, StringHashMap::HashKey(BaseString(c.text))) << c.text;
    }
    const unsigned char high[] = {0xFF, 0x80};  // bytes are taken as unsigned
    const unsigned char low[] = {0x7F, 0x00};
    // The two pairs differ only in the top bit of each byte, so a hash that dropped that bit would
    // make them equal.
    EXPECT_NE(HashBytes(high, 2), HashBytes(low, 2));
}

TEST(NextHashPrime, Table) {
    struct Case {
        uint32_t n, next;
    } const cases[] = {
        {0, 7},
        {6, 7},
        {7, 13},
        {12, 13},
        {13, 29},
        {96, 97},
        {97, 193},
        {3221225472u, 3221225473u},
        {4294967290u, 4294967291u},
        {4294967291u, 0},
        {~0u, 0},
    };
    // The result is strictly greater than the argument: 7 gives 13, not 7. From 4294967291 on, 0
    // says that no larger size fits in 32 bits.
    for (const Case& c : cases) EXPECT_EQ(c.next, NextHashPrime(c.n)) << c.n;
}

TEST(StringHashMap, GrowsAtTheLoadFactor) {
    // Before insertion k the count is k - 1; growth happens when (k - 1) / buckets >= 0.85.
    struct Case {
        uint32_t insertions;
        uint32_t buckets;
    } const cases[] = {
        {0, 7},       {1, 7}, {6, 7},  // 5 / 7 = 0.714
        {7, 13},                       // 6 / 7 = 0.857
        {12, 13},                      // 11 / 13 = 0.846
        {13, 29},                      // 12 / 13 = 0.923
        {25, 29},                      // 24 / 29 = 0.828
        {26, 53},                      // 25 / 29 = 0.862
        {1000, 1543},
    };
    // Each case fills a fresh map, so its bucket count depends on its number of insertions alone.
    // The last insertion of the largest case sees 999 / 1543 = 0.647, well under the limit.
    for (const Case& c : cases) {
        StringHashMap map;
        for (uint32_t i = 0; i < c.insertions; ++i) {
            // Insert returns the new number of entries.
            EXPECT_EQ(i + 1, map.Insert(Key(static_cast<int>(i)), Tag(i + 1)));
        }
        EXPECT_EQ(c.buckets, map.BucketCount()) << c.insertions << " insertions";
        EXPECT_EQ(c.insertions, map.Count());
        for (uint32_t i = 0; i < c.insertions; ++i) {
            ASSERT_EQ(Tag(i + 1), map.Lookup(Key(static_cast<int>(i)))) << i;
        }
        // Every entry sits in the bucket of its stored hash.
        for (uint32_t b = 0; b < map.BucketCount(); ++b) {
            HashBucket* bucket = map.Bucket(b);
            for (uint32_t i = 0; i < bucket->Count(); ++i) {
                HashEntry* e = bucket->EntryAt(i);
                EXPECT_EQ(b, map.BucketIndex(e->Hash()));
                EXPECT_EQ(StringHashMap::HashKey(e->Key()), e->Hash());
            }
            EXPECT_EQ(nullptr, bucket->EntryAt(bucket->Count()));
        }
    }
}

TEST(StringHashMap, DuplicateKeysKeepInsertionOrderAcrossGrowth) {
    StringHashMap map;
    map.Insert(BaseString("dup"), Tag(1));
    map.Insert(BaseString("dup"), Tag(2));
    EXPECT_EQ(2u, map.Count());
    EXPECT_EQ(Tag(1), map.Lookup(BaseString("dup")));
    for (int i = 0; i < 40; ++i) map.Insert(Key(i), Tag(100 + i));  // grows twice
    // The 42 insertions reach the load limit at the 7th, 13th and 26th, which takes the table from
    // 7 buckets through 13 and 29 to 53.
    EXPECT_EQ(53u, map.BucketCount());
    EXPECT_EQ(Tag(1), map.Lookup(BaseString("dup")));
    // Removes one entry, the oldest with this key, so the count drops from 42 to 41 and the second
    // value comes to the front.
    map.Remove(BaseString("dup"));
    EXPECT_EQ(41u, map.Count());
    EXPECT_EQ(Tag(2), map.Lookup(BaseString("dup")));
    map.Remove(BaseString("dup"));
    EXPECT_EQ(nullptr, map.Lookup(BaseString("dup")));
    map.Remove(BaseString("dup"));  // absent: nothing
    EXPECT_EQ(40u, map.Count());
}

TEST(StringHashMap, LookupTable) {
    StringHashMap map;
    map.Insert(BaseString("Key"), Tag(1));
    map.Insert(BaseString("key"), Tag(2));
    map.Insert(BaseString(""), Tag(3));
    map.Insert(BaseString("SAE.RPM"), nullptr);  // a null value is still an entry
    struct Case {
        const char* key;
        bool found;
        void* value;
    } const cases[] = {
        {"Key", true, Tag(1)}, {"key", true, Tag(2)},  {"KEY", false, nullptr},
        {"", true, Tag(3)},    {"Ke", false, nullptr}, {"SAE.RPM", true, nullptr},
    };
    for (const Case& c : cases) {
        void* value = Tag(99);
        EXPECT_EQ(c.found, map.Find(BaseString(c.key), &value)) << c.key;
        EXPECT_EQ(c.found ? c.value : Tag(99), value) << c.key;  // written only when found
        // Lookup gives null both for an absent key and for a stored null, as "KEY" and "SAE.RPM"
        // show; only the result of Find tells them apart.
        EXPECT_EQ(c.value, map.Lookup(BaseString(c.key))) << c.key;
        EXPECT_EQ(c.found, map.Find(BaseString(c.key), nullptr)) << c.key;
    }
}

TEST(StringHashMap, ClearKeepsTheBucketCount) {
    StringHashMap map;
    for (int i = 0; i < 20; ++i) map.Insert(Key(i), Tag(1));
    // 20 insertions lie between the 13th, which brings 29 buckets, and the 26th, which would bring
    // 53.
    ASSERT_EQ(29u, map.BucketCount());
    map.Clear();
    EXPECT_EQ(0u, map.Count());
    EXPECT_EQ(29u, map.BucketCount());
    EXPECT_EQ(nullptr, map.Lookup(Key(3)));
    uint32_t b = 0, p = 0;
    EXPECT_FALSE(map.First(b, p, nullptr, nullptr));
    map.Insert(Key(3), Tag(7));
    EXPECT_EQ(Tag(7), map.Lookup(Key(3)));
}

TEST(StringHashMap, IterationVisitsEveryEntryOnce) {
    // 6 is the last count that fits in the first 7 buckets and 7 the first that makes the map
    // grow; 0 covers a map with nothing to visit.
    for (int n : {0, 1, 6, 7, 100}) {
        StringHashMap map;
        for (int i = 0; i < n; ++i) map.Insert(Key(i), Tag(static_cast<uintptr_t>(i + 1)));
        std::map<std::string, void*> seen;
        std::vector<void*> order;
        // Deliberately not zero: First has to reset both itself, or entries in the early buckets
        // would be missed.
        uint32_t bucket = 5, position = 5;
        void* value = nullptr;
        BaseString key("stale");
        bool more = map.First(bucket, position, &value, &key);
        EXPECT_EQ(n > 0, more);
        uint32_t lastBucket = 0;
        while (more) {
            EXPECT_GE(bucket, lastBucket);
            lastBucket = bucket;
            // emplace refuses a key it already holds, so a second visit to the same entry fails
            // here.
            EXPECT_TRUE(seen.emplace(key.c_str(), value).second) << "twice: " << key.c_str();
            order.push_back(value);
            more = map.Next(bucket, position, &value, &key);
        }
        EXPECT_EQ(static_cast<size_t>(n), seen.size());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(Tag(static_cast<uintptr_t>(i + 1)), seen[Key(i).c_str()]);
        }
        // ValueAt follows the same order.
        for (uint32_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], map.ValueAt(i));
        EXPECT_EQ(nullptr, map.ValueAt(map.Count()));
        uint32_t b2 = 0, p2 = 0;
        EXPECT_EQ(n > 0 ? order[0] : nullptr, map.FirstValue(b2, p2));
        // Next past the end stays at the end.
        EXPECT_FALSE(map.Next(bucket, position, &value, nullptr));
    }
}

TEST(StringHashMap, BucketsOwnTheirEntries) {
    HashBucket bucket;
    bucket.Add(new HashEntry(1, BaseString("a"), Tag(1)));
    bucket.Add(new HashEntry(2, BaseString("b"), Tag(2)));
    bucket.Add(new HashEntry(3, BaseString("c"), Tag(3)));
    HashEntry* detached = bucket.DetachAt(1);
    // Detaching index 1 hands over "b" and closes the gap, leaving "a" and "c". Removing index 0
    // then deletes "a" and moves "c" to the front.
    ASSERT_NE(nullptr, detached);
    EXPECT_STREQ("b", detached->Key().c_str());
    EXPECT_EQ(2u, bucket.Count());
    EXPECT_EQ(nullptr, bucket.DetachAt(5));
    bucket.RemoveAt(0);  // deleted by the bucket (the leak checker would notice otherwise)
    EXPECT_EQ(1u, bucket.Count());
    EXPECT_STREQ("c", bucket.EntryAt(0)->Key().c_str());
    EXPECT_EQ(Tag(3), bucket.EntryAt(0)->Value());
    EXPECT_EQ(3u, bucket.EntryAt(0)->Hash());
    delete detached;  // a detached entry belongs to the caller
}

}  // namespace
