/*
 * Builds the time slip page by appending HTML to one string from top to bottom, and computes the
 * scale for exporting it. Nested tables form the card, and the result rows come from one of two
 * tables, English or metric, that name the label, the slip member and the format of each row.
 * Since the markup is written in pieces, tables opened at the start are closed only at the end,
 * and both ends must be changed together.
 */
#include "performance/core/drag_time_slip.h"

#include <algorithm>

#include <wx/datetime.h>
#include <wx/intl.h>

namespace {

// One result row: the label (dotted to the width of the slip) and the value.
void AppendTimeSlipRow(wxString& html, const wxString& label, const wxString& value) {
    // Label and value are inserted as markup, which the red reaction time relies on to bring its
    // own font tag.
    html << "<tr>"
         << "<td align=left>" << label << "</td>"
         << "<td width=0 align=right>" << value << "</td>"
         << "</tr>";
}

// The format is looked up in the translation catalogue at the time of the call, so the unit text
// follows the current language.
wxString TimeSlipSeconds(double seconds) {
    return wxString::Format(wxGetTranslation("%.3f sec"), seconds);
}

// Label and format hold untranslated text: wxTRANSLATE merely marks a string for extraction, and
// wxGetTranslation looks it up when the row is built. The tables can therefore be static data and
// still follow the language in use.
struct TimeSlipRowDef {
    const char* label;
    double TimeSlip::*field;
    const char* format;
};

// clang-format off
const TimeSlipRowDef kTimeSlipEnglishRows[] = {
    {wxTRANSLATE("60' Time ........................"), &TimeSlip::SixtyFootTime, wxTRANSLATE("%.3f sec")},
    {wxTRANSLATE("330' Time ......................."), &TimeSlip::ThreeThirtyFootTime, wxTRANSLATE("%.3f sec")},
    {wxTRANSLATE("0 to 60 MPH ....................."), &TimeSlip::ZeroToSixtyTime, wxTRANSLATE("%.3f sec")},
    {wxTRANSLATE("1/8 Mile ET ....................."), &TimeSlip::EighthMileTime, wxTRANSLATE("%.3f sec")},
    {wxTRANSLATE("1/8 Mile Speed .................."), &TimeSlip::EighthMileSpeed, wxTRANSLATE("%.3f mph")},
    {wxTRANSLATE("1000' Time ......................"), &TimeSlip::ThousandFootTime, wxTRANSLATE("%.3f sec")},
    {wxTRANSLATE("1/4 Mile ET ....................."), &TimeSlip::QuarterMileTime, wxTRANSLATE("%.3f sec")},
    {wxTRANSLATE("1/4 Mile Speed .................."), &TimeSlip::QuarterMileSpeed, wxTRANSLATE("%.3f mph")},
};
// Must have as many rows as the English table, eight at present. The loop picks one of the two
// arrays with a conditional expression; arrays of different lengths would decay to pointers there,
// and the range-based for would no longer compile.
const TimeSlipRowDef kTimeSlipMetricRows[] = {
    {wxTRANSLATE("20m Time ........................"), &TimeSlip::TwentyMeterTime, wxTRANSLATE("%.3f sec")},
    {wxTRANSLATE("100m Time ......................."), &TimeSlip::OneHundredMeterTime, wxTRANSLATE("%.3f sec")},
    {wxTRANSLATE("0 to 100 KMH ...................."), &TimeSlip::ZeroToOneHundredTime, wxTRANSLATE("%.3f sec")},
    {wxTRANSLATE("200m ET ........................."), &TimeSlip::TwoHundredMeterTime, wxTRANSLATE("%.3f sec")},
    {wxTRANSLATE("200m Speed ......................"), &TimeSlip::TwoHundredMeterSpeed, wxTRANSLATE("%.3f kmh")},
    {wxTRANSLATE("300m Time ......................."), &TimeSlip::ThreeHundredMeterTime, wxTRANSLATE("%.3f sec")},
    {wxTRANSLATE("400m ET ........................."), &TimeSlip::FourHundredMeterTime, wxTRANSLATE("%.3f sec")},
    {wxTRANSLATE("400m Speed ......................"), &TimeSlip::FourHundredMeterSpeed, wxTRANSLATE("%.3f kmh")},
};
// clang-format on

// A centred row across both columns.
void AppendTimeSlipWideRow(wxString& html, const wxString& content) {
    // The span of 2 matches the label and value cells of a result row, so titles and dates centre
    // over the full card.
    html << "<tr>"
         << "<td colspan=2>" << content << "</td>"
         << "</tr>";
}

}  // namespace

wxString BuildTimeSlipHtml(const TimeSlip& slip, bool printColours, bool metric,
                           const wxString& productName) {
    // The stamp counts seconds since 1970 in UTC, and Format converts it to local time by default.
    // A slip never stamped holds 0 and so shows a date at the start of 1970, or the evening before
    // in zones west of UTC.
    const wxDateTime when(static_cast<time_t>(slip.TimeSlipTime));
    const wxString threeBreaks = "<br><br><br>";
    const wxString twoBreaks = "<br><br>";

    wxString html;
    html << "<html>" << (printColours ? "<body bgcolor=#FFFFFF>" : "<body bgcolor=#808080>")
         << "<pre>";
    // This outer table takes the whole page and centres the card in it.
    html << "<table width=100% height=100%>"
         << "<tr valign=center align=center>"
         << "<td valign=center align=center>";
    // The frame is no border attribute: a black table 350 wide holds white ones, and the black
    // shows around their edges.
    html << "<table bgcolor=#000000 cellpadding=0 width=350>"
         << "<tr>"
         << "<td>"
         << "<table bgcolor=#FFFFFF width=100%>"
         << "<tr>"
         << "<td>"
         << "<table bgcolor=#FFFFFF width=100%>"
         << "<tr>"
         << "<td>"
         << "</td>"
         << "<td>";
    // The memory: prefix makes wxWidgets read the logo from its in-memory file system, so an image
    // must be registered under this name before the page is rendered.
    html << "<tr>"
         << "<td>"
         << "<center>" << threeBreaks << "<img src=\"memory:drag_strip_logo.png\">" << twoBreaks
         << "</center>"
         << "</td>"
         << "</tr>";
    // The title, date and result rows below go into this table, which is closed after the last
    // row.
    html << "<table bgcolor=#FFFFFF width=100% cellspacing=0 cellpadding=0>";
    AppendTimeSlipWideRow(html, "<center><font size=+2 color=#0000FF><b>" + threeBreaks +
                                    wxString::Format(_("%s Drag Strip"), productName) + twoBreaks +
                                    "</b></font></center>");
    AppendTimeSlipWideRow(html, "<center><font size=+1 color=#000000><b>" + _("Time Slip") +
                                    "</b></font></center>");
    AppendTimeSlipWideRow(html, "<center>" + when.Format("%A, %B %d, %Y") + "</center>");
    AppendTimeSlipWideRow(html, "<center>" + when.Format("%I:%M:%S %p") + twoBreaks + "</center>");

    // A reaction under half a second (a false start among them) shows in red.
    AppendTimeSlipRow(html, _("Reaction Time ..................."),
                      slip.ReactionTime >= 0.5
                          ? TimeSlipSeconds(slip.ReactionTime)
                          : wxString::Format(_("<font color=#FF0000>%.3f sec</font>"),
                                             slip.ReactionTime));
    // Each row reads its value through the member pointer, so a result appears on the slip by its
    // table row alone. A threshold the run never reached prints as 0.000.
    for (const TimeSlipRowDef& row : metric ? kTimeSlipMetricRows : kTimeSlipEnglishRows) {
        AppendTimeSlipRow(html, wxGetTranslation(row.label),
                          wxString::Format(wxGetTranslation(row.format), slip.*row.field));
    }

    AppendTimeSlipWideRow(html, "<center>" + threeBreaks + "</center>");
    html << "</table>";
    // Closes the four tables still open, from the inside out, then the page.
    html << "</td>"
         << "<td>"
         << "</td>"
         << "</tr>"
         << "</table>"
         << "</td>"
         << "</tr>"
         << "</table>"
         << "</td>"
         << "</tr>"
         << "</table>"
         << "</td>"
         << "</tr>"
         << "</table>"
         << "</pre>"
         << "</body>"
         << "</html>";
    return html;
}

// For an image of 700 x 1200 and a page of 350 x 400 the ratios are 2 and 3. The result is 2: the
// width is filled and the height has room left, while 3 would cut the page off at the side.
double TimeSlipExportScale(int width, int height, int pageWidth, int pageHeight) {
    if (pageWidth <= 0 || pageHeight <= 0) return 1.0;
    // The casts keep the fraction; integer division would turn 500 / 350 into 1.
    return std::min(static_cast<double>(width) / pageWidth,
                    static_cast<double>(height) / pageHeight);
}
