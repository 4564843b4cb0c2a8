// The image export options dialog under a display: its controls and fitted size, what OK
// yields untouched and after choices, Cancel and the close box, and that every showing starts
// from PNG, colour, 800 x 600.
#include "settings/image_export_options_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>

#include "tests/resources/builtin_images_fixture.h"
#include "tests/settings/settings_gui_fixture.h"

namespace {

using settingstest::Click;
using settingstest::Pump;

using Dialog = ImageExportOptionsDialog;

// Opens the export options dialog with the arguments the exports use, works its controls by id and
// checks the results its getters give. The first test looks at the initial choices, the limits and
// the fitted size. The second runs the dialog modally once per ending, with the choices queued
// before ShowModal so that they happen inside its loop. Each dialog belongs to a unique_ptr in the
// test body, so it is gone before TearDown destroys the parent frame.
class ImageExportOptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        frame_ = new wxFrame(nullptr, wxID_ANY, "Frame", wxPoint(0, 0), wxSize(640, 480));
        frame_->Show();
        Pump();
    }
    void TearDown() override {
        // frame_ stays null when SetUp ends before making the frame.
        if (frame_ != nullptr) frame_->Destroy();
        // Destroy may put off deleting a top-level window until events are handled, so they are
        // pumped once more.
        Pump();
    }
    // As the exports make it.
    std::unique_ptr<Dialog> Make() {
        return std::make_unique<Dialog>(frame_, Dialog::kDialogId, "Image Export Options",
                                        wxDefaultPosition, wxSize(400, 300),
                                        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    }
    template <typename T>
    static T* Find(wxWindow* dialog, int id) {
        // Gives null both for a missing id and for a control of another type, so the ASSERTs in
        // the first test cover both.
        return dynamic_cast<T*>(dialog->FindWindow(id));
    }

    wxFrame* frame_ = nullptr;
};

TEST_F(ImageExportOptionsDialogTest, ControlsStartAtPngColour800By600InAFittedDialog) {
    auto dialog = Make();
    EXPECT_EQ(wxString("ImageExportOptionsDialog"), dialog->GetClassInfo()->GetClassName());
    // A dynamic class can be created through its wxClassInfo, without naming the constructor.
    EXPECT_TRUE(dialog->GetClassInfo()->IsDynamic());
    EXPECT_EQ(wxString("dialog"), dialog->GetName());
    EXPECT_TRUE(dialog->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_EQ(Dialog::kDialogId, dialog->GetId());

    auto* type = Find<wxChoice>(dialog.get(), Dialog::kFileTypeId);
    ASSERT_NE(nullptr, type);
    // Stops the test unless there are three items, as the lines below read items 0 to 2.
    ASSERT_EQ(3u, type->GetCount());
    EXPECT_EQ("BMP", type->GetString(0));
    EXPECT_EQ("JPEG", type->GetString(1));
    EXPECT_EQ("PNG", type->GetString(2));
    EXPECT_EQ("PNG", type->GetStringSelection());
    auto* grey = Find<wxCheckBox>(dialog.get(), Dialog::kGreyscaleId);
    ASSERT_NE(nullptr, grey);
    EXPECT_EQ("Greyscale", grey->GetLabel());
    EXPECT_FALSE(grey->GetValue());
    auto* width = Find<wxSpinCtrl>(dialog.get(), Dialog::kWidthId);
    auto* height = Find<wxSpinCtrl>(dialog.get(), Dialog::kHeightId);
    ASSERT_NE(nullptr, width);
    ASSERT_NE(nullptr, height);
    EXPECT_EQ(800, width->GetValue());
    EXPECT_EQ(100, width->GetMin());
    EXPECT_EQ(4096, width->GetMax());
    EXPECT_EQ(600, height->GetValue());
    EXPECT_EQ(50, height->GetMin());
    EXPECT_EQ(4096, height->GetMax());
    ASSERT_NE(nullptr, dialog->FindWindow(wxID_OK));
    ASSERT_NE(nullptr, dialog->FindWindow(wxID_CANCEL));

    dialog->Show();
    Pump();
    // The size hints replace the callers' 400 x 300 with the fitted size, also as minimum.
    EXPECT_EQ(dialog->GetMinSize(), dialog->GetSize());
    EXPECT_EQ(dialog->GetSizer()->GetMinSize(), dialog->GetClientSize());
    EXPECT_TRUE(settingstest::SaveScreenshot(dialog.get(), "image_export_options_dialog.png"));
}

TEST_F(ImageExportOptionsDialogTest, EndingsAndTheirResults) {
    // The last four values are what the getters return afterwards. For Cancel and the close box
    // they are 0, false, 0 and 0, although the controls had been changed: 0 is none of the types
    // 1, 15 and 17 that the OK cases yield.
    struct Case {
        const char* name;
        // The choices are functions taking the dialog because the table is built before any dialog
        // exists.
        std::function<void(Dialog&)> choose;
        int button;  // 0: the close box
        int result;
        int type;
        bool greyscale;
        int width, height;
    } cases[] = {
        {"OK untouched", [](Dialog&) {}, wxID_OK, wxID_OK, 15, false, 800, 600},
        {"JPEG",
         [](Dialog& d) { Find<wxChoice>(&d, Dialog::kFileTypeId)->SetStringSelection("JPEG"); },
         wxID_OK, wxID_OK, 17, false, 800, 600},
        {"BMP in grey at 1920 x 50",
         [](Dialog& d) {
             // Item 0 is BMP, type 1. Setting the controls from code sends no change events, so
             // the results have to come from what the controls hold when OK is pressed.
             Find<wxChoice>(&d, Dialog::kFileTypeId)->SetSelection(0);
             Find<wxCheckBox>(&d, Dialog::kGreyscaleId)->SetValue(true);
             Find<wxSpinCtrl>(&d, Dialog::kWidthId)->SetValue(1920);
             // 50 is the lowest height the control allows, which shows that the limit itself is
             // accepted.
             Find<wxSpinCtrl>(&d, Dialog::kHeightId)->SetValue(50);
         },
         wxID_OK, wxID_OK, 1, true, 1920, 50},
        {"Cancel after choosing",
         [](Dialog& d) {
             Find<wxChoice>(&d, Dialog::kFileTypeId)->SetSelection(0);
             Find<wxSpinCtrl>(&d, Dialog::kWidthId)->SetValue(1024);
         },
         wxID_CANCEL, wxID_CANCEL, 0, false, 0, 0},
        {"close box after choosing",
         [](Dialog& d) { Find<wxChoice>(&d, Dialog::kFileTypeId)->SetSelection(1); }, 0,
         wxID_CANCEL, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = Make();
        // Stays false if the queued function never runs, so the check after the loop covers that
        // as well.
        bool startedFresh = false;
        dialog->CallAfter([&] {
            // Every showing starts from the same choices, whatever the last one chose.
            startedFresh =
                Find<wxChoice>(dialog.get(), Dialog::kFileTypeId)->GetStringSelection() == "PNG" &&
                !Find<wxCheckBox>(dialog.get(), Dialog::kGreyscaleId)->GetValue() &&
                Find<wxSpinCtrl>(dialog.get(), Dialog::kWidthId)->GetValue() == 800 &&
                Find<wxSpinCtrl>(dialog.get(), Dialog::kHeightId)->GetValue() == 600;
            // Has to come after the look at the initial state, which would otherwise see this
            // case's own choices.
            c.choose(*dialog);
            if (c.button != 0) {
                Click(dialog.get(), c.button);
            } else {
                dialog->Close();
            }
        });
        // Returns once the queued click or Close has ended the loop; the dialog object lives on,
        // so its getters can still be asked.
        EXPECT_EQ(c.result, dialog->ShowModal());
        EXPECT_TRUE(startedFresh);
        // Results are set by OK only.
        EXPECT_EQ(c.type, dialog->GetImageType());
        EXPECT_EQ(c.greyscale, dialog->IsGreyscale());
        EXPECT_EQ(c.width, dialog->GetImageWidth());
        EXPECT_EQ(c.height, dialog->GetImageHeight());
    }
}

}  // namespace
