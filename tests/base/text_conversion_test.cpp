/*
 * Checks conversions between narrow, UTF-8, Latin-1 and UTF-16 text, and between numbers and text,
 * mostly from tables of inputs and expected results. The text converters take an output object and
 * a limit on the input, counted in bytes or UTF-16 units, where -1 means up to the terminator.
 * Outputs often start out as "stale", so a converter that appends or leaves them alone is noticed.
 * The tables for doubles are used twice: against their expected values, and to compare the results
 * under the C locale with those under a German one.
 */
#include "base/text_conversion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Takes the length from the object and not from the terminator, so a zero byte inside the result
// is compared too.
std::string ConvertedBytes(const BaseString& s) { return std::string(s.c_str(), s.Length()); }

std::u16string Units(const WideString& w) { return std::u16string(w.c_str(), w.Length()); }

// A heap copy of exactly the text and its terminator, so that a read past the terminator is
// caught by the address sanitizer.
struct ExactText {
    // Allocated with malloc at the exact size, because a std::string may keep short text inside
    // itself or have spare room, where a read too far would go unnoticed.
    explicit ExactText(const std::string& s) : p(static_cast<char*>(std::malloc(s.size() + 1))) {
        std::memcpy(p, s.c_str(), s.size() + 1);
    }
    ~ExactText() { std::free(p); }
    char* p;
};

// ---------------------------------------------------------------------------------------------
// UTF-8 and UTF-16

TEST(WideToUtf8, EncodingTable) {
    // The rows sit on both sides of each change in length: U+007F and U+0080, U+07FF and U+0800,
    // U+FFFF and the pairs beyond it. A lone surrogate is encoded like any other unit, without a
    // replacement character: 0xD83D gives ED A0 BD. The literal before "b" is split because a hex
    // escape would otherwise take the b as one more digit.
    struct Case {
        std::u16string in;
        std::string out;
    } const cases[] = {
        {u"\u007F", "\x7F"},
        {u"\u0080", "\xC2\x80"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u07FF", "\xDF\xBF"},
        {u"\u0800", "\xE0\xA0\x80"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"\uFFFF", "\xEF\xBF\xBF"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair is one four-byte sequence
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {u"a\U0001F600b", "a\xF0\x9F\x98\x80"
                          "b"},
        {std::u16string(1, char16_t(0xD83D)) + u"x", "\xED\xA0\xBDx"},  // lone high surrogate
        {std::u16string(1, char16_t(0xDE00)), "\xED\xB8\x80"},          // lone low surrogate
    };
    for (const Case& c : cases) {
        BaseString out("stale");
        WideToUtf8(c.in.c_str(), out, -1);
        EXPECT_EQ(c.out, ConvertedBytes(out));
        BaseString ansi("stale");
        WideToAnsi(c.in.c_str(), ansi, -1);  // the narrow set is UTF-8
        EXPECT_EQ(c.out, ConvertedBytes(ansi));
        WideString w;
        w.AppendText(c.in.c_str());
        EXPECT_EQ(c.out, ConvertedBytes(WideToAnsiString(w)));
    }
}

TEST(Utf8ToWide, DecodingTable) {
    // Shows how lenient decoding is. C1 BF yields 1 * 64 + 0x3F = 0x7F although one byte would do,
    // and two 3-byte forms yield the units D83D and DE00, which together are U+1F600. A sequence
    // cut off by the terminator is dropped, while the text before it stays.
    struct Case {
        std::string in;
        std::u16string out;
    } const cases[] = {
        {"\x7F", u"\u007F"},
        {"\xC1\xBF", u"\u007F"},  // overlong form accepted
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},  // a pair written as two 3-byte forms
        {"a\xE2\x82", u"a"},                          // cut sequence: stops at the terminator
        {"\xF0\x9F\x98", u""},
        {"\xC3", u""},
        {"ab\xF0", u"ab"},
    };
    for (const Case& c : cases) {
        ExactText text(c.in);
        WideString out;
        out.AppendText(u"stale");
        Utf8ToWide(text.p, out, -1);
        EXPECT_EQ(c.out, Units(out)) << c.in;
    }
}

TEST(Utf8, RoundTrips) {
    struct Case {
        char32_t codePoint;
        std::string utf8;
        std::u16string utf16;
    } const cases[] = {
        {0x7F, "\x7F", u"\u007F"},
        {0xE9, "\xC3\xA9", u"\u00E9"},
        {0x20AC, "\xE2\x82\xAC", u"\u20AC"},
        {0x1F600, "\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
        // The brackets show that a conversion neither swallows the neighbours of the character nor
        // stops at it.
        const std::string text = "<" + c.utf8 + ">";
        const std::u16string wide = u"<" + c.utf16 + u">";

        WideString w;
        Utf8ToWide(text.c_str(), w, -1);
        EXPECT_EQ(wide, Units(w));
        BaseString back;
        WideToUtf8(w.c_str(), back, -1);
        EXPECT_EQ(text, ConvertedBytes(back));

        // Narrow text is UTF-8: both directions pass the bytes through.
        EXPECT_EQ(text, ConvertedBytes(AnsiToUtf8String(BaseString(text.c_str()))));
        EXPECT_EQ(text, ConvertedBytes(Utf8ToAnsiString(BaseString(text.c_str()))));
        EXPECT_EQ(text, ConvertedBytes(WideToAnsiString(w)));

        // Latin-1 has one byte per character, so only code points up to 0xFF can make this round
        // trip; larger ones lose their upper bits.
        if (c.codePoint <= 0xFF) {
            BaseString latin1;
            Utf8ToLatin1(text.c_str(), latin1, -1);
            EXPECT_EQ(std::string("<") + static_cast<char>(c.codePoint) + ">",
                      ConvertedBytes(latin1));
            BaseString utf8;
            Latin1ToUtf8(latin1.c_str(), utf8, -1);
            EXPECT_EQ(text, ConvertedBytes(utf8));
        }
    }
}

TEST(Latin1, Table) {
    BaseString out("stale");
    Latin1ToUtf8("\x7F\xE9", out, -1);
    EXPECT_EQ("\x7F\xC3\xA9", ConvertedBytes(out));
    Latin1ToUtf8("\xFF\x80 ", out, -1);
    // 0xFF splits into its top two bits and its low six, giving C3 and BF. The blank after 0x80
    // checks that plain ASCII follows on correctly.
    EXPECT_EQ("\xC3\xBF\xC2\x80 ", ConvertedBytes(out));

    struct Case {
        std::string in;
        std::string out;
    } const cases[] = {
        {"\xE2\x82\xAC", "\xAC"},  // low 8 bits of U+20AC
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
        {"\xF0\x9F\x98\x80", std::string(1, '\0')},  // U+1F600: low 8 bits are 0
        {"abc", "abc"},
        {"x\xE2\x82", "x"},
    };
    for (const Case& c : cases) {
        ExactText text(c.in);
        BaseString r("stale");
        Utf8ToLatin1(text.p, r, -1);
        EXPECT_EQ(c.out, ConvertedBytes(r)) << c.in;
    }
}

// Null and empty input must both clear the output. It is set to "stale" again before each narrow
// conversion, since the one before has just emptied it.
TEST(TextConversion, EmptyAndNullInputsEmptyTheOutput) {
    BaseString out("stale");
    AnsiToUtf8Core(nullptr, out, -1);
    EXPECT_EQ(0, out.Length());
    out = "stale";
    Utf8ToAnsiCore("", out, -1);
    EXPECT_EQ(0, out.Length());
    out = "stale";
    WideToUtf8(u"", out, -1);
    EXPECT_EQ(0, out.Length());
    out = "stale";
    WideToAnsi(nullptr, out, -1);
    EXPECT_EQ(0, out.Length());
    out = "stale";
    Latin1ToUtf8("", out, -1);
    EXPECT_EQ(0, out.Length());
    out = "stale";
    Utf8ToLatin1(nullptr, out, -1);
    EXPECT_EQ(0, out.Length());
    WideString w;
    w.AppendText(u"stale");
    Utf8ToWide("", w, -1);
    EXPECT_EQ(0, w.Length());
    EXPECT_EQ(0, AnsiToUtf8String(BaseString()).Length());
}

TEST(TextConversion, MaximumCounts) {
    struct Case {
        const char* what;
        std::string out;
        std::string expected;
    };
    auto narrow = [](void (*f)(const char*, BaseString&, int32_t), const char* in, int32_t max) {
        BaseString out;
        f(in, out, max);
        return ConvertedBytes(out);
    };
    auto wide = [](const char16_t* in, int32_t max) {
        BaseString out;
        WideToUtf8(in, out, max);
        return ConvertedBytes(out);
    };
    // Converts back to UTF-8 without a limit, so that these cases can be compared as bytes too and
    // only the first step is cut.
    auto toWide = [](const char* in, int32_t max) {
        WideString out;
        Utf8ToWide(in, out, max);
        BaseString back;
        WideToUtf8(out.c_str(), back, -1);
        return ConvertedBytes(back);
    };
    // A limit inside a UTF-8 sequence drops that sequence: 3 bytes of "a", E2, 82, AC leave "a",
    // and 4 keep it whole. A continuation byte with no lead byte before it is not a cut sequence
    // and stays. UTF-16 pairs are not protected: a limit of 1 encodes the high surrogate alone.
    const Case cases[] = {
        {"ansi 3 bytes", narrow(AnsiToUtf8Core, "abcdef", 3), "abc"},
        {"ansi 0 bytes", narrow(AnsiToUtf8Core, "abcdef", 0), ""},
        {"ansi cut inside a sequence",
         narrow(Utf8ToAnsiCore,
                "a\xE2\x82\xAC"
                "b",
                3),
         "a"},
        {"ansi cut after a sequence",
         narrow(Utf8ToAnsiCore,
                "a\xE2\x82\xAC"
                "b",
                4),
         "a\xE2\x82\xAC"},
        {"ansi stray continuation kept", narrow(AnsiToUtf8Core, "ab\x80\x80", 3), "ab\x80"},
        {"latin1 2 bytes", narrow(Latin1ToUtf8, "\xE9\xE9\xE9", 2), "\xC3\xA9\xC3\xA9"},
        {"to latin1 cut sequence", narrow(Utf8ToLatin1, "\xC3\xA9\xC3\xA9", 3), "\xE9"},
        {"wide 2 units", wide(u"\u20AC\u20AC\u20AC", 2), "\xE2\x82\xAC\xE2\x82\xAC"},
        {"wide pair cut", wide(u"\U0001F600", 1), "\xED\xA0\xBD"},
        {"to wide 4 bytes", toWide("\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 4), "\xF0\x9F\x98\x80"},
        {"to wide cut sequence", toWide("\xF0\x9F\x98\x80", 3), ""},
        {"to wide more than the text", toWide("ab", 100), "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.out) << c.what;
}

// The input pointer belongs to the output object, so a converter must not clear or overwrite the
// output before it has read the input. The text goes from 5 bytes to 4 and back to 5, which covers
// both shrinking and growing.
TEST(TextConversion, OutputMayBeTheInput) {
    BaseString s("caf\xC3\xA9");
    AnsiToUtf8(s, s);
    EXPECT_EQ("caf\xC3\xA9", ConvertedBytes(s));
    Utf8ToLatin1(s.c_str(), s, -1);
    EXPECT_EQ("caf\xE9", ConvertedBytes(s));
    Latin1ToUtf8(s.c_str(), s, -1);
    EXPECT_EQ("caf\xC3\xA9", ConvertedBytes(s));
}

// ---------------------------------------------------------------------------------------------
// Text to double

struct ParseCase {
    const char* text;
    double value;
    int end;  // offset of the end pointer
};

// Where no number is found the end offset is 0, even after blanks that were skipped. An exponent
// counts only if it has digits, so "1e" ends at 1. In "  -1.5e3xyz" two blanks and six characters
// of number give 8. A value out of range still uses up its whole text: "1e999" ends at 5.
const ParseCase kParseCases[] = {
    {"  -1.5e3xyz", -1500, 8},
    {"1e", 1, 1},
    {"abc", 0, 0},
    {"   ", 0, 0},
    {"-", 0, 0},
    {".", 0, 0},
    {"0.000123", 0.000123, 8},
    {"1e999", HUGE_VAL, 5},
    {"-1e999", -HUGE_VAL, 6},
    {"1e-400", 0, 6},
    {"0e999", 0, 5},  // zero stays zero with an overflowing exponent
    {"0.0e-999", 0, 8},
    {"+.5", 0.5, 3},
    {"5.", 5, 2},
    {"1.2.3", 1.2, 3},
    {"1,5", 1, 1},  // a comma is never a decimal point
    {"1E+2", 100, 4},
    {"2e-3", 0.002, 4},
    {"1e+", 1, 1},
    {"007", 7, 3},
    {"\t\n\v\f\r 42", 42, 8},
    {"12345678901234567890123", 1.2345678901234568e22, 23},  // digits past 20 only scale
    {"0.00000000000000000000000000001", 1e-29, 31},
    {"1e0000000000000000000000000002", 100, 30},
    {"inf", 0, 0},
    {"nan", 0, 0},
    {"0x10", 0, 1},
    {"123.456789", 123.456789, 10},
    {"-0.25", -0.25, 5},
};

TEST(TextToDouble, Table) {
    for (const ParseCase& c : kParseCases) {
        const char* end = nullptr;
        double v = TextToDouble(c.text, &end);
        // Infinity is compared exactly, because EXPECT_DOUBLE_EQ allows a few steps of rounding
        // and would take the largest finite double for infinity.
        if (std::isinf(c.value)) {
            EXPECT_EQ(c.value, v) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(c.value, v) << c.text;
        }
        EXPECT_FALSE(std::isnan(v)) << c.text;
        EXPECT_EQ(c.end, end - c.text) << c.text;
        // All three ways to call the parser must agree exactly, with no tolerance for rounding.
        EXPECT_EQ(v, TextToDoubleAlias(c.text)) << c.text;
        EXPECT_EQ(v, TextToDouble(c.text, nullptr)) << c.text;
    }
}

// ---------------------------------------------------------------------------------------------
// Double to text

struct FormatCase {
    double value;
    // Size of the buffer in bytes, terminator included.
    int32_t size;
    bool ok;
    const char* text;
};

// The result is true only if the value is finite and its integer part fits; cut decimals still
// count as success. With a size of 6, 2.5 becomes "2.500", five characters and the terminator,
// while 12345 in 4 bytes gives false and "123". Infinity and NaN are written as words but give
// false. The minus sign depends on the value being below zero, so -0.0 prints as "0" and -1e-9 as
// "-0".
const FormatCase kFormatCases[] = {
    {2.5, 200, true, "2.500000"},
    {-0.25, 200, true, "-0.250000"},
    {0, 200, true, "0"},
    {-0.0, 200, true, "0"},
    {1.0, 200, true, "1"},  // no fraction: no decimals
    {-3.0, 200, true, "-3"},
    {-1e-9, 200, true, "-0"},  // the sign of a value below zero is kept when it rounds to 0
    {123456789012.5, 200, true, "123456789012.500000"},
    {0.1234567, 200, true, "0.123457"},  // rounded to six decimals
    {0.1234564, 200, true, "0.123456"},
    {0.0000005, 200, true, "0.000001"},
    {0.9999999, 200, true, "1"},  // rounds to an integral value
    {1.0000004, 200, true, "1"},
    {41.9999996, 200, true, "42"},
    {0.000001, 200, true, "0.000001"},
    {1e-7, 200, true, "0"},
    {3.14159265, 200, true, "3.141593"},
    {1e20, 200, true, "100000000000000000000"},
    {4294967296.75, 200, true, "4294967296.750000"},
    {HUGE_VAL, 200, false, "Inf"},
    {-HUGE_VAL, 200, false, "-Inf"},
    {std::numeric_limits<double>::quiet_NaN(), 200, false, "NaN"},
    {2.5, 3, false, nullptr},  // too small: nothing written
    {2.5, 4, true, "2.5"},     // decimals cut by the buffer
    {2.5, 6, true, "2.500"},
    {2.5, 9, true, "2.500000"},
    {123.5, 4, true, "123"},   // no room for the point
    {12345, 4, false, "123"},  // the integer part does not fit
    {-HUGE_VAL, 4, false, "-In"},
};

TEST(DoubleToText, Table) {
    for (const FormatCase& c : kFormatCases) {
        char buffer[400];
        // The filler makes stray writes visible: the byte just after the stated size must still be
        // '#'. The buffer is larger than every size in the table, so that byte exists.
        std::memset(buffer, '#', sizeof buffer);
        bool ok = DoubleToText(buffer, c.size, c.value);
        EXPECT_EQ(c.ok, ok) << c.value << " size " << c.size;
        // Sizes below 4 are refused without writing, so there is no terminator and the strlen
        // below must not run.
        if (c.size < 4) {
            EXPECT_EQ('#', buffer[0]);
            continue;
        }
        EXPECT_LE(std::strlen(buffer) + 1, static_cast<size_t>(c.size)) << c.value;
        EXPECT_EQ('#', buffer[c.size]) << "wrote past the size for " << c.value;
        if (c.text) {
            EXPECT_STREQ(c.text, buffer) << c.value << " size " << c.size;
        }
    }
    char big[400];
    EXPECT_TRUE(DoubleToText(big, sizeof big, 1e300));
    // 1e300 has 301 digits before the point. Beyond the length, only the first digit and the value
    // read back are checked.
    EXPECT_EQ(301u, std::strlen(big));
    EXPECT_EQ('1', big[0]);
    EXPECT_DOUBLE_EQ(1e300, TextToDouble(big, nullptr));
    EXPECT_FALSE(DoubleToText(nullptr, 200, 1.0));
    EXPECT_FALSE(DoubleToText(big, 200, 1e300));  // 301 digits do not fit in 200 bytes
    // The first 199 digits stay in the buffer, and the terminator takes the last of the 200 bytes.
    EXPECT_EQ(199u, std::strlen(big));
}

TEST(DoubleToText, RoundTripsWithinSixDecimals) {
    const double values[] = {0.5,  -12.125,      1234.567891, 0.000001, 99999.999999,
                             1e-3, 65535.000001, -0.000002,   7.25e9,   1.0 / 3.0};
    for (double v : values) {
        char buffer[200];
        ASSERT_TRUE(DoubleToText(buffer, sizeof buffer, v));
        double back = TextToDouble(buffer, nullptr);
        // Rounding to six decimals moves a value by at most half of the last place: 1/3 becomes
        // 0.333333, which is about 0.33e-6 off. The small factor leaves room for floating-point
        // error in the comparison itself.
        EXPECT_NEAR(v, back, 0.5e-6 * (1 + 1e-9)) << buffer;
        char again[200];
        ASSERT_TRUE(DoubleToText(again, sizeof again, back));
        // Once rounded, a value must be stable: formatting what was read back gives the same text
        // again.
        EXPECT_STREQ(buffer, again);
    }
}

// ---------------------------------------------------------------------------------------------
// Locale independence

std::vector<std::string> ConvertEverything() {
    // Returns one string per table row, so that a run under one locale can be compared with a run
    // under another by a single equality.
    std::vector<std::string> out;
    for (const ParseCase& c : kParseCases) {
        const char* end = nullptr;
        double v = TextToDouble(c.text, &end);
        // The bits of the result, printed without any locale-dependent conversion.
        uint64_t bits;
        // Copying the bits makes the comparison exact and catches even a changed sign of zero,
        // which == would miss.
        std::memcpy(&bits, &v, sizeof bits);
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%016llx@%d", static_cast<unsigned long long>(bits),
                      static_cast<int>(end - c.text));
        out.push_back(buffer);
    }
    for (const FormatCase& c : kFormatCases) {
        // Starts empty because a row with too small a size writes nothing, and the buffer is read
        // as a string afterwards.
        char buffer[400] = "";
        bool ok = DoubleToText(buffer, c.size, c.value);
        // The leading sign records the returned success flag, not the sign of the number.
        out.push_back(std::string(ok ? "+" : "-") + buffer);
    }
    return out;
}

class LocaleTest : public ::testing::Test {
protected:
    // The locale belongs to the whole process. Resetting it here, and not at the end of the test,
    // also covers a test that a failed ASSERT cuts short.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(LocaleTest, NumbersIgnoreTheLocale) {
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, "C"));
    const std::vector<std::string> inC = ConvertEverything();

    ASSERT_NE(nullptr, std::setlocale(LC_ALL, "de_DE.UTF-8"))
        << "the de_DE.UTF-8 locale is missing";
    // The locale really is in force: the C library now writes and reads a decimal comma.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    // Without this check, a locale that had no effect would make the comparison below pass by
    // comparing C with C.
    ASSERT_STREQ("1,5", probe);
    ASSERT_EQ(1.5, std::strtod("1,5", nullptr));

    const std::vector<std::string> inGerman = ConvertEverything();
    EXPECT_EQ(inC, inGerman);

    char buffer[200];
    ASSERT_TRUE(DoubleToText(buffer, sizeof buffer, 1234.5));
    EXPECT_STREQ("1234.500000", buffer);
    EXPECT_EQ(1234.5, TextToDouble("1234.5", nullptr));
    // The comma ends the number even where the C library reads it as the decimal point, so only
    // the 1 is taken.
    EXPECT_EQ(1, TextToDouble("1,5", nullptr));
}

// ---------------------------------------------------------------------------------------------
// Integers

TEST(IntegerText, WriterTable) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // The longest result is 64 binary digits plus the terminator.
    char b[80];
    // All rows share b. That works because each returned text is copied into its std::string
    // before the next row is evaluated. Only radix 10 writes a minus sign; other radixes show the
    // 64-bit two's complement, so -255 in hex is 2^64 - 255, ending in ff01.
    const Case cases[] = {
        {"-255 hex", Int64ToText(-255, b, 16), "ffffffffffffff01"},
        {"-255 dec", Int64ToText(-255, b, 10), "-255"},
        {"5 bin", UInt32ToText(5, b, 2), "101"},
        {"0", Int64ToText(0, b, 10), "0"},
        {"0 hex", UInt64ToText(0, b, 16), "0"},
        {"min", Int64ToText(std::numeric_limits<int64_t>::min(), b, 10), "-9223372036854775808"},
        {"max", Int64ToText(std::numeric_limits<int64_t>::max(), b, 10), "9223372036854775807"},
        {"u64 max bin", UInt64ToText(~uint64_t{0}, b, 2), std::string(64, '1')},
        {"u64 max dec", UInt64ToText(~uint64_t{0}, b, 10), "18446744073709551615"},
        {"u32 max hex", UInt32ToText(0xFFFFFFFFu, b, 16), "ffffffff"},
        {"radix 36", UInt64ToText(35, b, 36), "z"},
        {"-1 octal", Int64ToText(-1, b, 8), "1777777777777777777777"},
        {"core negative", Int64ToTextCore(static_cast<uint64_t>(-42), b, 10, true), "-42"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, c.text) << c.what;
    // The returned pointer is the caller's own buffer.
    EXPECT_EQ(b, Int64ToText(7, b, 10));
}

TEST(IntegerText, ParserTable) {
    struct Case {
        const char* text;
        int64_t value;
    } const cases[] = {
        {" +42z", 42},
        {"-9", -9},
        {"x", 0},
        {"", 0},
        {"\t\r\n 17", 17},
        {"- 5", 0},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"18446744073709551615", -1},  // wraps modulo 2^64
        {"18446744073709551616", 0},
        {"0012", 12},
    };
    // Parsing skips leading blanks, takes one sign that the digits must follow directly, and stops
    // at the first other character, so "- 5" gives 0. Overflow is not reported: 2^64 - 1 comes out
    // as -1 and 2^64 as 0.
    for (const Case& c : cases) {
        EXPECT_EQ(c.value, TextToInt64(c.text)) << c.text;
        EXPECT_EQ(c.value, TextToInt64Alias(c.text)) << c.text;
    }
    // Stops before 127, the largest value of a signed char; a loop that included it could not
    // count past it and end.
    for (char ch = 0; ch < 127; ++ch) {
        int expected = (ch >= '0' && ch <= '9') ? ch - '0' : -1;
        EXPECT_EQ(expected, DecimalDigitValue(ch)) << static_cast<int>(ch);
    }
}

}  // namespace
