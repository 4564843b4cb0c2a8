/*
 * Checks BaseString and WideString through their public calls: storage first, then comparison,
 * search, substrings, editing, formatting and numbers. Many exact capacities follow one rule: a
 * buffer that is too small is replaced by one of the needed size, terminator included, plus 16,
 * while clearing, removing and trimming keep the block. Default strings have capacity 0 and share
 * one empty buffer until they need storage. Many tests are tables that pair an input with an
 * operation and its result, run on a new string for each row. Some pass a string its own text,
 * which must stay readable while that string changes.
 */
#include "base/base_string.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// Takes the length from the string and not from a terminator, so zero bytes inside the text reach
// the comparison.
std::string Str(const BaseString& s) { return std::string(s.c_str(), s.Length()); }

// ---------------------------------------------------------------------------------------------
// Storage and capacity

TEST(BaseStringStorage, DefaultStringsShareTheEmptyBuffer) {
    BaseString a;
    BaseString b;
    EXPECT_EQ(a.Data(), b.Data());
    EXPECT_EQ(0, a.Capacity());
    EXPECT_EQ(0, a.Length());
    EXPECT_STREQ("", a.c_str());
    // Clearing or trimming an empty string must not allocate or write a private buffer. Both
    // strings still point to the shared one afterwards.
    a.Clear();
    b.TrimRight().TrimLeft();
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(0, b.Capacity());
}

TEST(BaseStringStorage, CapacityTable) {
    // Each row starts from a default string with capacity 0, so the expected number results from
    // the listed calls alone.
    struct Case {
        const char* what;
        std::function<void(BaseString&)> work;
        int32_t capacity;
        const char* text;
    } const cases[] = {
        {"default", [](BaseString&) {}, 0, ""},
        {"empty string assigned",
         [](BaseString& s) {
             // Assigning an empty string to an empty one allocates nothing. The copy constructor
             // behaves differently and gets a block even for empty text.
             BaseString e;
             s = e;
         },
         0, ""},
        {"empty text assigned", [](BaseString& s) { s = ""; }, 0, ""},
        {"10 bytes appended", [](BaseString& s) { s.AppendText("0123456789"); }, 27, "0123456789"},
        {"appends grow by what is needed + 16",
         [](BaseString& s) {
             s.AppendText("0123456789");        // 27
             s.AppendText("0123456789abcdef");  // 26 + 1 fits in 27
             s.AppendChar('!');                 // 28 > 27: 28 + 16
         },
         44, "01234567890123456789abcdef!"},
        {"reserve 30", [](BaseString& s) { s.Reserve(30); }, 46, ""},
        {"reallocate 8",
         [](BaseString& s) {
             // The text "abc" alone would get 3 + 1 + 16 = 20. Reallocate then sets exactly the
             // size asked for, without the extra 16, and may shrink the block as long as the text
             // fits.
             s.AppendText("abc");
             s.Reallocate(8);
         },
         8, ""},
        {"format", [](BaseString& s) { s.Format("%d", 7); }, 2 + 32 + 1 + 1 + 16, "7"},
        {"set unsigned", [](BaseString& s) { s.SetUnsigned(4294967295u); }, 36, "4294967295"},
        {"clear keeps the block",
         [](BaseString& s) {
             // Six characters need 7 bytes, and 7 + 16 = 23. Clear resets the text but leaves
             // those 23 bytes ready for reuse.
             s = "abcdef";
             s.Clear();
         },
         23, ""},
        {"remove keeps the block",
         [](BaseString& s) {
             s = "abcdef";
             s.Remove(0, 6);
         },
         23, ""},
        {"trim keeps the block",
         [](BaseString& s) {
             s = "  ab  ";
             s.Trim();
         },
         23, "ab"},
        {"reserve below capacity",
         [](BaseString& s) {
             s = "abc";
             // 10 is below the 20 bytes already there, so Reserve does nothing. It grows a buffer
             // but does not shrink it.
             s.Reserve(10);
         },
         20, "abc"},
        {"append char to empty", [](BaseString& s) { s.AppendChar('x'); }, 18, "x"},
    };
    for (const Case& c : cases) {
        BaseString s;
        c.work(s);
        EXPECT_EQ(c.capacity, s.Capacity()) << c.what;
        EXPECT_STREQ(c.text, s.c_str()) << c.what;
    }
}

TEST(BaseStringStorage, ConstructorCapacities) {
    BaseString empty;
    BaseString copy(empty);  // Init with length + 1: 1 + 16
    EXPECT_EQ(17, copy.Capacity());
    // The copy has a block of its own even though both texts are empty.
    EXPECT_NE(empty.c_str(), copy.c_str());
    BaseString text("abc");
    EXPECT_EQ(20, text.Capacity());
    BaseString copyOfText(text);
    EXPECT_EQ(20, copyOfText.Capacity());
    // An integer argument reserves room and leaves the text empty: 10 + 16 = 26. With 0, as below,
    // no block is made and the shared empty buffer is used.
    BaseString reserved(int32_t{10});
    EXPECT_EQ(26, reserved.Capacity());
    EXPECT_STREQ("", reserved.c_str());
    BaseString none(int32_t{0});
    EXPECT_EQ(0, none.Capacity());
    EXPECT_EQ(empty.c_str(), none.c_str());
}

TEST(BaseStringStorage, EmbeddedZeroBytesSurviveCopies) {
    BaseString s;
    // Makes room for the five bytes of data and a terminator.
    s.Reserve(6);
    s.SetData("ab\0cd", 5);
    EXPECT_EQ(5, s.Length());
    BaseString copy(s);
    // The expected value needs its explicit length of 5, since a std::string built from the
    // literal alone would stop after "ab".
    EXPECT_EQ(std::string("ab\0cd", 5), Str(copy));
    BaseString assigned;
    assigned = s;
    EXPECT_EQ(std::string("ab\0cd", 5), Str(assigned));
    // Comparison stops at the first zero byte.
    EXPECT_EQ(0, s.Compare("ab"));
}

// Texts taken from the string itself stay valid while the string grows or moves bytes.
TEST(BaseStringStorage, OwnTextAsArgument) {
    BaseString s("abcdefghij");  // capacity 27: appending itself forces a reallocation
    s.AppendText(s.c_str());
    EXPECT_STREQ("abcdefghijabcdefghij", s.c_str());
    // The result needs 20 + 20 + 1 = 41 bytes, more than the 27 available, so the source text sits
    // in the very block that is being replaced.
    s.AppendString(s);
    EXPECT_STREQ("abcdefghijabcdefghijabcdefghijabcdefghij", s.c_str());

    BaseString t("xabc");
    // Source and destination overlap by all but one byte, so the text has to be moved down in a
    // way that allows overlap.
    t = t.c_str() + 1;
    EXPECT_STREQ("abc", t.c_str());
    // Puts "abc" between "a" and "bc". Making the gap shifts part of the text being inserted, so
    // the argument cannot simply be read from its old place afterwards.
    t.Insert(1, t.c_str());
    EXPECT_STREQ("aabcbc", t.c_str());
    t.Replace("bc", t.c_str() + 4);  // new text "bc" lives in the buffer being rebuilt
    EXPECT_STREQ("aabcbc", t.c_str());
    // The pattern itself lies in the buffer here. It must still read "bc" for the second match
    // after the first one has been replaced.
    t.Replace(t.c_str() + 4, "X");
    EXPECT_STREQ("aaXX", t.c_str());
}

// ---------------------------------------------------------------------------------------------
// Comparison and search

TEST(BaseStringCompare, Table) {
    struct Case {
        const char* a;
        const char* b;
        // Compare is held to exactly -1, 0 or 1, while only the sign of CompareNoCase is checked.
        // For "abc" against "ABD" the two disagree: 'a' is above 'A' as a byte, but with case
        // ignored 'c' is below 'd'.
        int exact;
        int noCaseSign;
    } const cases[] = {
        {"abc", "abc", 0, 0},     {"abc", "abd", -1, -1}, {"abd", "abc", 1, 1},
        {"ab", "abc", -1, -1},    {"abc", "ab", 1, 1},    {"", "", 0, 0},
        {"ABC", "abc", -1, 0},    {"abc", "ABD", 1, -1},  {"\xE9", "a", 1, 1},  // unsigned bytes
        {"[", "a", -1, -1},        // '[' (0x5B) sorts before 'a' when letters fold to lower case
        {"\xC9", "\xE9", -1, -1},  // only ASCII letters fold
    };
    for (const Case& c : cases) {
        BaseString s(c.a);
        EXPECT_EQ(c.exact, s.Compare(c.b)) << c.a << " vs " << c.b;
        int nc = s.CompareNoCase(c.b);
        EXPECT_EQ(c.noCaseSign, (nc > 0) - (nc < 0)) << c.a << " vs " << c.b;
        EXPECT_EQ(c.exact == 0, s.EqualsText(c.b));
        EXPECT_EQ(c.exact != 0, s.DiffersFromText(c.b));
    }
}

TEST(BaseStringSearch, FindTable) {
    struct Case {
        const char* text;
        const char* pattern;
        // The last match is the last one met when scanning from the left without overlaps: in
        // "aaaa" the pattern "aa" is found at 0 and 2, in "aaa" only at 0. An empty pattern is
        // found at 0 by the forward search and not at all by the backward one.
        int32_t first, last;
    } const cases[] = {
        {"abcabc", "bc", 1, 4}, {"abcabc", "x", -1, -1}, {"aaaa", "aa", 0, 2}, {"aaa", "aa", 0, 0},
        {"abc", "", 0, -1},     {"", "a", -1, -1},       {"a.b.c", ".", 1, 3},
    };
    for (const Case& c : cases) {
        BaseString s(c.text);
        EXPECT_EQ(c.first, s.FindText(c.pattern)) << c.text << " / " << c.pattern;
        EXPECT_EQ(c.last, s.FindLastText(c.pattern)) << c.text << " / " << c.pattern;
    }
    BaseString s("a/b/c");
    EXPECT_EQ(1, s.FindChar('/'));
    EXPECT_EQ(3, s.FindLastChar('/'));
    EXPECT_EQ(-1, s.FindChar('x'));
    EXPECT_EQ(-1, s.FindLastChar('x'));
}

TEST(BaseStringSearch, CountOccurrencesTable) {
    struct Case {
        const char* text;
        // Counting begins at this offset. From 1, "aaaa" leaves "aaa", which holds one "aa"
        // without overlap; from 2, "abcabc" has already passed the "bc" at 1. An empty pattern
        // counts as 0.
        int32_t start;
        const char* pattern;
        int32_t count;
    } const cases[] = {
        {"aaaa", 0, "aa", 2},   {"aaaa", 1, "aa", 1}, {"abcabc", 0, "bc", 2},
        {"abcabc", 2, "bc", 1}, {"abc", 0, "", 0},    {"abc", 0, "x", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.count, BaseString(c.text).CountOccurrences(c.start, c.pattern))
            << c.text << " from " << c.start << " / " << c.pattern;
    }
}

TEST(BaseStringSearch, StartsAndEndsTable) {
    struct Case {
        const char* text;
        const char* pattern;
        // An empty pattern gives false for both questions, although FindText reports it at 0.
        bool starts, ends;
    } const cases[] = {
        {"abcdef", "abc", true, false}, {"abcdef", "def", false, true},
        {"aaa", "aa", true, false},  // the last non-overlapping occurrence is at 0
        {"abc", "", false, false},      {"abc", "abc", true, true},
        {"ab", "abc", false, false},    {"abab", "ab", true, true},
    };
    for (const Case& c : cases) {
        BaseString s(c.text);
        EXPECT_EQ(c.starts, s.StartsWithText(c.pattern)) << c.text << " / " << c.pattern;
        EXPECT_EQ(c.ends, s.EndsWithText(c.pattern)) << c.text << " / " << c.pattern;
    }
    BaseString s("/x/");
    EXPECT_TRUE(s.StartsWithChar('/'));
    EXPECT_TRUE(s.EndsWithChar('/'));
    EXPECT_FALSE(s.StartsWithChar('x'));
    EXPECT_FALSE(BaseString("x/y").EndsWithChar('/'));
    // An empty string has no first or last character, so both character tests must answer false
    // without looking before the buffer.
    EXPECT_FALSE(BaseString().EndsWithChar('/'));
    EXPECT_FALSE(BaseString().StartsWithChar('/'));
}

// ---------------------------------------------------------------------------------------------
// Substrings

TEST(BaseStringSubstrings, Table) {
    using Op = std::function<BaseString(const BaseString&)>;
    // What happens when the separator is absent differs by method. BeforeFirst and AfterLast
    // return the whole text, while BeforeLastChar and AfterFirst return an empty one. Left and Mid
    // cut their ranges to the text, so Mid(1, 100) of "abc" gives "bc" and a start past the end
    // gives nothing.
    struct Case {
        const char* text;
        const char* what;
        Op op;
        const char* expected;
    } const cases[] = {
        {"abc", "Left(10)", [](const BaseString& s) { return s.Left(10); }, "abc"},
        {"abc", "Left(2)", [](const BaseString& s) { return s.Left(2); }, "ab"},
        {"abc", "Left(0)", [](const BaseString& s) { return s.Left(0); }, ""},
        {"abc", "Mid(5, 3)", [](const BaseString& s) { return s.Mid(5, 3); }, ""},
        {"abc", "Mid(3, 1)", [](const BaseString& s) { return s.Mid(3, 1); }, ""},
        {"abc", "Mid(1, 100)", [](const BaseString& s) { return s.Mid(1, 100); }, "bc"},
        {"abcdef", "Mid(1, 2)", [](const BaseString& s) { return s.Mid(1, 2); }, "bc"},
        {"a/b/c", "BeforeFirstChar", [](const BaseString& s) { return s.BeforeFirstChar('/'); },
         "a"},
        {"abc", "BeforeFirstChar absent",
         [](const BaseString& s) { return s.BeforeFirstChar('/'); }, "abc"},
        {"a::b::c", "BeforeFirstText", [](const BaseString& s) { return s.BeforeFirstText("::"); },
         "a"},
        {"abc", "BeforeFirstText absent",
         [](const BaseString& s) { return s.BeforeFirstText("::"); }, "abc"},
        {"a/b/c", "BeforeLastChar", [](const BaseString& s) { return s.BeforeLastChar('/'); },
         "a/b"},
        {"/x", "BeforeLastChar at 0", [](const BaseString& s) { return s.BeforeLastChar('/'); },
         ""},
        {"x", "BeforeLastChar absent", [](const BaseString& s) { return s.BeforeLastChar('/'); },
         ""},
        {"a/b/c", "AfterFirstChar", [](const BaseString& s) { return s.AfterFirstChar('/'); },
         "b/c"},
        {"x", "AfterFirstChar absent", [](const BaseString& s) { return s.AfterFirstChar('/'); },
         ""},
        {"a::b::c", "AfterFirstText", [](const BaseString& s) { return s.AfterFirstText("::"); },
         "b::c"},
        {"abc", "AfterFirstText absent", [](const BaseString& s) { return s.AfterFirstText("::"); },
         ""},
        {"a/b/c", "AfterLastChar", [](const BaseString& s) { return s.AfterLastChar('/'); }, "c"},
        {"x", "AfterLastChar absent", [](const BaseString& s) { return s.AfterLastChar('/'); },
         "x"},
        {"a/", "AfterLastChar at end", [](const BaseString& s) { return s.AfterLastChar('/'); },
         ""},
        {"a::b::c", "AfterLastText", [](const BaseString& s) { return s.AfterLastText("::"); },
         "c"},
        {"aaab", "AfterLastText non-overlapping",
         [](const BaseString& s) { return s.AfterLastText("aa"); }, "ab"},
        {"abc", "AfterLastText absent", [](const BaseString& s) { return s.AfterLastText("::"); },
         "abc"},
    };
    for (const Case& c : cases) {
        BaseString s(c.text);
        BaseString r = c.op(s);
        EXPECT_STREQ(c.expected, r.c_str()) << c.text << " " << c.what;
        // Checks the stored length apart from the text, because a wrong length would go unnoticed
        // by a comparison that stops at the terminator.
        EXPECT_EQ(static_cast<int32_t>(std::string(c.expected).size()), r.Length()) << c.what;
        EXPECT_STREQ(c.text, s.c_str()) << c.what << " changed its source";
    }
}

// ---------------------------------------------------------------------------------------------
// Editing

TEST(BaseStringEditing, Table) {
    using Op = std::function<void(BaseString&)>;
    // Positions and counts are cut to the text: Remove(2, 100) of "abcdef" leaves "ab". Insert
    // accepts the length itself as a position, which appends, but ignores anything beyond it.
    // Replace scans from left to right without overlaps, so "aaa" with "aa" replaced by "b"
    // becomes "ba".
    struct Case {
        const char* text;
        const char* what;
        Op op;
        const char* expected;
    } const cases[] = {
        {"abcdef", "Remove(2, 100)", [](BaseString& s) { s.Remove(2, 100); }, "ab"},
        {"abcdef", "Remove(1, 2)", [](BaseString& s) { s.Remove(1, 2); }, "adef"},
        {"abc", "Remove(4, 1)", [](BaseString& s) { s.Remove(4, 1); }, "abc"},
        {"abc", "Remove(1, 0)", [](BaseString& s) { s.Remove(1, 0); }, "abc"},
        {"abcdef", "RemoveFirst(2)", [](BaseString& s) { s.RemoveFirst(2); }, "cdef"},
        {"abcdef", "RemoveLast(2)", [](BaseString& s) { s.RemoveLast(2); }, "abcd"},
        {"abc", "RemoveLast(10)", [](BaseString& s) { s.RemoveLast(10); }, ""},
        {"abc", "Insert(4, x)", [](BaseString& s) { s.Insert(4, "x"); }, "abc"},
        {"abc", "Insert(3, x)", [](BaseString& s) { s.Insert(3, "x"); }, "abcx"},
        {"abc", "Insert(1, xy)", [](BaseString& s) { s.Insert(1, "xy"); }, "axybc"},
        {"abc", "PrependText", [](BaseString& s) { s.PrependText(">>"); }, ">>abc"},
        {"abc", "PrependChar", [](BaseString& s) { s.PrependChar('#'); }, "#abc"},
        {"", "PrependChar to empty", [](BaseString& s) { s.PrependChar('#'); }, "#"},
        {" \t x \r\n", "Trim", [](BaseString& s) { s.Trim(); }, "x"},
        {"   ", "Trim of blanks", [](BaseString& s) { s.Trim(); }, ""},
        {"\v\f a b \v\f", "TrimLeft", [](BaseString& s) { s.TrimLeft(); }, "a b \v\f"},
        {"\v\f a b \v\f", "TrimRight", [](BaseString& s) { s.TrimRight(); }, "\v\f a b"},
        {"", "TrimRight of empty", [](BaseString& s) { s.TrimRight(); }, ""},
        {"abc-XYZ-\xE9", "MakeUpper", [](BaseString& s) { s.MakeUpper(); }, "ABC-XYZ-\xE9"},
        {"a.b.c", "Replace longer", [](BaseString& s) { s.Replace(".", "::"); }, "a::b::c"},
        {"a::b::c", "Replace shorter", [](BaseString& s) { s.Replace("::", "."); }, "a.b.c"},
        {"aaaa", "Replace non-overlapping", [](BaseString& s) { s.Replace("aa", "b"); }, "bb"},
        {"aaa", "Replace with rest", [](BaseString& s) { s.Replace("aa", "b"); }, "ba"},
        {"abc", "Replace absent", [](BaseString& s) { s.Replace("x", "y"); }, "abc"},
        {"abc", "Replace by empty", [](BaseString& s) { s.Replace("b", ""); }, "ac"},
        {"a.b.c.d", "ReplaceFrom(2)", [](BaseString& s) { s.ReplaceFrom(2, ".", "/"); }, "a.b/c/d"},
        {"a.b", "ReplaceFrom past end", [](BaseString& s) { s.ReplaceFrom(3, ".", "/"); }, "a.b"},
        {"ab", "+= forms",
         [](BaseString& s) {
             s += "cd";
             s += 'e';
             s += BaseString("f");
             // Each of these returns the string itself, so the chain goes on editing s. A returned
             // copy would lose everything after the first call.
             s.AddText("g").AddChar('h').AddString(BaseString("i"));
         },
         "abcdefghi"},
        {"ab", "free appends",
         [](BaseString& s) {
             // The inner call has to return a reference to s, or the 'e' would end up in a
             // temporary.
             AppendCharToString(AppendTextToString(s, "cd"), 'e');
             AppendStringToString(s, BaseString("f"));
         },
         "abcdef"},
    };
    for (const Case& c : cases) {
        BaseString s(c.text);
        c.op(s);
        EXPECT_STREQ(c.expected, s.c_str()) << c.text << " " << c.what;
        EXPECT_EQ(static_cast<int32_t>(std::string(c.expected).size()), s.Length()) << c.what;
    }
}

TEST(BaseStringEditing, ReplaceSizesTheBufferOnce) {
    BaseString s("x.x.x.x");  // capacity 24
    // Three dots become ten characters each, and with the four x's that makes 34. The final
    // capacity is that length plus the terminator and 16, as if the buffer had been sized once for
    // the whole result.
    s.Replace(".", "0123456789");
    EXPECT_STREQ("x0123456789x0123456789x0123456789x", s.c_str());
    EXPECT_EQ(34 + 1 + 16, s.Capacity());
}

TEST(BaseStringConcat, NewStrings) {
    BaseString a("ab");
    BaseString b("cd");
    EXPECT_STREQ("abcd", ConcatStrings(a, b).c_str());
    EXPECT_STREQ("abxy", ConcatStringText(a, "xy").c_str());
    EXPECT_STREQ("xycd", ConcatTextString("xy", b).c_str());
    // The first + yields a new string and the second extends the chain from it. The two checks
    // that follow confirm that neither operand was changed.
    EXPECT_STREQ("ab-cd", (a + "-" + b).c_str());
    EXPECT_STREQ("ab", a.c_str());
    EXPECT_STREQ("cd", b.c_str());
}

// ---------------------------------------------------------------------------------------------
// Formatting and numbers

BaseString FormatThroughV(BaseString& s, const char* format, ...) ORV_PRINTF_FORMAT(2, 3);
// Stands in for a caller that has its own variable arguments and passes them on as a va_list. The
// va_end belongs in this function because the va_start is here. The edit is made on the caller's
// string through the reference; the return value is a copy.
BaseString FormatThroughV(BaseString& s, const char* format, ...) {
    va_list args;
    va_start(args, format);
    s.FormatV(format, args);
    va_end(args);
    return s;
}

// A result far longer than the first trial size needs several attempts, each of which must
// read the arguments afresh.
TEST(BaseStringFormat, LongResultWithManyArguments) {
    // Appears four times in the format, which alone gives 2800 characters and explains the lower
    // bound asserted below.
    const std::string longText(700, 'x');
    // Mixes integers of different sizes, floating-point values and pointers, so one argument read
    // with the wrong size would also spoil those after it.
    const char* format =
        "%s|%d|%u|%ld|%lld|%x|%c|%.3f|%s|%s|%5d|%-5d|%08.2f|%e|%g|%s|%s|%hu|%o|%s|%p|%s|%%|%s";
    char expected[8192];
    // The standard library's result serves as the reference. The assertions after it make sure
    // that it is long enough for the purpose and was not cut off by the array.
    int n = std::snprintf(expected, sizeof expected, format, longText.c_str(), -42, 4000000000u,
                          -1234567890L, 9223372036854775807LL, 0xBEEFu, 'Z', 3.14159,
                          longText.c_str(), "mid", 17, 17, 2.5, 1e-300, 0.0001, longText.c_str(),
                          "", static_cast<unsigned short>(65535), 8u, longText.c_str(),
                          static_cast<void*>(expected), "tail", "end");
    ASSERT_GT(n, 2800);
    ASSERT_LT(n, static_cast<int>(sizeof expected));

    // Starts with other text to show that Format replaces the content and does not append to it.
    BaseString s("previous content");
    s.Format(format, longText.c_str(), -42, 4000000000u, -1234567890L, 9223372036854775807LL,
             0xBEEFu, 'Z', 3.14159, longText.c_str(), "mid", 17, 17, 2.5, 1e-300, 0.0001,
             longText.c_str(), "", static_cast<unsigned short>(65535), 8u, longText.c_str(),
             static_cast<void*>(expected), "tail", "end");
    EXPECT_EQ(n, s.Length());
    EXPECT_STREQ(expected, s.c_str());

    BaseString v;
    // The same arguments go through FormatV, where a va_list already used for one attempt cannot
    // be read again for the next. The pointer argument is the same in all the calls so that %p
    // prints the same text.
    FormatThroughV(v, format, longText.c_str(), -42, 4000000000u, -1234567890L,
                   9223372036854775807LL, 0xBEEFu, 'Z', 3.14159, longText.c_str(), "mid", 17, 17,
                   2.5, 1e-300, 0.0001, longText.c_str(), "", static_cast<unsigned short>(65535),
                   8u, longText.c_str(), static_cast<void*>(expected), "tail", "end");
    EXPECT_STREQ(expected, v.c_str());

    BaseString f =
        BaseString::Formatted(format, longText.c_str(), -42, 4000000000u, -1234567890L,
                              9223372036854775807LL, 0xBEEFu, 'Z', 3.14159, longText.c_str(), "mid",
                              17, 17, 2.5, 1e-300, 0.0001, longText.c_str(), "",
                              static_cast<unsigned short>(65535), 8u, longText.c_str(),
                              static_cast<void*>(expected), "tail", "end");
    EXPECT_STREQ(expected, f.c_str());
}

TEST(BaseStringFormat, SizesAndReplacement) {
    struct Case {
        int width;  // "%*d" with this width gives exactly width characters
    } const cases[] = {{1}, {31}, {32}, {33}, {64}, {65}, {1000}, {40000}};
    // The widths lie on and around 32 and 64, where a result just fits or just misses a buffer by
    // its terminator, and 40000 is far beyond a first attempt.
    for (const Case& c : cases) {
        BaseString s;
        s.Format("%*d", c.width, 5);
        EXPECT_EQ(c.width, s.Length()) << c.width;
        // The number is aligned to the right, so the digit must be the last character. A result
        // cut short would end in a blank.
        EXPECT_EQ('5', *s.LastCharPtr()) << c.width;
        EXPECT_EQ(0, s.c_str()[s.Length()]);
    }
    BaseString s("old text that is replaced");
    s.Format("%s=%d", "k", 1);
    EXPECT_STREQ("k=1", s.c_str());
    // An empty result is valid output with length 0 and must not be mistaken for a failed attempt
    // or leave "k=1" in place.
    s.Format("%s", "");
    EXPECT_STREQ("", s.c_str());
    EXPECT_EQ(0, s.Length());
}

TEST(BaseStringNumbers, Table) {
    struct Case {
        const char* text;
        // Conversion stops at the first character that is not a digit in the base used. "12abc" is
        // 12 in decimal but 0x12abc in base 16, and "0x1F" gives 0 in decimal because it stops at
        // the x, while base 16 accepts the prefix. Text without digits gives 0.
        int asInt;
        long hex;
        unsigned long dec;
    } const cases[] = {
        {"12abc", 12, 0x12abc, 12},
        {"ff", 0, 255, 0},
        {"  -7", -7, -7, static_cast<unsigned long>(-7L)},
        {"", 0, 0, 0},
        {"0x1F", 0, 31, 0},
    };
    for (const Case& c : cases) {
        BaseString s(c.text);
        EXPECT_EQ(c.asInt, s.ToInt()) << c.text;
        EXPECT_EQ(c.hex, s.ToLong(16)) << c.text;
        EXPECT_EQ(c.dec, s.ToUnsignedLong(10)) << c.text;
    }
    EXPECT_DOUBLE_EQ(2.5, BaseString("2.5x").ToDouble());
    BaseString u;
    EXPECT_STREQ("0", u.SetUnsigned(0).c_str());
    // The largest 32-bit value would come out as -1 if it were formatted as signed.
    EXPECT_STREQ("4294967295", u.SetUnsigned(4294967295u).c_str());
    EXPECT_EQ(10, u.Length());
}

TEST(BaseStringAccess, Pointers) {
    BaseString s("abc");
    EXPECT_EQ(s.c_str(), s.Text());
    EXPECT_EQ(s.c_str(), s.Data());
    EXPECT_EQ('b', *s.At(1));
    EXPECT_EQ('c', *s.AtConst(2));
    EXPECT_EQ(s.At(2), s.LastCharPtr());
    BaseString e;
    // An empty string has no last character, so the pointer stays at the start of the buffer and
    // does not move to the byte before it.
    EXPECT_EQ(e.Data(), e.LastCharPtr());
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_FALSE(s.IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// WideString

TEST(WideString, LengthCountsSixteenBitUnits) {
    // 16-bit text must not be measured with a 32-bit wchar_t routine.
    const char16_t text[] = {u'a', 0x20AC, 0xD83D, 0xDE00, 0xFFFF, u'z', 0};
    EXPECT_EQ(6, WideTextLength(text));
    EXPECT_EQ(0, WideTextLength(u""));
    WideString w;
    w.AppendText(text);
    EXPECT_EQ(6, w.Length());
    // Seven units take in the terminator as well as the six units of text.
    EXPECT_EQ(0, std::char_traits<char16_t>::compare(text, w.c_str(), 7));
    w.AppendText(u"");
    EXPECT_EQ(6, w.Length());
}

TEST(WideString, CapacityAndSharing) {
    WideString a;
    WideString b;
    // Default wide strings share one empty buffer, as the byte strings do, and clearing one
    // allocates nothing.
    EXPECT_EQ(a.c_str(), b.c_str());
    EXPECT_EQ(0, a.Capacity());
    EXPECT_EQ(0, a.c_str()[0]);
    a.Clear();
    EXPECT_EQ(0, a.Capacity());

    WideString w;
    w.AppendText(u"0123456789");
    // Capacity is counted in 16-bit units by the same rule as for bytes: 10 + 1 + 16 = 27. The two
    // characters appended next bring the need to 13, which still fits.
    EXPECT_EQ(27, w.Capacity());
    w.AppendChar(u'x');
    w.AppendCharAlias(u'y');
    EXPECT_EQ(12, w.Length());
    EXPECT_EQ(27, w.Capacity());
    // Growing to 40 + 16 = 56 has to carry the existing text over, which the comparison below
    // checks, terminator included.
    w.Reserve(40);
    EXPECT_EQ(56, w.Capacity());
    EXPECT_EQ(0, std::char_traits<char16_t>::compare(u"0123456789xy", w.c_str(), 13));
    w.Clear();
    EXPECT_EQ(0, w.Length());
    EXPECT_EQ(56, w.Capacity());
    // Sets exactly 3 units, smaller than the block that Clear kept. The length stays 0.
    w.Reallocate(3);
    EXPECT_EQ(3, w.Capacity());
    EXPECT_EQ(0, w.Length());
}

TEST(WideString, CopiesAreIndependent) {
    WideString w;
    w.AppendText(u"abc");
    WideString c(w);
    // Changes the source after the copy was made. The copy must keep its three units and its
    // terminator.
    w.AppendChar(u'd');
    EXPECT_EQ(3, c.Length());
    EXPECT_EQ(0, std::char_traits<char16_t>::compare(u"abc", c.c_str(), 4));
    WideString d;
    d = w;
    EXPECT_EQ(4, d.Length());
    // Assigning a string to itself must leave the text whole, so its buffer cannot be released
    // before it has been read.
    d = d;
    EXPECT_EQ(4, d.Length());
    w.AppendText(w.c_str());  // own text as argument, with growth
    // Comparing nine units includes the terminator, so a copy that ran too far or was left open
    // would be noticed.
    EXPECT_EQ(0, std::char_traits<char16_t>::compare(u"abcdabcd", w.c_str(), 9));
}

}  // namespace
