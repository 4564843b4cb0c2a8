// The checked formatter: which stored formats reach printf for each kind of argument, and what
// is shown in their place.
#include <gtest/gtest.h>

#include <string>

#include "dashboards/core/item_format.h"

namespace {

// Checks the formatter that stands between format strings stored in a dashboard and printf. A
// format is used if it is plain text or has a single conversion that fits the argument, with "%%"
// allowed as a literal. For a format that is not usable the number or text itself is shown, so the
// user still sees the value. The last test asks the same question directly through
// IsItemFormatUsable.
std::string FormatUtf8(const wxString& text) { return std::string(text.utf8_str()); }

TEST(ItemFormatTest, DoubleFormats) {
    const struct {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        // Used.
        {"%1.1f", 3.14159, "3.1"},
        {"%5.2e", 12345.678, "1.23e+04"},
        {"100%%", 7, "100%"},
        {"RPM", 7, "RPM"},
        {"%%%.0f%%", 5, "%5%"},
        {"%+08.2f km/h", 3.5, "+0003.50 km/h"},
        {"%-6.1f|", 2.25, "2.2   |"},
        {"% .3G", 0.000012345, " 1.23E-05"},
        {"%#.0e", 3, "3.e+00"},
        {"%.f", 2.7, "3"},
        {"%f and %%", 2.5, "2.500000 and %"},
        {"%99.0f", 1, nullptr},  // width 99 is the largest taken: 99 characters
        // Not used: the value as "%g".
        {"%d", 2.5, "2.5"},
        {"%s", 2.5, "2.5"},
        {"%*f", 2.5, "2.5"},
        {"%.*f", 2.5, "2.5"},
        {"%f%f", 2.5, "2.5"},
        {"%", 2.5, "2.5"},
        {"speed %", 2.5, "2.5"},
        {"%999f", 2.5, "2.5"},
        {"%100f", 2.5, "2.5"},
        {"%.100f", 2.5, "2.5"},
        {"%lf", 2.5, "2.5"},
        {"%Lf", 2.5, "2.5"},
        {"%hf", 2.5, "2.5"},
        {"%1$f", 2.5, "2.5"},
        {"%n", 2.5, "2.5"},
        {"%x", 2.5, "2.5"},
        {"%5.", 2.5, "2.5"},
        {"% f%", 2.5, "2.5"},
    };
    for (const auto& c : cases) {
        const std::string formatted = FormatUtf8(FormatItemDouble(c.format, c.value));
        // A null expectation marks the width 99 case: 98 spaces of padding and the digit give 99
        // characters.
        if (c.expected == nullptr) {
            EXPECT_EQ(std::string(98, ' ') + "1", formatted) << c.format;
        } else {
            EXPECT_EQ(c.expected, formatted) << c.format;
        }
    }
}

// Integers accept %d and %i but not %ld. The zero padding counts the sign, so "%05d" turns -42
// into "-0042".
TEST(ItemFormatTest, IntegerAndTextFormats) {
    const struct {
        const char* format;
        int32_t value;
        const char* expected;
    } integers[] = {
        {"x%d", 7, "x7"},    {"%i rpm", -7, "-7 rpm"}, {"%05d", -42, "-0042"},
        {"%+d%%", 3, "+3%"}, {"%f", 7, "7"},           {"%s", 7, "7"},
        {"%ld", 7, "7"},     {"%d%d", 7, "7"},         {"gear", 7, "gear"},
    };
    for (const auto& c : integers) {
        EXPECT_EQ(c.expected, FormatUtf8(FormatItemInteger(c.format, c.value))) << c.format;
    }

    // A precision cuts the text before the width pads it: "%5.1s" keeps "a" from "abc" and puts
    // four spaces in front.
    const struct {
        const char* format;
        const char* text;
        const char* expected;
    } texts[] = {
        {"%-8s|", "ab", "ab      |"},       {"[%s]", "Z\xC3\xBCndung", "[Z\xC3\xBCndung]"},
        {"%4s", "\xC3\xBC", "   \xC3\xBC"},  // padded by characters
        {"%5.1s", "abc", "    a"},          {"%f", "third", "third"},
        {"%d", "third", "third"},           {"%s %s", "third", "third"},
        {"%ls", "third", "third"},          {"%", "third", "third"},
        {"label", "third", "label"},
    };
    for (const auto& c : texts) {
        EXPECT_EQ(c.expected, FormatUtf8(FormatItemText(wxString::FromUTF8(c.format),
                                                        wxString::FromUTF8(c.text))))
            << c.format;
    }
}

// A format with a conversion suits one argument type or none: %c, %u and %p fit none of the three,
// and plain text fits all. Width and precision are accepted up to 99 each, even together with
// every flag.
TEST(ItemFormatTest, ConversionTypeMustMatchTheArgument) {
    const struct {
        const char* format;
        bool asDouble, asInteger, asText;
    } cases[] = {
        {"plain", true, true, true},         {"%%", true, true, true},
        {"%f", true, false, false},          {"%E", true, false, false},
        {"%G", true, false, false},          {"%i", false, true, false},
        {"%d", false, true, false},          {"%s", false, false, true},
        {"%c", false, false, false},         {"%u", false, false, false},
        {"%p", false, false, false},         {"%99.99f", true, false, false},
        {"%-+ #099.5g", true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.asDouble, IsItemFormatUsable(c.format, ItemFormatArgument::Double)) << c.format;
        EXPECT_EQ(c.asInteger, IsItemFormatUsable(c.format, ItemFormatArgument::Integer))
            << c.format;
        EXPECT_EQ(c.asText, IsItemFormatUsable(c.format, ItemFormatArgument::Text)) << c.format;
    }
}

}  // namespace
