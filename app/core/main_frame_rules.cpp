/*
 * Turns values passed in into the titles, slider numbers, page sizes, report HTML and language ids
 * of the main frame, keeping no state beyond one constant language table. Report text is escaped
 * where it enters a page: the header table takes the vehicle text from its builder and escapes it
 * there, while the body of a titled page goes in as ready markup, such as the picture line.
 * Printout page sizes pass a paper fallback before the common formula.
 */
#include "app/core/main_frame_rules.h"

#include <wx/translation.h>

#include "settings/core/edition_profile.h"

wxString BuildFrameTitleText(const FrameTitleState& state) {
    wxString text =
        state.ConfigurationUntitled ? wxString(_("New Configuration")) : state.ConfigurationPath;
    if (state.ConfigurationModified) text += "*";
    text += " - [";
    text += state.LogUntitled ? wxString(_("New Log File")) : state.LogName;
    if (state.LogModified) text += "*";
    text += _("]");
    return text;
}

wxString BuildFrameWindowTitle(const wxString& applicationTitle, const wxString& text) {
    return wxString::Format("%s - ", applicationTitle) + text;
}

FrameSliderState ComputeFrameSlider(uint32_t frameCount, uint32_t currentFrame) {
    FrameSliderState slider;
    // An empty log must skip the subtraction: 0 - 1 wraps to 4294967295 in uint32_t. Maximum then
    // keeps its default of 0.
    if (frameCount > 0) {
        slider.Maximum = static_cast<int>(frameCount - 1);
        slider.RightLabel = wxString::Format("%u ", frameCount - 1);
    } else {
        slider.RightLabel = "0 ";
    }
    slider.Position = static_cast<int>(currentFrame);
    // Integer division makes a page one fifteenth of the log: 150 frames give 10, and fewer than
    // 15 give 0.
    slider.PageSize = static_cast<int>(frameCount / 15);
    return slider;
}

PrintablePageSize ComputePrintablePageSize(int paperWidthMm, int paperHeightMm, int leftMm,
                                           int rightMm, int topMm, int bottomMm) {
    PrintablePageSize size;
    // Paper of 210 by 297 mm with margins of 10 mm on each side gives 190 * 3.54 = 672.6, cut to
    // 672, and (297 - 40) * 3 = 771.
    size.Width = static_cast<int>((paperWidthMm - leftMm - rightMm) * 3.54);
    size.Height = (paperHeightMm - 2 * (topMm + bottomMm)) * 3;
    return size;
}

PrintablePageSize ComputeReportPageSize(int paperWidthMm, int paperHeightMm, int leftMm,
                                        int rightMm, int topMm, int bottomMm) {
    // One missing side replaces both, so a known side is never paired with an A4 one. The margins
    // stay as given.
    if (paperWidthMm <= 0 || paperHeightMm <= 0) {
        paperWidthMm = 210;
        paperHeightMm = 297;
    }
    return ComputePrintablePageSize(paperWidthMm, paperHeightMm, leftMm, rightMm, topMm, bottomMm);
}

wxString BuildReportVehicleText(const ReportVehicle& vehicle) {
    wxString text;
    auto add = [&text](const wxString& part) {
        if (!text.empty()) text += " ";
        text += part;
    };
    for (const wxString* part : {&vehicle.Year, &vehicle.Make, &vehicle.Model, &vehicle.Type})
        add(*part);
    if (!vehicle.Registration.empty())
        add(wxString(_("(")) + vehicle.Registration + wxString(_(")")));
    return text;
}

wxString EscapeHtmlText(const wxString& text) {
    wxString out;
    out.reserve(text.length());
    // One pass looks at each input character once, so the "&" of an entity just written is not
    // escaped again: "a<b" becomes "a&lt;b".
    for (wxUniChar c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

wxString BuildTitledReportHtml(const wxString& tabTitle, const wxString& body) {
    wxString heading = EscapeHtmlText(tabTitle);
    // "R & D" is "R &amp; D" by now and becomes "R&nbsp;&amp;&nbsp;D"; the other order would
    // escape the "&" of each "&nbsp;".
    heading.Replace(" ", "&nbsp;");
    return "<html> <head> <title></title> </head> <body>  <h3><u>" + heading +
           "</u></h3><br>  <br>  <font face=Verdana>" + body + "  </font> </body></html>";
}

// The name goes in unescaped, so it must hold no quote or markup; the names built by
// ReportPictureName hold none.
wxString ReportPictureHtml(const wxString& pictureName) {
    return wxString::Format("  <img src=\"memory:%s\"><br>", pictureName);
}

wxString ReportPrintoutTitle(const wxString& productName, const wxString& tabTitle) {
    return wxString::Format(_("%s - %s"), productName, tabTitle);
}

// The casts give each argument the exact type that %llu and %llx ask for, whatever uint64_t and
// uintptr_t are on the platform. Values 5, 16 and 42 give "5-0x10-0x2a.bmp".
wxString ReportPictureName(uint64_t stamp, uintptr_t printout, uintptr_t owner) {
    return wxString::Format("%llu-0x%llx-0x%llx.bmp", static_cast<unsigned long long>(stamp),
                            static_cast<unsigned long long>(printout),
                            static_cast<unsigned long long>(owner));
}

wxString BuildReportHeaderHtml(const ReportVehicle& vehicle) {
    const wxString leftCell = "     <td width=\"15%\" valign=middle align=left>";
    const wxString rightCell = "     <td width=\"85%\" valign=middle align=left>";
    wxString html;
    html << "<table border=1 width=\"100%\"></table>"
         << "<font face=Verdana size=2>"
         << "<table border=0 cellspacing=0 cellpadding=4 width=\"100%\">"
         << " <tr>"
         << "  <td width=\"80%\" valign=middle align=left>"
         << "   <table border=0 cellspacing=0 cellpadding=0 width=\"100%\">"
         << "    <tr>" << leftCell << "      <b>Name:</b>"
         << "     </td>" << rightCell << EscapeHtmlText(vehicle.OwnerName) << "     </td>"
         << "    </tr>"
         << "    <tr>" << leftCell << "      <b>Vehicle:</b>"
         << "     </td>" << rightCell << EscapeHtmlText(BuildReportVehicleText(vehicle))
         << "     </td>"
         << "    </tr>"
         << "   </table>"
         << "  </td>"
         << "  <td width=\"20%\" valign=middle align=right>"
         << "   <img src=\"memory:hollin_icon.png\">"
         << "  </td>"
         << " </tr>"
         << "</table>"
         << "</font>"
         << "<table border=1 width=\"100%\"></table>";
    return html;
}

// The "Generated by" line carries its line break inside the translated text, so a translation must
// keep both %s and the markup. Time and date follow the current locale through %X and %x.
wxString BuildReportFooterHtml(const wxDateTime& now) {
    wxString html;
    html << "<table border=1 width=\"100%\"></table>"
         << "<font face=Verdana size=2>"
         << "<table border=0 cellspacing=0 cellpadding=0 width=\"100%\">"
         << " <tr>"
         << "  <td width=\"40%\" valign=top align=left>"
         << wxString::Format(_("   Generated by %s %s.<br>"), GetEditionProductName(),
                             GetEditionVersionString())
         << wxString::Format("   <font color=#0000FF>%s</font>", GetEditionWebAddress())
         << "  </td>"
         << "  <td width=\"20%\" valign=top align=center>"
         << "   -@PAGENUM@-"
         << "  </td>"
         << "  <td width=\"40%\" valign=top align=right>" << _("   Created: ") << now.Format("%X")
         << " " << now.Format("%x") << "  </td>"
         << " </tr>"
         << "</table>"
         << "</font>";
    return html;
}

wxString BuildReportFooterHtml() { return BuildReportFooterHtml(wxDateTime::Now()); }

namespace {

struct LanguageRow {
    const char* Code;
    wxLanguage Language;
    int MenuId;
};

// The first row is also the answer for unknown codes, so English must stay first.
const LanguageRow kLanguages[] = {
    {"EN", wxLANGUAGE_ENGLISH, 10081}, {"DE", wxLANGUAGE_GERMAN, 10082},
    {"RU", wxLANGUAGE_RUSSIAN, 10167}, {"PT", wxLANGUAGE_PORTUGUESE, 10168},
    {"NL", wxLANGUAGE_DUTCH, 10169},   {"PL", wxLANGUAGE_POLISH, 10000},
    {"IT", wxLANGUAGE_ITALIAN, 10006}, {"ES", wxLANGUAGE_SPANISH, 10393},
    {"EL", wxLANGUAGE_GREEK, 10394},   {"SV", wxLANGUAGE_SWEDISH, 10008},
};

// The reference points into the constant table and so stays valid after the return. A lower-case
// "de" matches no row and gets English.
const LanguageRow& FindLanguage(const wxString& code) {
    for (const LanguageRow& row : kLanguages)
        if (code == row.Code) return row;
    return kLanguages[0];
}

}  // namespace

wxLanguage LanguageIdFromCode(const wxString& code) { return FindLanguage(code).Language; }

int LanguageMenuIdFromCode(const wxString& code) { return FindLanguage(code).MenuId; }
