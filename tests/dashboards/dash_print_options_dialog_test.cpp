// The dashboard print options dialog on the display: made by name, its controls, and the run
// that shows the options, takes them on OK and leaves them on Cancel or a close.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>

#include "dashboards/dash_print_options_dialog.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/resources/gui_test_fixture.h"

namespace {

std::string OptionsUtf8(const wxString& text) { return text.utf8_string(); }

// Arguments run in the same order as the text from DescribePrintOptions, so (1, 0, 1, false) reads
// back as "1,0,1,none".
DashPrintOptions PrintOptionsOf(int32_t text, int32_t background, int32_t printType, bool border) {
    DashPrintOptions options;
    options.Text = text;
    options.Background = background;
    options.PrintType = printType;
    options.Border = border;
    return options;
}

// Turns all four values into one string, so a failed comparison shows the whole state at once, for
// example "0,1,0,border" against "0,0,0,border" when only the background differs.
std::string DescribePrintOptions(const DashPrintOptions& o) {
    return std::to_string(o.Text) + "," + std::to_string(o.Background) + "," +
           std::to_string(o.PrintType) + "," + (o.Border ? "border" : "none");
}

// What the four controls of a shown dialog show, as options.
DashPrintOptions ShownPrintOptions(wxDialog* dialog) {
    DashPrintOptions shown;
    // The dialog must already have its controls, since each lookup is used without a null check. A
    // radio box gives the zero-based index of its chosen line: 0 for the first, 1 for the second.
    shown.Text =
        static_cast<wxRadioBox*>(dialog->FindWindow(DashPrintOptionsDialog::kTextOptionsId))
            ->GetSelection();
    shown.Background =
        static_cast<wxRadioBox*>(dialog->FindWindow(DashPrintOptionsDialog::kBackgroundOptionsId))
            ->GetSelection();
    shown.PrintType =
        static_cast<wxRadioBox*>(dialog->FindWindow(DashPrintOptionsDialog::kPrintTypeId))
            ->GetSelection();
    shown.Border =
        static_cast<wxCheckBox*>(dialog->FindWindow(DashPrintOptionsDialog::kBorderId))->GetValue();
    return shown;
}

// Stands in for the user: once the dialog's modal loop runs, hands the dialog to act, which
// ends it.
class PrintOptionsUser : public wxModalDialogHook {
public:
    // Registering here means the object must exist before the dialog is run. While it lives, it is
    // called for each modal dialog the program enters.
    explicit PrintOptionsUser(std::function<void(wxDialog*)> act) : act_(std::move(act)) {
        Register();
    }
    // Unregistering ends the hook with its scope, so a later dialog is not handed to an old act.
    ~PrintOptionsUser() override { Unregister(); }
    // Counts the modal dialogs entered. The tests expect 1: with 0, the checks inside act would
    // never have run.
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        ++shown;
        // Enter is called before the modal loop starts, when there is nothing to end yet.
        // CallAfter queues act until that loop handles events. The lambda holds this, so the hook
        // must outlive the modal run.
        dialog->CallAfter([this, dialog] { act_(dialog); });
        // wxID_NONE lets the dialog be shown as usual; another value would be returned as the
        // modal result without showing it.
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog*)> act_;
};

// Sends the click straight to the dialog's handlers, with no pointer involved. ProcessEvent
// returns only after the handlers have run.
void PressPrintOptionsButton(wxDialog* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
}

class DashPrintOptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        frame_ = new wxFrame(nullptr, wxID_ANY, "dashboard", wxPoint(40, 40), wxSize(640, 480));
        frame_->Show();
        PumpWindowEvents();
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped early, and then frame_ is still null.
        if (frame_ != nullptr) frame_->Destroy();
        // Destroy only schedules the deletion of a top-level window, so events must run for the
        // frame to go.
        PumpWindowEvents(true);
    }
    wxFrame* frame_ = nullptr;
};

TEST_F(DashPrintOptionsDialogTest, MadeByNameItHoldsFourControlsOnTheDefaults) {
    // An unknown class name gives null, which passes through the cast and stops the test at the
    // ASSERT. Until Create succeeds, the pointer owns the object and deletes it on an early
    // return.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("DashPrintOptionsDialog"));
    auto* dialog = dynamic_cast<DashPrintOptionsDialog*>(made.get());
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("DashPrintOptionsDialog", OptionsUtf8(dialog->GetClassInfo()->GetClassName()));
    EXPECT_TRUE(PrintOptionsOf(0, 0, 0, false) == dialog->GetOptions());

    ASSERT_TRUE(dialog->Create(frame_, DashPrintOptionsDialog::kDialogId, "Options"));
    made.release();  // the window is destroyed through the toolkit from here on
    EXPECT_EQ("dialog", OptionsUtf8(dialog->GetName()));
    // This flag keeps the dialog's command events from travelling on to its parent frame.
    EXPECT_TRUE(dialog->GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    EXPECT_EQ("0,0,0,none", DescribePrintOptions(ShownPrintOptions(dialog)));

    struct Radio {
        int id;
        const char *label, *first, *second;
    };
    // The ids are written as numbers instead of the dialog's constants, so a control made under
    // another number is not found and fails the test.
    for (const Radio& r : {Radio{10362, "Text Options", "Print Black Text", "Print Color Text"},
                           Radio{10363, "Background Options", "Print Transparent Background",
                                 "Print Color Background"},
                           Radio{10367, "Print Type", "Whole Dashboard on One Page",
                                 "One Dashboard Item Per Page"}}) {
        SCOPED_TRACE(r.label);
        auto* radio = dynamic_cast<wxRadioBox*>(dialog->FindWindow(r.id));
        ASSERT_NE(nullptr, radio);
        EXPECT_EQ(r.label, OptionsUtf8(radio->GetLabel()));
        ASSERT_EQ(2u, radio->GetCount());
        EXPECT_EQ(r.first, OptionsUtf8(radio->GetString(0)));
        EXPECT_EQ(r.second, OptionsUtf8(radio->GetString(1)));
        EXPECT_EQ(1u, radio->GetColumnCount());
    }
    auto* border = dynamic_cast<wxCheckBox*>(dialog->FindWindow(10364));
    ASSERT_NE(nullptr, border);
    EXPECT_EQ("Print a Border Around Dashboard Items", OptionsUtf8(border->GetLabel()));
    // The check box has to be a child of the static box itself; one merely placed over it as a
    // sibling would fail the cast.
    auto* group = dynamic_cast<wxStaticBox*>(border->GetParent());
    ASSERT_NE(nullptr, group);
    EXPECT_EQ("Other Options", OptionsUtf8(group->GetLabel()));
    EXPECT_EQ("&OK", OptionsUtf8(dialog->FindWindow(wxID_OK)->GetLabel()));
    EXPECT_EQ("&Cancel", OptionsUtf8(dialog->FindWindow(wxID_CANCEL)->GetLabel()));
    dialog->Destroy();
}

TEST_F(DashPrintOptionsDialogTest, OkTakesTheFourControls) {
    // Each value starts opposite to what the user will choose, 1,0,1,none against 0,1,0,border, so
    // a control that OK fails to copy shows in the result.
    DashPrintOptions options = PrintOptionsOf(1, 0, 1, false);
    PrintOptionsUser user([this](wxDialog* dialog) {
        EXPECT_EQ(DashPrintOptionsDialog::kDialogId, dialog->GetId());
        EXPECT_EQ("Dashboard Print Options", OptionsUtf8(dialog->GetTitle()));
        EXPECT_EQ(frame_, dialog->GetParent());
        const long style = dialog->GetWindowStyleFlag();
        for (long bit : {wxCAPTION, wxRESIZE_BORDER, wxSYSTEM_MENU, wxCLOSE_BOX})
            EXPECT_TRUE(style & bit) << bit;
        EXPECT_EQ("1,0,1,none", DescribePrintOptions(ShownPrintOptions(dialog)))
            << "the options it was given";
        EXPECT_TRUE(SaveWindowScreenshotAs(dialog, std::string(ORV_TEST_BINARY_DIR) +
                                                       "/dash_print_options_dialog.png"));
        // Setting a control from code sends no selection event, so the new values can reach the
        // options only if the dialog reads its controls.
        static_cast<wxRadioBox*>(dialog->FindWindow(10362))->SetSelection(0);
        static_cast<wxRadioBox*>(dialog->FindWindow(10363))->SetSelection(1);
        static_cast<wxRadioBox*>(dialog->FindWindow(10367))->SetSelection(0);
        static_cast<wxCheckBox*>(dialog->FindWindow(10364))->SetValue(true);
        PressPrintOptionsButton(dialog, wxID_OK);
    });
    // Blocks until the queued act ends the dialog, so the checks below see the finished run.
    EXPECT_TRUE(RunDashPrintOptionsDialog(frame_, options));
    EXPECT_EQ(1, user.shown);
    EXPECT_EQ("0,1,0,border", DescribePrintOptions(options));
}

TEST_F(DashPrintOptionsDialogTest, CancelOrACloseLeavesTheOptions) {
    struct Ending {
        const char* name;
        std::function<void(wxDialog*)> end;
    };
    // Two ways out: a click event for the Cancel button, and Close, which sends the close event
    // that a window's close box would.
    const Ending endings[] = {
        {"Cancel", [](wxDialog* dialog) { PressPrintOptionsButton(dialog, wxID_CANCEL); }},
        {"close box", [](wxDialog* dialog) { dialog->Close(); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        DashPrintOptions options = PrintOptionsOf(1, 1, 1, true);
        // Made anew in each pass, so its destructor unregisters it before the next ending is
        // tried.
        PrintOptionsUser user([&ending](wxDialog* dialog) {
            EXPECT_EQ("1,1,1,border", DescribePrintOptions(ShownPrintOptions(dialog)));
            // All four controls are moved away from 1,1,1,border, so any value that leaked into
            // the options would show as a 0 or as none.
            static_cast<wxRadioBox*>(dialog->FindWindow(10362))->SetSelection(0);
            static_cast<wxRadioBox*>(dialog->FindWindow(10363))->SetSelection(0);
            static_cast<wxRadioBox*>(dialog->FindWindow(10367))->SetSelection(0);
            static_cast<wxCheckBox*>(dialog->FindWindow(10364))->SetValue(false);
            ending.end(dialog);
        });
        EXPECT_FALSE(RunDashPrintOptionsDialog(frame_, options));
        EXPECT_EQ(1, user.shown);
        EXPECT_EQ("1,1,1,border", DescribePrintOptions(options));
    }
}

}  // namespace
