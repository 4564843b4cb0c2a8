// The main frame's plain rules, kept apart from its windows so that they run without a
// display: the window title, the full-screen toolbar's frame slider, the printable page size,
// the report header and footer of printed tabs, the page of picture reports, and the language
// table of the application.
#ifndef ORV_APP_CORE_MAIN_FRAME_RULES_H
#define ORV_APP_CORE_MAIN_FRAME_RULES_H

#include <cstdint>

#include <wx/datetime.h>
#include <wx/intl.h>
#include <wx/string.h>

// What the title is built from: the configuration's and the log file's names and states.
struct FrameTitleState {
    bool ConfigurationUntitled = true;
    wxString ConfigurationPath;
    bool ConfigurationModified = false;
    bool LogUntitled = true;
    wxString LogName;
    bool LogModified = false;
};

// "<configuration>[*] - [<log>[*]]" with the translated "New Configuration" and
// "New Log File" for untitled files.
wxString BuildFrameTitleText(const FrameTitleState& state);
// The window's title: the application title, " - ", then the text.
wxString BuildFrameWindowTitle(const wxString& applicationTitle, const wxString& text);

// The frame slider for a log of frameCount frames positioned at currentFrame.
struct FrameSliderState {
    int Minimum = 0;
    int Maximum = 0;
    int Position = 0;
    int LineSize = 1;
    int PageSize = 0;
    wxString RightLabel;  // "%u " of the last index, "0 " for an empty log
};
FrameSliderState ComputeFrameSlider(uint32_t frameCount, uint32_t currentFrame);

// The printable area of a page in report units from its paper size and margins in mm. The
// height subtracts the top and bottom margins twice and scales by 3, the width by 3.54; both
// are truncated.
struct PrintablePageSize {
    int Width = 0;
    int Height = 0;
};
PrintablePageSize ComputePrintablePageSize(int paperWidthMm, int paperHeightMm, int leftMm,
                                           int rightMm, int topMm, int bottomMm);
// The same for the page set-up of a printout: a paper it does not know yet (a side of zero,
// before the printer was asked) is taken as A4.
PrintablePageSize ComputeReportPageSize(int paperWidthMm, int paperHeightMm, int leftMm,
                                        int rightMm, int topMm, int bottomMm);

// The vehicle a report is about.
struct ReportVehicle {
    wxString OwnerName;
    wxString Year;
    wxString Make;
    wxString Model;
    wxString Type;
    wxString Registration;
};
// Year, make, model and type joined by single blanks (none before the first non-empty part),
// then " (<registration>)" when there is one.
wxString BuildReportVehicleText(const ReportVehicle& vehicle);
// Text with "&", "<", ">" and '"' written as entities, so that it shows as typed in a page.
wxString EscapeHtmlText(const wxString& text);
// A tab's picture report page: the tab title as an underlined heading over the body, in the
// reports' font. The title is escaped first and only then are its blanks made "&nbsp;", so it
// prints as typed.
wxString BuildTitledReportHtml(const wxString& tabTitle, const wxString& body);
// The body line that shows the picture of that name in the memory file system.
wxString ReportPictureHtml(const wxString& pictureName);
// A picture printout's title: the translated "%s - %s" of the product name and the tab title
// as typed.
wxString ReportPrintoutTitle(const wxString& productName, const wxString& tabTitle);
// "<stamp>-0x<printout>-0x<owner>.bmp", addresses whole in hexadecimal: the memory file name
// of the one picture the owner's printout shows.
wxString ReportPictureName(uint64_t stamp, uintptr_t printout, uintptr_t owner);
// The header table of printed reports, owner name and vehicle text escaped.
wxString BuildReportHeaderHtml(const ReportVehicle& vehicle);
// The footer of printed reports at the given local time, with the page-number marker
// "@PAGENUM@" that the printing replaces.
wxString BuildReportFooterHtml(const wxDateTime& now);
// The footer at the current local time.
wxString BuildReportFooterHtml();

// The language table: codes compared exactly; unknown and empty codes are English.
wxLanguage LanguageIdFromCode(const wxString& code);
// The Language menu command id of the code (English's for unknown codes).
int LanguageMenuIdFromCode(const wxString& code);

#endif
