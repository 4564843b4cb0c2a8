#include "dashboards/core/dash_printout_rules.h"

#include <algorithm>
#include <atomic>

#include <wx/intl.h>

#include "app/core/main_frame_rules.h"

namespace {

std::atomic<uint64_t> dashPictureSerial{0};

// The frame of the HTML text around the body.
wxString DashPrintoutPage(const wxString& tabTitle, const wxString& body) {
    wxString heading = EscapeHtmlText(tabTitle);
    heading.Replace(" ", "&nbsp;");
    wxString html;
    html << "<html>"
         << " <head>"
         << " <title></title>"
         << " </head>"
         << " <body>"
         << "  <h3><u>" << heading << "</u></h3><br>"
         << "  <br>"
         << "  <font face=Verdana>" << body << "  </font>"
         << " </body>"
         << "</html>";
    return html;
}

wxString DashPrintoutPicture(const wxString& pictureName) {
    return wxString::Format("  <img src=\"memory:%s\"><br>", pictureName);
}

}  // namespace

DashPictureSize DashPrintablePageSize(int paperWidthMm, int paperHeightMm, int leftMm, int rightMm,
                                      int topMm, int bottomMm) {
    if (paperWidthMm <= 0 || paperHeightMm <= 0) {
        paperWidthMm = 210;
        paperHeightMm = 297;
    }
    const PrintablePageSize page =
        ComputePrintablePageSize(paperWidthMm, paperHeightMm, leftMm, rightMm, topMm, bottomMm);
    return DashPictureSize{page.Width, page.Height};
}

std::optional<DashPictureSize> ScaleDashPictureToPage(int width, int height, int pageWidth,
                                                      int pageHeight) {
    if (width <= 0 || height <= 0 || pageWidth <= 0 || pageHeight <= 0) return std::nullopt;
    const double scale =
        std::min(static_cast<double>(pageWidth) / width, static_cast<double>(pageHeight) / height);
    const DashPictureSize size{static_cast<int>(width * scale), static_cast<int>(scale * height)};
    if (size.Width < 1 || size.Height < 1) return std::nullopt;
    return size;
}

BoxRect DashPicturePlacement(const PercentRect& rect, const DashPictureSize& picture) {
    return BoxRect(static_cast<int>(picture.Width * (rect.X * 0.01)),
                   static_cast<int>(picture.Height * (rect.Y * 0.01)),
                   static_cast<int>(picture.Width * (rect.Width * 0.01)),
                   static_cast<int>(rect.Height * 0.01 * picture.Height));
}

uint64_t NextDashPictureSerial() { return ++dashPictureSerial; }

wxString DashBoxPictureName(uint64_t serial, uintptr_t printout, uintptr_t box,
                            const wxString& kindName) {
    return wxString::Format("%llu-0x%llx-0x%llx-%s.bmp", static_cast<unsigned long long>(serial),
                            static_cast<unsigned long long>(printout),
                            static_cast<unsigned long long>(box), kindName);
}

wxString DashViewPictureName(uint64_t serial, uintptr_t printout, uintptr_t view) {
    return wxString::Format("%llu-0x%llx-0x%llx.bmp", static_cast<unsigned long long>(serial),
                            static_cast<unsigned long long>(printout),
                            static_cast<unsigned long long>(view));
}

wxString DashPrintoutTitle(const wxString& productName, const wxString& tabTitle) {
    return wxString::Format(_("%s - %s"), productName, tabTitle);
}

wxString BuildDashItemsPrintoutHtml(const wxString& tabTitle,
                                    const std::vector<DashPrintoutItem>& items) {
    wxString body;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) body << "  <div style=\"page-break-before:always\"></div>";
        body << EscapeHtmlText(items[i].Caption) << "  <br>";
        if (!items[i].PictureName.empty()) body << DashPrintoutPicture(items[i].PictureName);
    }
    return DashPrintoutPage(tabTitle, body);
}

wxString BuildDashWholePrintoutHtml(const wxString& tabTitle, const wxString& pictureName) {
    return DashPrintoutPage(tabTitle,
                            pictureName.empty() ? wxString() : DashPrintoutPicture(pictureName));
}
