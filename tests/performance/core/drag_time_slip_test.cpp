// The time slip page, compared whole with the page written out by hand in both unit systems
// and both colour sets under a fixed time zone; the reaction time's red below half a second;
// the dotted labels; and the export scale against the page laid out on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "performance/core/drag_time_slip.h"

namespace {

// The local time zone is UTC for the test's life.
class SlipUtcZone {
public:
    // Saves the caller's TZ before changing it. The text is copied into old_ because setenv may
    // invalidate the pointer that getenv returned, and had_ keeps a variable that was unset apart
    // from one that was set to nothing.
    SlipUtcZone() {
        const char* old = std::getenv("TZ");
        had_ = old != nullptr;
        if (had_) old_ = old;
        // The 1 overwrites a TZ that is already there. The tzset call after it makes the C library
        // take up the new zone before a page is built.
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // Puts the environment back, so tests that run later in the same process see the zone they
    // would have seen without this object.
    ~SlipUtcZone() {
        if (had_) {
            setenv("TZ", old_.c_str(), 1);
        } else {
            // A variable that was not there is removed instead of being set to an empty string,
            // since the C library does not treat those two states alike.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool had_ = false;
    std::string old_;
};

// Tuesday, 14 November 2023, 22:13:20 UTC. 0 to 60 mph and 0 to 100 km/h were never reached.
TimeSlip SlipSample(double reaction) {
    // The values differ from field to field, so a row that reads the wrong field shows up in the
    // comparison. The two fields left unset must print as 0.000 sec, which the expected rows rely
    // on.
    TimeSlip slip;
    slip.TimeSlipTime = 1700000000;
    slip.ReactionTime = reaction;
    slip.SixtyFootTime = 1.111;
    slip.ThreeThirtyFootTime = 2.222;
    slip.EighthMileTime = 4.444;
    slip.EighthMileSpeed = 55.555;
    slip.ThousandFootTime = 6.666;
    slip.QuarterMileTime = 7.777;
    slip.QuarterMileSpeed = 88.888;
    slip.TwentyMeterTime = 0.101;
    slip.OneHundredMeterTime = 0.202;
    slip.TwoHundredMeterTime = 0.404;
    slip.TwoHundredMeterSpeed = 50.505;
    slip.ThreeHundredMeterTime = 0.606;
    slip.FourHundredMeterTime = 0.707;
    slip.FourHundredMeterSpeed = 80.808;
    return slip;
}

// One row as the page must print it, byte for byte. The label comes in with its dots already
// added, and the value with its unit and any colour markup.
std::string SlipRow(const std::string& label, const std::string& value) {
    return "<tr><td align=left>" + label + "</td><td width=0 align=right>" + value + "</td></tr>";
}

// Only the background and the rows vary between the cases. The literals join without line breaks
// or blanks between them, and the built page must match that exactly. The date and time belong to
// SlipSample's stamp in UTC, and the heading to the name passed in SlipHtml, so a change in one
// place needs the other.
std::string SlipPage(const std::string& background, const std::string& rows) {
    return "<html><body bgcolor=" + background +
           "><pre>"
           "<table width=100% height=100%><tr valign=center align=center>"
           "<td valign=center align=center>"
           "<table bgcolor=#000000 cellpadding=0 width=350><tr><td>"
           "<table bgcolor=#FFFFFF width=100%><tr><td>"
           "<table bgcolor=#FFFFFF width=100%><tr><td></td><td>"
           "<tr><td><center><br><br><br><img src=\"memory:drag_strip_logo.png\"><br><br>"
           "</center></td></tr>"
           "<table bgcolor=#FFFFFF width=100% cellspacing=0 cellpadding=0>"
           "<tr><td colspan=2><center><font size=+2 color=#0000FF><b><br><br><br>"
           "Kestrel Drag Strip<br><br></b></font></center></td></tr>"
           "<tr><td colspan=2><center><font size=+1 color=#000000><b>Time Slip</b></font>"
           "</center></td></tr>"
           "<tr><td colspan=2><center>Tuesday, November 14, 2023</center></td></tr>"
           "<tr><td colspan=2><center>10:13:20 PM<br><br></center></td></tr>" +
           rows +
           "<tr><td colspan=2><center><br><br><br></center></td></tr></table>"
           "</td><td></td></tr></table></td></tr></table></td></tr></table></td></tr></table>"
           "</pre></body></html>";
}

// The values are those of SlipSample(0.612), in page order. Each label is filled to 33 characters:
// "60' Time " takes 9 and is followed by 24 dots.
const std::string kSlipEnglishRows = SlipRow("Reaction Time ...................", "0.612 sec") +
                                     SlipRow("60' Time ........................", "1.111 sec") +
                                     SlipRow("330' Time .......................", "2.222 sec") +
                                     SlipRow("0 to 60 MPH .....................", "0.000 sec") +
                                     SlipRow("1/8 Mile ET .....................", "4.444 sec") +
                                     SlipRow("1/8 Mile Speed ..................", "55.555 mph") +
                                     SlipRow("1000' Time ......................", "6.666 sec") +
                                     SlipRow("1/4 Mile ET .....................", "7.777 sec") +
                                     SlipRow("1/4 Mile Speed ..................", "88.888 mph");
// The metric page shares only the reaction time with the English one. Its other rows come from the
// slip's own metric fields and are not converted: the 200 m speed is stored as 50.505 and printed
// as 50.505 kmh.
const std::string kSlipMetricRows = SlipRow("Reaction Time ...................", "0.612 sec") +
                                    SlipRow("20m Time ........................", "0.101 sec") +
                                    SlipRow("100m Time .......................", "0.202 sec") +
                                    SlipRow("0 to 100 KMH ....................", "0.000 sec") +
                                    SlipRow("200m ET .........................", "0.404 sec") +
                                    SlipRow("200m Speed ......................", "50.505 kmh") +
                                    SlipRow("300m Time .......................", "0.606 sec") +
                                    SlipRow("400m ET .........................", "0.707 sec") +
                                    SlipRow("400m Speed ......................", "80.808 kmh");

// Builds the page and turns it into UTF-8 bytes, so it can be compared with plain strings. The
// name given here is the one SlipPage has in its heading.
std::string SlipHtml(const TimeSlip& slip, bool print, bool metric) {
    return std::string(BuildTimeSlipHtml(slip, print, metric, "Kestrel").utf8_str());
}

// The background follows the print flag alone, grey on screen and white in print, while the rows
// follow the unit system alone. The four cases cover each combination of the two.
TEST(DragTimeSlipTest, PageInBothUnitSystemsOnScreenAndInPrint) {
    const SlipUtcZone zone;
    const struct {
        bool print, metric;
        std::string background;
        // A reference is enough here because both row strings are constants at namespace scope and
        // outlive the table.
        const std::string& rows;
    } cases[] = {
        {false, false, "#808080", kSlipEnglishRows},
        {true, false, "#FFFFFF", kSlipEnglishRows},
        {false, true, "#808080", kSlipMetricRows},
        {true, true, "#FFFFFF", kSlipMetricRows},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SlipPage(c.background, c.rows), SlipHtml(SlipSample(0.612), c.print, c.metric))
            << "print " << c.print << " metric " << c.metric;
    }
}

// The limit is strict: 0.499 is red and 0.5 is not. The pages are built for print, so the red has
// to appear there too, in both unit systems.
TEST(DragTimeSlipTest, ReactionUnderHalfASecondIsRed) {
    const SlipUtcZone zone;
    const struct {
        double reaction;
        std::string shown;
    } cases[] = {
        {0.499, "<font color=#FF0000>0.499 sec</font>"},
        {0.0, "<font color=#FF0000>0.000 sec</font>"},  // a false start
        {0.5, "0.500 sec"},
        {1.25, "1.250 sec"},
    };
    for (const auto& c : cases) {
        for (bool metric : {false, true}) {
            const std::string html = SlipHtml(SlipSample(c.reaction), true, metric);
            // The whole row is searched for, not just the number. For 0.5 the cell must therefore
            // hold the bare "0.500 sec", and a value wrapped in a font tag would not match.
            EXPECT_NE(std::string::npos,
                      html.find(SlipRow("Reaction Time ...................", c.shown)))
                << c.reaction << " metric " << metric;
        }
    }
}

TEST(DragTimeSlipTest, EveryLabelIsDottedToThirtyThreeCharacters) {
    for (bool metric : {false, true}) {
        const std::string html = SlipHtml(SlipSample(1.0), false, metric);
        const std::string open = "<td align=left>";
        std::vector<std::string> labels;
        // Cuts out the text between each label cell's opening tag and the next closing one. Moving
        // the position past the tag first makes the next search go on instead of finding the same
        // cell again. The value cells are skipped because they are aligned right.
        for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
            at += open.size();
            labels.push_back(html.substr(at, html.find("</td>", at) - at));
        }
        // Without this count the loop below would pass on a page where no label was found.
        ASSERT_EQ(9u, labels.size()) << "metric " << metric;
        for (const std::string& label : labels) {
            EXPECT_EQ(33u, label.size()) << label;
            // The name, a blank, then dots to the end.
            const size_t name = label.find_last_not_of('.');
            // Finds the last character that is not a dot, which has to be the blank. For "1000'
            // Time " that is index 10, leaving 22 dots; the last check asks for at least three.
            ASSERT_NE(std::string::npos, name) << label;
            EXPECT_EQ(' ', label[name]) << label;
            EXPECT_LT(name + 3, label.size()) << label;
        }
    }
}

// The scale is the smaller of the width and height ratios, so the page fits both ways: 800/400 is
// 2 and 600/500 is 1.2, giving 1.2. A page size of zero in either direction gives 1.0, never a
// division by zero.
TEST(DragTimeSlipTest, ExportScaleAgainstThePageOnScreen) {
    const struct {
        int width, height, pageWidth, pageHeight;
        double scale;
    } cases[] = {
        {400, 500, 400, 500, 1.0},                              // the page's own size
        {800, 1000, 400, 500, 2.0}, {800, 600, 400, 500, 1.2},  // the smaller ratio
        {800, 600, 0, 0, 1.0},                                  // never laid out
        {800, 600, 400, 0, 1.0},    {800, 600, 0, 500, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.scale, TimeSlipExportScale(c.width, c.height, c.pageWidth, c.pageHeight))
            << c.width << "x" << c.height << " over " << c.pageWidth << "x" << c.pageHeight;
    }
}

}  // namespace
