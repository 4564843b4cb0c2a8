// The window tests' screen read: every read shows the screen as the last paints left it, not
// what an earlier read of the same process saw.
#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "tests/resources/gui_test_fixture.h"

namespace {

// A panel that fills itself with one colour.
class ScreenImageSolidPanel : public wxPanel {
public:
    explicit ScreenImageSolidPanel(wxWindow* parent) : wxPanel(parent) {
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.SetBackground(wxBrush(colour));
            dc.Clear();
        });
    }
    wxColour colour = *wxRED;
};

TEST(ScreenImage, EveryReadShowsTheScreenAsTheLastPaintsLeftIt) {
    ORV_NEED_DISPLAY();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Screen image", wxPoint(0, 0), wxSize(160, 120));
    auto* panel = new ScreenImageSolidPanel(frame);
    frame->Show();
    for (const wxColour& colour : {*wxRED, *wxBLUE, *wxGREEN}) {
        panel->colour = colour;
        ASSERT_TRUE(guitest::WaitUntilPainted(panel));
        const wxRect area = panel->GetScreenRect();
        const wxImage shot = guitest::ScreenImageOf(area);
        ASSERT_TRUE(shot.IsOk());
        EXPECT_EQ(area.GetSize(), shot.GetSize());
        const int x = shot.GetWidth() / 2, y = shot.GetHeight() / 2;
        const wxColour seen(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
        EXPECT_EQ(colour.GetAsString(wxC2S_HTML_SYNTAX).utf8_string(),
                  seen.GetAsString(wxC2S_HTML_SYNTAX).utf8_string());
    }
    frame->Destroy();
    guitest::DrainEvents();
}

}  // namespace
