// The search popup's matching, its HTML rows and its placement beside the box.
#include "session/core/search_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The rows are compared as whole strings, so these pieces must match the builder's markup byte for
// byte. Their colours are the ones a default-constructed SearchRowColours gives; changing those
// defaults means changing these texts.
const char kRow[] = "<table border=0 cellspacing=0 cellpadding=0><td nowrap>";
const char kRowEnd[] = "</td></table>";
const char kGreen[] = "<font size=+1 color=#8d9e4c>";
const char kWhiteBig[] = "<font size=+1 color=#ffffff>";
const char kWhite[] = "<font color=#ffffff>";

std::string Row(const std::string& body) { return kRow + ("<b>" + body + "</b>") + kRowEnd; }

// The category is passed in rather than taken from MatchSearchCandidate, so a matching error
// cannot show up here as a row error.
std::string Build(const char* candidate, const char* text, int category,
                  bool caseSensitive = false) {
    return BuildSearchRow(wxString::FromUTF8(candidate), wxString::FromUTF8(text), category,
                          caseSensitive, SearchRowColours())
        .utf8_string();
}

// The expected numbers read as 0 for no match, 1 for the whole text, 2 for one unbroken occurrence
// and 3 for the words in order. The lowest nonzero number that applies wins: three spaces give 1
// against three spaces, 2 against "A   B", which contains that run, and 3 against single-spaced
// text, where no word is left that could fail. "spe eed" gives 0 because only "ed" remains of
// "Speed" after "spe".
TEST(SearchRowsTest, MatchCategories) {
    const struct {
        const char* candidate;
        const char* text;
        bool caseSensitive;
        int category;
    } cases[] = {
        {"SAE.RPM: Engine RPM", "rpm", false, 2},
        {"SAE.VSS: Vehicle Speed", "rpm", false, 0},
        {"SAE.RPM: Engine RPM", "sae.rpm: ENGINE rpm", false, 1},
        {"SAE.RPM: Engine RPM", "SAE.RPM: Engine RPM", true, 1},
        {"Engine RPM Speed", "engine speed", false, 3},
        {"Speed of Engine", "engine speed", false, 0},
        {"Engine RPM Speed", " engine\tspeed\r\n", false, 3},
        // A word is looked for after the previous word's occurrence, never inside it.
        {"Speed", "spe eed", false, 0},
        {"SAE.RPM: Engine RPM", "   ", false, 3},
        {"A   B", "   ", false, 2},
        {"   ", "   ", false, 1},
        {"SAE.RPM: Engine RPM", "rpm", true, 0},
        {"SAE.RPM: Engine rpm", "rpm", true, 2},
        {"SAE.RPM: Engine RPM", "engine speed", false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.category, MatchSearchCandidate(wxString::FromUTF8(c.candidate),
                                                   wxString::FromUTF8(c.text), c.caseSensitive))
            << '"' << c.candidate << "\" for \"" << c.text << '"';
    }
}

// Highlighted parts keep the candidate's own letter case. For "rpm rpm" the second search resumes
// behind the first hit, so the RPM of the id and the one of the title both turn white.
TEST(SearchRowsTest, RowsOfEachCategory) {
    const struct {
        const char* candidate;
        const char* text;
        int category;
        bool caseSensitive;
        std::string row;
    } cases[] = {
        {"SAE.RPM: Engine RPM", "sae.rpm: engine rpm", 1, false,
         Row(std::string(kWhiteBig) + "SAE.RPM: Engine RPM</font>")},
        // The first occurrence after case folding is the one in the id.
        {"SAE.RPM: Engine RPM", "rpm", 2, false,
         Row(std::string(kGreen) + "SAE." + kWhite + "RPM</font>: Engine RPM</font>")},
        {"SAE.RPM: Engine rpm", "rpm", 2, true,
         Row(std::string(kGreen) + "SAE.RPM: Engine " + kWhite + "rpm</font></font>")},
        {"Engine RPM Speed", "engine speed", 3, false,
         Row(std::string(kGreen) + kWhite + "Engine</font> RPM " + kWhite + "Speed</font></font>")},
        {"SAE.RPM: Engine RPM", "rpm rpm", 3, false,
         Row(std::string(kGreen) + "SAE." + kWhite + "RPM</font>: Engine " + kWhite +
             "RPM</font></font>")},
        {"SAE.RPM: Engine RPM", "  ", 3, false,
         Row(std::string(kGreen) + "SAE.RPM: Engine RPM</font>")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.row, Build(c.candidate, c.text, c.category, c.caseSensitive))
            << c.candidate << " / " << c.text;
    }
}

// Matches have to be located in the raw text and the pieces escaped afterwards. In "X.A: <b>&c"
// the match starts at offset 8, but at 14 once escaped, and "&c" does not occur in "&amp;c" at
// all.
TEST(SearchRowsTest, MarkupInTextsIsShownLiterallyAndTheMatchStaysOnItsCharacters) {
    const struct {
        const char* candidate;
        const char* text;
        int category;
        std::string row;
    } cases[] = {
        {"X.A: <b>&c", "&c", 2,
         Row(std::string(kGreen) + "X.A: &lt;b&gt;" + kWhite + "&amp;c</font></font>")},
        {"X.A: a<b & c>d", "b & c", 2,
         Row(std::string(kGreen) + "X.A: a&lt;" + kWhite + "b &amp; c</font>&gt;d</font>")},
        {"X.A: a<b & c>d", "< d", 3,
         Row(std::string(kGreen) + "X.A: a" + kWhite + "&lt;</font>b &amp; c&gt;" + kWhite +
             "d</font></font>")},
        {"<&>", "<&>", 1, Row(std::string(kWhiteBig) + "&lt;&amp;&gt;</font>")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.row, Build(c.candidate, c.text, c.category)) << c.candidate;
    }
}

TEST(SearchRowsTest, NoMatchRowIsGreyAndEscaped) {
    SearchRowColours colours;
    EXPECT_EQ("<b><i><center><font color=#606060>(no PID found)</font></center></i></b>",
              BuildSearchNoMatchRow("(no PID found)", colours).utf8_string());
    // 10, 171, 255 become 0a, ab, ff: two lower-case hex digits per channel, with the leading zero
    // kept.
    colours.noMatch = {10, 171, 255};
    EXPECT_EQ("<b><i><center><font color=#0aabff>&lt;none&gt; &amp;</font></center></i></b>",
              BuildSearchNoMatchRow("<none> &", colours).utf8_string());
}

// The minimum of 10 depends on the summed height, not on the row count, as {0, 0} shows.
// Twenty-five rows of 20 would make 500, but the sum stops at twenty rows.
TEST(SearchRowsTest, ListHeightCountsTwentyRowsAndIsTenWhenEmpty) {
    EXPECT_EQ(10, SearchPopupListHeight({}));
    EXPECT_EQ(10, SearchPopupListHeight({0, 0}));
    EXPECT_EQ(37, SearchPopupListHeight({20, 17}));
    EXPECT_EQ(400, SearchPopupListHeight(std::vector<int>(25, 20)));
}

// Above is preferred: the 400 list goes to 500 - 400 = 100 although 471 is free below. A box at
// 300 leaves 1001 - 330 = 671 below, and a list of exactly 671 still fits. When neither side fits,
// the larger one is used and the height cut to it: 671 beats 300, while 600 above beats 1001 - 630
// = 371.
TEST(SearchRowsTest, PlacementAboveBelowClippedOrFromTheTop) {
    const SearchPopupRect box{100, 500, 240, 30};  // below it: 1001 - 530 = 471 on a 1000 screen
    const struct {
        const char* place;
        SearchPopupRect box;
        int list;
        int screen;
        SearchPopupRect popup;
    } cases[] = {
        {"fits above", box, 400, 1000, {100, 100, 240, 400}},
        {"too tall above, fits below", {100, 300, 240, 30}, 320, 1000, {100, 330, 240, 320}},
        {"as tall as the room below", {100, 300, 240, 30}, 671, 1000, {100, 330, 240, 671}},
        {"near the top opens below", {100, 20, 240, 30}, 200, 1000, {100, 50, 240, 200}},
        {"fits nowhere, more room below", {5, 300, 80, 30}, 900, 1000, {5, 330, 80, 671}},
        {"fits nowhere, more room above", {5, 600, 80, 30}, 900, 1000, {5, 0, 80, 600}},
        {"empty list", box, SearchPopupListHeight({}), 1000, {100, 490, 240, 10}},
    };
    for (const auto& c : cases) {
        SearchPopupRect got = PlaceSearchPopup(c.box, c.list, c.screen);
        EXPECT_EQ(c.popup.x, got.x) << c.place;
        EXPECT_EQ(c.popup.y, got.y) << c.place;
        EXPECT_EQ(c.popup.width, got.width) << c.place;
        EXPECT_EQ(c.popup.height, got.height) << c.place;
    }
}

}  // namespace
