// The box layout view's printing: the HTML printout and the pictures of the view and its boxes.
#include <cstdint>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "app/core/main_frame_rules.h"
#include "app/report_printout.h"
#include "dashboards/box.h"
#include "dashboards/box_layout_view.h"
#include "dashboards/core/dash_printout_rules.h"
#include "settings/core/edition_profile.h"

namespace {

// The title of the window the view lies on: the dashboard tab's.
wxString PrintoutTabTitleOf(const wxWindow* view) {
    // Without a parent the title is empty. A top-level parent answers with its title, any other
    // parent window with its label.
    const wxWindow* parent = view->GetParent();
    if (parent == nullptr) return wxString();
    if (const auto* frame = dynamic_cast<const wxTopLevelWindow*>(parent)) return frame->GetTitle();
    return parent->GetLabel();
}

// A one-pixel black outline of (0, 0, size), drawn as four filled strips: a pen's outline
// leaves its corners blended with what lies below.
void PrintoutBorder(wxDC& dc, const wxSize& size) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawRectangle(0, 0, size.x, 1);
    dc.DrawRectangle(0, 0, 1, size.y);
    // The last row and column are at size minus 1, so that all four strips lie inside the picture.
    dc.DrawRectangle(0, size.y - 1, size.x, 1);
    dc.DrawRectangle(size.x - 1, 0, 1, size.y);
}

uintptr_t PrintoutAddressOf(const void* object) { return reinterpret_cast<uintptr_t>(object); }

}  // namespace

// Works in two ways, chosen by PrintType: a nonzero value renders each box by itself and builds a
// body from the captions and pictures, zero renders the view as one picture. Both scale against
// the same printable page size of the host.
PictureReportPrintout* BoxLayoutView::BuildHtmlPrintout(const KestrixTabHost* host) {
    wxBusyCursor busy;
    const wxString tabTitle = PrintoutTabTitleOf(this);
    PictureReportPrintout* printout =
        CreatePictureReportPrintout(host, ReportPrintoutTitle(GetEditionProductName(), tabTitle));

    const wxSize page = GetReportPrintablePageSize(host);
    if (printOptions_.PrintType != 0) {
        std::vector<DashPrintoutItem> items;
        for (int i = 0; i < GetBoxCount(); ++i) {
            Box* box = GetBox(i);
            DashPrintoutItem item;
            item.Caption = box->GetCaption();
            const BoxRect pixels = box->GetPixelRect();
            const std::optional<DashPictureSize> size =
                ScaleDashPictureToPage(pixels.Width, pixels.Height, page.x, page.y);
            const wxBitmap picture =
                size ? RenderBoxToBitmap(i, size->Width, size->Height) : wxBitmap();
            if (picture.IsOk()) {
                // The serial and the two addresses go into the name to keep pictures of different
                // boxes and printouts apart. The item and AddPicture must be given the same name,
                // since the body is built from the items alone.
                item.PictureName =
                    DashBoxPictureName(NextDashPictureSerial(), PrintoutAddressOf(printout),
                                       PrintoutAddressOf(box), box->GetKindName());
                printout->AddPicture(item.PictureName, picture);
            }
            // A box whose picture could not be made is still listed, with its caption and no
            // picture name.
            items.push_back(item);
        }
        printout->SetTitledPage(tabTitle, BuildDashItemsPrintoutBody(items));
    } else {
        // NextDashPictureSerial is handed over as a function here, not called as it is for the
        // boxes above.
        printout->SetPicturePage(tabTitle, RenderViewToBitmap(page), NextDashPictureSerial, this);
    }
    return printout;
}

// Draws the boxes afresh instead of copying the screen: each percent rectangle is placed on the
// scaled picture and the box is rendered at that size. Boxes go down in child order, so a later
// one covers an earlier one where they overlap.
wxBitmap BoxLayoutView::RenderViewToBitmap(const wxSize& printablePage) {
    const wxSize client = GetClientSize();
    const std::optional<DashPictureSize> size =
        ScaleDashPictureToPage(client.x, client.y, printablePage.x, printablePage.y);
    if (!size) return wxBitmap();
    wxBitmap picture(size->Width, size->Height);
    wxMemoryDC dc(picture);
    // A new bitmap has no defined contents, so it is filled with white before any box is drawn;
    // the transparent pen keeps the fill free of an outline.
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(0, 0, size->Width, size->Height);
    for (int i = 0; i < GetBoxCount(); ++i) {
        const BoxRect at = DashPicturePlacement(GetBox(i)->GetPercentRect(), *size);
        const wxBitmap box = RenderBoxToBitmap(i, at.Width, at.Height);
        if (box.IsOk()) dc.DrawBitmap(box, at.X, at.Y, false);
    }
    // The bitmap has to leave the memory DC before it is handed to the caller.
    dc.SelectObject(wxNullBitmap);
    return picture;
}

wxBitmap BoxLayoutView::RenderBoxToBitmap(int index, int width, int height) {
    Box* box = GetBox(index);
    if (box == nullptr || width < 1 || height < 1) return wxBitmap();
    const wxSize best = box->GetBestBoxSize();
    // A best size with -1 on either side counts as none, and the box is then drawn directly at the
    // requested size.
    const wxSize render = best.x == -1 || best.y == -1 ? wxSize(width, height) : best;
    if (render.x < 1 || render.y < 1) return wxBitmap();
    wxBitmap picture(render.x, render.y);
    {
        // The inner scope ends the DC's life, which releases the bitmap before it is converted or
        // returned.
        wxMemoryDC dc(picture);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, render.x, render.y);
        // Zero in the Background option asks for a transparent background, and zero in Text asks
        // for black text.
        box->DrawContent(dc, wxRect(0, 0, render.x, render.y), true, printOptions_.Background == 0,
                         printOptions_.Text == 0);
        // The border is drawn at the render size and scaled with the content: a box with a best
        // size of 400 by 300, asked for at 200 by 150, gets its outline on the larger picture
        // first.
        if (printOptions_.Border) PrintoutBorder(dc, render);
    }
    if (render == wxSize(width, height)) return picture;
    wxImage image = picture.ConvertToImage();
    image.Rescale(width, height, wxIMAGE_QUALITY_NORMAL);
    return wxBitmap(image);
}
