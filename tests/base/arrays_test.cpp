/*
 * Pins down how the typed arrays, StringArray and DataBuffer manage memory as well as what they
 * hold. Many tests assert exact capacities: an insertion into a full array reallocates to the new
 * count plus the grow step (4 unless set), and a removal reallocates to the same sum once the
 * spare room reaches twice that step. Two helpers turn an array into a plain vector, so whole
 * contents are compared in one assertion. Table tests use fresh arrays for each row, so no row
 * depends on another. The DataBuffer test walks one object through empty, owned and attached
 * states, where the order of calls matters.
 */
#include "base/arrays.h"
#include "base/data_buffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Widens the elements to int64_t so that one type of expected value serves integer arrays of
// different widths. Fractions of a DoubleArray would be cut off here.
template <typename A>
std::vector<int64_t> Values(A& a) {
    std::vector<int64_t> v;
    for (uint32_t i = 0; i < a.Count(); ++i) v.push_back(static_cast<int64_t>(*a.ItemPtr(i)));
    return v;
}

// Copies the texts out, so the result stays valid when the array changes later. Each text ends at
// its first zero byte because it is read through c_str().
std::vector<std::string> Strings(const StringArray& a) {
    std::vector<std::string> v;
    for (uint32_t i = 0; i < a.Count(); ++i) v.push_back(a.Item(i)->c_str());
    return v;
}

// Each BaseString here is a temporary that dies at the end of its statement, so the array must
// hold its own copy of the text.
StringArray MakeStrings(std::initializer_list<const char*> items) {
    StringArray a;
    for (const char* s : items) a.Add(BaseString(s));
    return a;
}

// ---------------------------------------------------------------------------------------------
// Growth and shrink rules

TEST(ArrayGrowth, LinearByFour) {
    // The rows sit on both sides of each step: the fifth insertion still fits in 5 slots, while
    // the sixth finds them full and gets 5 + 1 + 4 = 10.
    struct Case {
        uint32_t inserted;
        uint32_t capacity;
    } const cases[] = {{0, 0}, {1, 5}, {5, 5}, {6, 10}, {10, 10}, {11, 15}, {16, 20}};
    for (const Case& c : cases) {
        IntArray a;
        for (uint32_t i = 0; i < c.inserted; ++i) a.Add(static_cast<int32_t>(i));
        EXPECT_EQ(c.capacity, a.Capacity()) << c.inserted << " insertions";
        EXPECT_EQ(c.inserted, a.Count());
        // The row with 16 insertions moves its elements through blocks of 5, 10, 15 and 20, so an
        // element lost in a move shows up here.
        for (uint32_t i = 0; i < c.inserted; ++i) EXPECT_EQ(static_cast<int32_t>(i), *a.ItemPtr(i));
    }
}

TEST(ArrayGrowth, EveryTypeFollowsTheSameRule) {
    CharArray c;
    ByteArray b;
    UInt16Array u;
    Int64Array l;
    DoubleArray d;
    PtrArray p;
    StringArray s;
    for (int i = 0; i < 6; ++i) {
        c.Add(static_cast<char>('a' + i));
        b.Add(static_cast<uint8_t>(i));
        // 60000 is above the signed 16-bit limit of 32767, and the shifts on the next line go past
        // 32 bits, so storage of the wrong width or sign would change the values read back below.
        u.Add(static_cast<uint16_t>(60000 + i));
        l.Add(int64_t{1} << (40 + i));
        d.Add(i + 0.5);
        p.Add(&c);
        s.Add(BaseString("x"));
    }
    for (uint32_t cap : {c.Capacity(), b.Capacity(), u.Capacity(), l.Capacity(), d.Capacity(),
                         p.Capacity(), s.Capacity()}) {
        EXPECT_EQ(10u, cap);
    }
    EXPECT_EQ('f', *c.ItemPtr(5));
    EXPECT_EQ(60005, *u.ItemPtr(5));
    EXPECT_EQ(int64_t{1} << 45, *l.ItemPtr(5));
    EXPECT_EQ(5.5, *d.ItemPtr(5));
}

TEST(ArrayShrink, Table) {
    // Arrays with capacity 10 and count 3 come from six insertions and three removals (each
    // leaves less than 8 spare); capacity 6 with count 3 from a copy of six and three removals.
    struct Case {
        // Selects between two arrays with equal contents but different capacities, because the
        // shrink decision depends on the spare room and not on the count alone.
        bool fromCopy;
        uint32_t removeIndex;
        uint32_t capacity;
        std::vector<int64_t> left;
    } const cases[] = {
        {false, 0, 6, {1, 2}},  // 10 - 2 >= 8: reallocate to 2 + 4
        {false, 1, 6, {0, 2}}, {false, 2, 6, {0, 1}},
        {true, 0, 6, {1, 2}},                              // 6 - 2 < 8: shift in place
        {true, 2, 6, {0, 1}},  {false, 3, 10, {0, 1, 2}},  // index >= count changes nothing
    };
    for (const Case& c : cases) {
        IntArray six;
        for (int32_t i = 0; i < 6; ++i) six.Add(i);
        IntArray copy(six);
        IntArray& a = c.fromCopy ? copy : six;
        // Removing index 3 three times takes out 3, 4 and 5 and leaves 0, 1, 2. In the block of 10
        // the spare room grows to 5, 6 and 7, just short of the shrink limit.
        for (int i = 0; i < 3; ++i) a.RemoveAt(3);
        ASSERT_EQ(3u, a.Count());
        // The expected capacities in the table hold only from this starting state, so the test
        // stops here if it is not reached.
        ASSERT_EQ(c.fromCopy ? 6u : 10u, a.Capacity());
        a.RemoveAt(c.removeIndex);
        EXPECT_EQ(c.capacity, a.Capacity()) << c.fromCopy << " remove " << c.removeIndex;
        EXPECT_EQ(c.left, Values(a)) << c.fromCopy << " remove " << c.removeIndex;
    }
}

TEST(ArrayShrink, EmptyingAManyElementArrayGivesMemoryBack) {
    Int64Array a;
    for (int i = 0; i < 100; ++i) a.Add(i);
    EXPECT_EQ(100u, a.Capacity());
    // The first reallocation comes at count 92, where 100 - 92 = 8, and leaves 96 slots. After
    // that every fourth removal gives back four more, ending with 4 slots at count 0.
    for (int i = 0; i < 100; ++i) a.RemoveAt(0);
    EXPECT_EQ(0u, a.Count());
    EXPECT_LT(a.Capacity(), 8u);
}

// An index beyond the count appends, so 100 gives the same result as 3. Each row runs twice
// because shifting within a block and copying around a gap into a new one can go wrong separately.
TEST(ArrayInsert, IndexTable) {
    struct Case {
        uint32_t index;
        std::vector<int64_t> expected;
    } const cases[] = {
        {0, {9, 1, 2, 3}},
        {1, {1, 9, 2, 3}},
        {3, {1, 2, 3, 9}},
        {100, {1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        for (bool full : {false, true}) {  // in place, and through a new block
            IntArray a;
            a.Add(1);
            a.Add(2);
            a.Add(3);
            IntArray b(a);  // capacity == count: the insertion must grow
            IntArray& target = full ? b : a;
            target.InsertAt(9, c.index);
            EXPECT_EQ(c.expected, Values(target)) << "index " << c.index << " full " << full;
        }
    }
}

TEST(ArrayCopy, ExactCapacityAndGrowStep) {
    DoubleArray a;
    for (int i = 0; i < 3; ++i) a.Add(i);
    DoubleArray copy(a);
    EXPECT_EQ(3u, copy.Capacity());
    EXPECT_EQ(4u, copy.GrowBy());
    // The exact fit leaves no spare slot, so the first addition already reallocates.
    copy.Add(7);
    EXPECT_EQ(3u + 1 + 4, copy.Capacity());

    DoubleArray assigned;
    // One element gives this array 5 slots, so a capacity of 3 after the assignment shows that the
    // old block's size is not carried over.
    assigned.Add(1);
    assigned = a;
    EXPECT_EQ(3u, assigned.Capacity());
    EXPECT_TRUE(assigned.Equals(a));
    // Self-assignment has to keep the contents. Releasing the target before copying would destroy
    // the source too.
    assigned = assigned;
    EXPECT_EQ(3u, assigned.Count());

    CharArray chars;
    chars.Add('x');
    CharArray charCopy(chars);
    chars.Add('y');
    EXPECT_EQ(1u, charCopy.Count());
    // Gives up the block as well as the elements, but the grow step survives, so the array can be
    // filled again.
    charCopy.FreeStorage();
    EXPECT_EQ(0u, charCopy.Count());
    EXPECT_EQ(0u, charCopy.Capacity());
    EXPECT_EQ(4u, charCopy.GrowBy());
}

TEST(ArrayEquals, Table) {
    auto make = [](std::initializer_list<double> v) {
        DoubleArray a;
        for (double x : v) a.Add(x);
        return a;
    };
    // Equality needs the same count and == on each pair of elements. A bytewise comparison would
    // get the last two rows wrong: 0.0 and -0.0 differ in the sign bit, and a NaN is unequal even
    // to itself.
    struct Case {
        DoubleArray a, b;
        bool equal;
    } const cases[] = {
        {make({}), make({}), true},
        {make({1, 2}), make({1, 2}), true},
        {make({1, 2}), make({1, 2, 3}), false},
        {make({1, 2}), make({1, 2.0000001}), false},
        {make({0.0}), make({-0.0}), true},  // floating-point ==
        {make({NAN}), make({NAN}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.equal, c.a.Equals(c.b));

    IntArray i1, i2;
    i1.Add(5);
    i2.Add(5);
    EXPECT_TRUE(i1.Equals(i2));
    i2.Add(6);
    EXPECT_FALSE(i1.Equals(i2));
    ByteArray b1, b2;
    b1.Add(0xFF);
    b2 = b1;
    EXPECT_TRUE(b1.Equals(b2));
    // Leaves b2 empty, so the arrays now differ by count alone.
    b2.RemoveAt(0);
    EXPECT_FALSE(b1.Equals(b2));
}

TEST(IntArray, FindAndRemoveDuplicates) {
    IntArray a;
    for (int32_t v : {3, 1, 3, 2, 1, 3}) a.Add(v);
    // 77 is a marker that shows whether Find wrote to the index. A failed search must leave the
    // caller's variable as it was.
    uint32_t index = 77;
    EXPECT_TRUE(a.Find(1, &index));
    EXPECT_EQ(1u, index);
    index = 77;
    EXPECT_FALSE(a.Find(9, &index));
    EXPECT_EQ(77u, index);
    // A caller that only wants to know whether the value is present may pass null for the index.
    EXPECT_TRUE(a.Find(2, nullptr));
    a.RemoveDuplicates();
    // The first occurrence of each value survives, in the original order: 3 from index 0, 1 from
    // index 1 and 2 from index 3.
    EXPECT_EQ((std::vector<int64_t>{3, 1, 2}), Values(a));
}

// ---------------------------------------------------------------------------------------------
// PtrArray

int CompareIntPointers(const void* a, const void* b) {
    int x = **static_cast<int* const*>(a);
    int y = **static_cast<int* const*>(b);
    return (x > y) - (x < y);
}

TEST(PtrArray, FindSortAndGrowStep) {
    int values[] = {30, 10, 20};
    PtrArray a;
    for (int& v : values) a.Add(&v);
    // The slots now point to 10, 30, 10, 20, with the same address at index 0 and index 2.
    a.InsertAtAlias(&values[1], 0);
    uint32_t index = 0;
    EXPECT_TRUE(a.Find(&values[2], &index));
    EXPECT_EQ(3u, index);
    EXPECT_TRUE(a.Find(&values[1], &index));
    EXPECT_EQ(0u, index);  // the first equal pointer
    int other = 0;
    EXPECT_FALSE(a.Find(&other, &index));
    EXPECT_EQ(0u, index);

    a.Sort(CompareIntPointers);
    std::vector<int> sorted;
    for (uint32_t i = 0; i < a.Count(); ++i) sorted.push_back(*static_cast<int*>(*a.ItemPtr(i)));
    EXPECT_EQ((std::vector<int>{10, 10, 20, 30}), sorted);

    PtrArray big;
    big.SetGrowBy(16);
    big.Add(&other);
    // The first insertion needs one slot and adds the step: 0 + 1 + 16 = 17. The larger step also
    // raises the shrink limit to 32.
    EXPECT_EQ(17u, big.Capacity());
    big.RemoveAt(0);  // 17 - 0 < 32: kept
    EXPECT_EQ(17u, big.Capacity());
    EXPECT_TRUE(big.IsEmpty());
    // Index 0 is not below a count of 0, so the call is ignored. Decrementing the unsigned count
    // here would wrap it to a huge value.
    big.RemoveAt(0);
    EXPECT_EQ(0u, big.Count());
}

// ---------------------------------------------------------------------------------------------
// StringArray

TEST(StringArray, FindTable) {
    struct Case {
        std::vector<const char*> items;
        const char* wanted;
        // True compares letters as they are, false ignores their case.
        bool exact;
        bool found;
        uint32_t first, last;
    } const cases[] = {
        {{"abc"}, "ABC", true, false, 0, 0},
        {{"abc"}, "ABC", false, true, 0, 0},
        {{"x", "abc", "ABC", "abc"}, "abc", true, true, 1, 3},
        {{"x", "abc", "ABC", "y"}, "Abc", false, true, 1, 2},
        {{}, "a", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        StringArray a;
        for (const char* s : c.items) a.Add(BaseString(s));
        // Both searches must leave these markers alone when nothing matches.
        uint32_t first = 99, last = 99;
        EXPECT_EQ(c.found, a.Find(BaseString(c.wanted), &first, c.exact)) << c.wanted;
        EXPECT_EQ(c.found, a.FindLast(BaseString(c.wanted), &last, c.exact)) << c.wanted;
        if (c.found) {
            EXPECT_EQ(c.first, first) << c.wanted;
            EXPECT_EQ(c.last, last) << c.wanted;
        } else {
            EXPECT_EQ(99u, first);
            EXPECT_EQ(99u, last);
        }
    }
}

TEST(StringArray, RemoveDuplicatesTable) {
    struct Case {
        std::vector<const char*> items;
        bool exact;
        std::vector<std::string> left;
    } const cases[] = {
        {{"a", "A", "b", "a"}, false, {"a", "b"}},
        {{"a", "A", "b", "a"}, true, {"a", "A", "b"}},
        {{"x", "x", "x", "x"}, true, {"x"}},
        {{"b", "a", "B", "A", "c"}, false, {"b", "a", "c"}},
        {{}, true, {}},
    };
    for (const Case& c : cases) {
        StringArray a;
        for (const char* s : c.items) a.Add(BaseString(s));
        // With exact false, "A" counts as a repeat of "a", and the spelling that came first is the
        // one kept.
        a.RemoveDuplicates(c.exact);
        EXPECT_EQ(c.left, Strings(a));
    }
}

TEST(StringArray, SortTable) {
    struct Case {
        // An exact sort goes by byte value, which puts "B" and "C" before "a". Without it the
        // letters sort regardless of case.
        bool ascending, exact;
        std::vector<std::string> expected;
    } const cases[] = {
        {true, true, {"B", "C", "a", "d"}},
        {true, false, {"a", "B", "C", "d"}},
        {false, true, {"d", "a", "C", "B"}},
        {false, false, {"d", "C", "B", "a"}},
    };
    for (const Case& c : cases) {
        StringArray a = MakeStrings({"C", "a", "d", "B"});
        a.Sort(c.ascending, c.exact);
        EXPECT_EQ(c.expected, Strings(a)) << c.ascending << c.exact;
    }
    StringArray a = MakeStrings({"b", "c", "a"});
    a.SortWith(CompareStringsDescending);
    EXPECT_EQ((std::vector<std::string>{"c", "b", "a"}), Strings(a));
    StringArray empty;
    empty.Sort(true, true);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(StringArray, OwnsDeepCopies) {
    BaseString source("one");
    StringArray a;
    a.Add(source);
    // Changing the source after the insertion shows that the array does not share its buffer.
    source.AppendText("-changed");
    EXPECT_STREQ("one", a.Item(0)->c_str());
    a.InsertAt(BaseString("zero"), 0);
    a.InsertAt(BaseString("last"), 100);

    StringArray copy(a);
    EXPECT_EQ(3u, copy.Capacity());
    // Different element addresses mean that the copy has its own BaseString objects, so the edit
    // below cannot reach it.
    EXPECT_NE(a.Item(0), copy.Item(0));
    a.Item(0)->AppendText("!");
    EXPECT_STREQ("zero", copy.Item(0)->c_str());

    StringArray assigned = MakeStrings({"old1", "old2"});
    assigned = a;
    EXPECT_EQ((std::vector<std::string>{"zero!", "one", "last"}), Strings(assigned));
    assigned = assigned;
    EXPECT_EQ(3u, assigned.Count());

    assigned.AppendAll(copy);
    EXPECT_EQ((std::vector<std::string>{"zero!", "one", "last", "zero", "one", "last"}),
              Strings(assigned));
    assigned.AppendAll(assigned);  // the same array: nothing
    EXPECT_EQ(6u, assigned.Count());

    // Takes out "one". The next call has an index beyond the count and changes nothing.
    assigned.RemoveAt(1);
    assigned.RemoveAt(99);
    EXPECT_EQ((std::vector<std::string>{"zero!", "last", "zero", "one", "last"}),
              Strings(assigned));
}

TEST(StringArray, ClearShrinksAsRemovingFromTheFront) {
    StringArray a;
    for (int i = 0; i < 20; ++i) a.Add(BaseString("s"));
    EXPECT_EQ(20u, a.Capacity());  // 5, 10, 15, 20
    a.Clear();
    EXPECT_EQ(0u, a.Count());
    // Removing index 0 until empty reallocates to count + 4 whenever 8 or more are spare; the
    // last such step is at count 0, which leaves a block of 4.
    EXPECT_EQ(4u, a.Capacity());
    // The array must stay usable in the small block that Clear left behind.
    a.Add(BaseString("again"));
    EXPECT_STREQ("again", a.Item(0)->c_str());

    StringArray small;
    small.Add(BaseString("a"));
    small.Clear();  // 5 - 0 < 8: the block is kept
    EXPECT_EQ(5u, small.Capacity());
}

// ---------------------------------------------------------------------------------------------
// DataBuffer

TEST(DataBuffer, OwnedAndAttached) {
    DataBuffer d;
    EXPECT_EQ(nullptr, d.Data());
    EXPECT_EQ(0u, d.Size());
    EXPECT_FALSE(d.IsAttached());

    uint8_t* p = d.Allocate(64);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(p, d.Data());
    EXPECT_EQ(64u, d.Size());
    // Writes the full size, so a block shorter than Size() reports would be overrun here.
    std::memset(p, 0xAB, 64);

    std::vector<uint8_t> caller(32, 7);
    d.Attach(caller.data(), 32);  // frees the owned block first
    EXPECT_TRUE(d.IsAttached());
    EXPECT_EQ(caller.data(), d.Data());
    EXPECT_EQ(32u, d.Size());

    d.Free();  // attached memory is not released (the sanitizer build would catch it)
    EXPECT_EQ(nullptr, d.Data());
    EXPECT_EQ(0u, d.Size());
    EXPECT_FALSE(d.IsAttached());
    // The caller's bytes must still be readable and unchanged after Free.
    EXPECT_EQ(7, caller[31]);

    uint8_t stackBytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    {
        DataBuffer scoped;
        scoped.Attach(stackBytes, sizeof stackBytes);
        // The buffer switches from the caller's memory to a block of its own, which its destructor
        // handles at the closing brace. The stack bytes must come through both steps unchanged.
        scoped.Allocate(4);  // releases nothing of the caller's
        EXPECT_FALSE(scoped.IsAttached());
    }
    EXPECT_EQ(8, stackBytes[7]);
}

}  // namespace
