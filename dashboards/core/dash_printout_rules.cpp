/*
 * Fits a picture to a page, places dashboard boxes on it, names the pictures and builds the HTML
 * of a printout with one item per page. A serial taken from the process-wide counter goes into a
 * picture name, and that name then goes into an item, whose HTML shows the picture.
 */
#include "dashboards/core/dash_printout_rules.h"

#include <algorithm>
#include <atomic>

#include "app/core/main_frame_rules.h"

namespace {

std::atomic<uint64_t> dashPictureSerial{0};

}  // namespace

std::optional<DashPictureSize> ScaleDashPictureToPage(int width, int height, int pageWidth,
                                                      int pageHeight) {
    if (width <= 0 || height <= 0 || pageWidth <= 0 || pageHeight <= 0) return std::nullopt;
    // The smaller ratio keeps both sides on the page: 800 × 600 on a 400 × 500 page gives min(0.5,
    // 0.83) = 0.5, so 400 × 300.
    const double scale =
        std::min(static_cast<double>(pageWidth) / width, static_cast<double>(pageHeight) / height);
    const DashPictureSize size{static_cast<int>(width * scale), static_cast<int>(scale * height)};
    // Truncation can empty a thin picture: 1000 × 1 at scale 0.1 has height 0.
    if (size.Width < 1 || size.Height < 1) return std::nullopt;
    return size;
}

BoxRect DashPicturePlacement(const PercentRect& rect, const DashPictureSize& picture) {
    return BoxRect(static_cast<int>(picture.Width * (rect.X * 0.01)),
                   static_cast<int>(picture.Height * (rect.Y * 0.01)),
                   static_cast<int>(picture.Width * (rect.Width * 0.01)),
                   static_cast<int>(rect.Height * 0.01 * picture.Height));
}

// The atomic increment gives concurrent callers different numbers; the first is 1.
uint64_t NextDashPictureSerial() { return ++dashPictureSerial; }

wxString DashBoxPictureName(uint64_t serial, uintptr_t printout, uintptr_t box,
                            const wxString& kindName) {
    return wxString::Format("%llu-0x%llx-0x%llx-%s.bmp", static_cast<unsigned long long>(serial),
                            static_cast<unsigned long long>(printout),
                            static_cast<unsigned long long>(box), kindName);
}

wxString BuildDashItemsPrintoutBody(const std::vector<DashPrintoutItem>& items) {
    wxString body;
    for (size_t i = 0; i < items.size(); ++i) {
        // The break comes before each item except the first, so the body doesn't open with an
        // empty page.
        if (i > 0) body << "  <div style=\"page-break-before:always\"></div>";
        body << EscapeHtmlText(items[i].Caption) << "  <br>";
        if (!items[i].PictureName.empty()) body << ReportPictureHtml(items[i].PictureName);
    }
    return body;
}
