// The built-in font table and the installed-font look-up against the tests' own fontconfig
// configuration (tests/graphics/CMakeLists.txt): the four DejaVu Sans styles and DejaVu Sans
// Mono in its plain style only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/fonts.h"
#include "resources/core/builtin_fonts.h"

namespace {

// Every test of this program sees only the test fonts; fontconfig reads the variable when it
// first loads its configuration, so it is set before any test runs.
const bool kTestFontsSelected = setenv("FONTCONFIG_FILE", ORV_TEST_FONTCONFIG_FILE, 1) == 0;

TEST(BuiltinFontsTest, ListsTheThreeNamesInOrderReplacingTheContent) {
    ASSERT_TRUE(kTestFontsSelected);
    // The list starts with one entry so that a look-up that appended would give a count of 4 and
    // fail below.
    StringArray names;
    names.Add("left over");
    ListBuiltinFonts(names);
    ASSERT_EQ(3u, names.Count());
    EXPECT_STREQ("LCD", names.Item(0)->c_str());
    EXPECT_STREQ("LCD (Alternate)", names.Item(1)->c_str());
    EXPECT_STREQ("Default Internal", names.Item(2)->c_str());
}

// Runs over every file number from 0 up to kBuiltinFontFileCount, then tries the first number on
// either side of that range.
TEST(BuiltinFontsTest, EveryFileIsATrueTypeFontAndNumbersOutsideHaveNone) {
    for (int file = 0; file < kBuiltinFontFileCount; ++file) {
        BuiltinFontData data = GetBuiltinFontFile(file);
        ASSERT_NE(nullptr, data.bytes) << file;
        // The table directory at the start of an sfnt file takes 12 bytes, so a real font must be
        // longer. Being an ASSERT, it also stops the test before the four bytes below are read
        // from data that is too short.
        ASSERT_GT(data.size, 12u) << file;
        // sfnt version 1.0 of a TrueType outline font
        EXPECT_EQ(0, data.bytes[0]) << file;
        EXPECT_EQ(1, data.bytes[1]) << file;
        EXPECT_EQ(0, data.bytes[2]) << file;
        EXPECT_EQ(0, data.bytes[3]) << file;
    }
    // The two numbers just outside the range, -1 and the count itself, must give an empty result
    // rather than read beside the table.
    EXPECT_EQ(nullptr, GetBuiltinFontFile(-1).bytes);
    EXPECT_EQ(0u, GetBuiltinFontFile(kBuiltinFontFileCount).size);
}

// Names match whatever their case. A style with a file of its own returns that file, and only what
// the file lacks is left in the flags: bold italic "lcd (alternate)" takes the bold file and asks
// for a synthesised slant, while "Lcd" has a single file and asks for both.
TEST(BuiltinFontsTest, NamesPickTheirFileAndSynthesisFlags) {
    struct Case {
        const char* name;
        bool bold;
        bool italic;
        int file;
        int flags;
    };
    const Case cases[] = {
        {"LCD", false, false, kFontFileLcd, 0},
        {"lcd", true, false, kFontFileLcd, kFontSynthesizeBold},
        {"Lcd", true, true, kFontFileLcd, kFontSynthesizeBold | kFontSynthesizeItalic},
        {"LCD (Alternate)", false, false, kFontFileLcdAlternate, 0},
        {"LCD (Alternate)", true, false, kFontFileLcdAlternateBold, 0},
        {"lcd (alternate)", true, true, kFontFileLcdAlternateBold, kFontSynthesizeItalic},
        {"Default Internal", false, true, kFontFileDefault, kFontSynthesizeItalic},
        {"DEFAULT INTERNAL", true, false, kFontFileDefaultBold, 0},
        {"default internal", true, true, kFontFileDefaultBold, kFontSynthesizeItalic},
    };
    for (const Case& c : cases) {
        DataBuffer buffer;
        // Starts at a value no case expects, so an expected 0 passes only if the call really wrote
        // it.
        int flags = -1;
        ASSERT_TRUE(FindBuiltinFont(c.name, c.bold, c.italic, &buffer, &flags)) << c.name;
        BuiltinFontData expected = GetBuiltinFontFile(c.file);
        // Compares addresses, not contents: the buffer has to point at the built-in bytes
        // themselves, which is also why IsAttached is expected below. A copy would fail here even
        // with equal bytes.
        EXPECT_EQ(expected.bytes, buffer.Data()) << c.name << " bold " << c.bold;
        EXPECT_EQ(expected.size, buffer.Size()) << c.name;
        EXPECT_TRUE(buffer.IsAttached()) << c.name;
        EXPECT_EQ(c.flags, flags) << c.name << " bold " << c.bold << " italic " << c.italic;
    }
}

TEST(BuiltinFontsTest, OtherNamesAreNotBuiltIn) {
    // Near misses of the real names: a trailing blank, a style added to the name and only the
    // first word of one. The whole name has to match.
    for (const char* name : {"Arial", "LCD ", "LCD (Alternate) Bold", "Default", ""}) {
        DataBuffer buffer;
        // An arbitrary marker. A failed look-up must leave the flags and the buffer as they were,
        // so the 7 has to survive.
        int flags = 7;
        EXPECT_FALSE(FindBuiltinFont(name, true, true, &buffer, &flags)) << name;
        EXPECT_EQ(nullptr, buffer.Data()) << name;
        EXPECT_EQ(7, flags) << name;
    }
}

TEST(SystemFontFileTest, FindsTheStyledFileOrTheOneToSynthesiseFrom) {
    struct Case {
        const char* name;
        bool bold;
        bool italic;
        const char* file;
        int flags;
    };
    // Expected for bold italic Mono: with only the plain file installed, both styles have to be
    // synthesised.
    const int both = kFontSynthesizeBold | kFontSynthesizeItalic;
    // DejaVu Sans has a file for each style, so its flags stay 0. Each Mono request ends at the
    // plain file, and the flags name exactly the styles that were asked for.
    const Case cases[] = {
        {"dejavu sans", true, true, "DejaVuSans-BoldOblique.ttf", 0},
        {"DejaVu Sans", true, false, "DejaVuSans-Bold.ttf", 0},
        {"DEJAVU SANS", false, true, "DejaVuSans-Oblique.ttf", 0},
        {"DejaVu Sans", false, false, "DejaVuSans.ttf", 0},
        {"dejavu sans mono", true, true, "DejaVuSansMono.ttf", both},
        {"DejaVu Sans Mono", true, false, "DejaVuSansMono.ttf", kFontSynthesizeBold},
        {"DejaVu Sans Mono", false, true, "DejaVuSansMono.ttf", kFontSynthesizeItalic},
        {"DejaVu Sans Mono", false, false, "DejaVuSansMono.ttf", 0},
    };
    for (const Case& c : cases) {
        BaseString path;
        // Both numbers start at -1 so that the expected 0 must come from the look-up.
        int index = -1;
        int flags = -1;
        ASSERT_TRUE(FindSystemFontFile(c.name, c.bold, c.italic, &path, &index, &flags)) << c.name;
        // The left side is a std::string, so this compares the text of the full path and not two
        // pointers.
        EXPECT_EQ(std::string(ORV_TEST_FONT_DIR) + "/" + c.file, path.c_str())
            << c.name << " bold " << c.bold << " italic " << c.italic;
        EXPECT_EQ(0, index) << c.name;
        EXPECT_EQ(c.flags, flags) << c.name << " bold " << c.bold << " italic " << c.italic;
    }
}

TEST(SystemFontFileTest, SubstitutesDoNotCount) {
    // Fontconfig answers every request with some installed face; none of these is installed.
    for (const char* name : {"Arial", "DejaVu", "DejaVu Sans Condensed", "Sans", ""}) {
        // The style counts through the four combinations: bit 0 is bold and bit 1 is italic, so 0
        // is plain, 1 bold, 2 italic and 3 both.
        for (int style = 0; style < 4; ++style) {
            BaseString path;
            int index = 0;
            int flags = 0;
            EXPECT_FALSE(FindSystemFontFile(name, style & 1, style & 2, &path, &index, &flags))
                << name << " style " << style << ": " << path.c_str();
        }
    }
}

}  // namespace
