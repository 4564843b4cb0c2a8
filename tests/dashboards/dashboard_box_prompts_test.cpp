// What the item settings dialogs share of the box prompts: the prompts found from any window
// over a box's view, the save path completed before the replace question, and the parameter
// picker's own body over the open configuration.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "app/core/frame_file_dialogs.h"
#include "app/core/global_accessors.h"
#include "dashboards/dash_board.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_box_host.h"
#include "session/core/pid_configuration.h"
#include "session/select_parameter_dialog.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/session/core/parameter_table_fixture.h"

namespace {

// The last field is the extension that a typed name without one is completed with.
const FrameFileDialogDef kPromptsSaveDialog = {"Save Gauge", "Gauges (*.vgt)|*.vgt", true, "vgt"};

// Sends the button event straight to the dialog, without the pointer, so the click does not depend
// on where the dialog opens or whether it has the focus.
void PromptsClick(wxDialog* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
}

class DashboardBoxPromptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        frame_ = new DashboardHostFrame;
        ASSERT_TRUE(frame_->ShowAndWait());
    }
    void TearDown() override {
        // A test's configuration lives on its own stack, so the global pointer to it must not last
        // into the next test.
        SetPidConfiguration(nullptr);
        for (wxWindow* window : windows_) window->Destroy();
        // The frame is still null when SetUp ends before creating it.
        if (frame_ != nullptr) frame_->Destroy();
        // Top-level windows are deleted later by the event loop, so events are pumped until that
        // has happened.
        PumpWindowEvents(true);
    }
    template <typename T>
    T* Keep(T* window) {
        // For parentless windows, which no other window would destroy; TearDown does it even after
        // a failed assertion.
        windows_.push_back(window);
        return window;
    }

    DashboardHostFrame* frame_ = nullptr;
    std::vector<wxWindow*> windows_;
};

TEST_F(DashboardBoxPromptsTest, FoundFromAnyWindowOverABoxView) {
    // The expected results are addresses: what counts is which prompts object is found, not what
    // it answers.
    DashboardBoxPrompts* const view = &frame_->GetView()->prompts;
    DashboardBoxPrompts* const toolkit = &WindowDashboardBoxPrompts();
    DashboardBox* box = frame_->AddBox(1, BoxRect{10, 10, 200, 150});
    // The settings dialog is a child of the box and the page a child of the dialog, so the search
    // has to climb through several parents, across a top-level window, to reach the view.
    auto* settings = new wxDialog(box, wxID_ANY, "settings");
    auto* page = new wxPanel(settings);
    auto* plain = Keep(new wxFrame(nullptr, wxID_ANY, "plain"));
    auto* overPlain = new wxDialog(plain, wxID_ANY, "over plain");
    // A dashboard with prompts of its own, inside a dialog over the host view.
    auto* previewDialog = new wxDialog(box, wxID_ANY, "preview");
    auto* preview = new DashBoard(previewDialog);
    ScriptedBoxPrompts own;
    preview->SetBoxPrompts(&own);

    const struct {
        const char* name;
        wxWindow* window;
        DashboardBoxPrompts* found;
    } cases[] = {
        {"the view", frame_->GetView(), view},
        {"a box", box, view},
        {"a dialog over a box", settings, view},
        {"a page of that dialog", page, view},
        {"a dashboard's own", preview, &own},
        {"a frame without a view", plain, toolkit},
        {"a dialog over that frame", overPlain, toolkit},
        {"no window", nullptr, toolkit},
    };
    for (const auto& c : cases) EXPECT_EQ(&FindDashboardBoxPrompts(c.window), c.found) << c.name;
    settings->Destroy();
    previewDialog->Destroy();
}

TEST_F(DashboardBoxPromptsTest, TheSavePathIsCompletedBeforeTheReplaceQuestion) {
    const std::string folder = std::string(ORV_TEST_BINARY_DIR) + "/box_prompts_save";
    wxMkdir(folder);
    const wxString existing = folder + "/there.vgt";
    {
        // An empty file is enough, as the replace question depends on the file's existence alone.
        FILE* f = fopen(existing.utf8_str(), "w");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    // The existing file is typed as "there", without its extension. If the question came before
    // the completion, no file of that name would be found and nothing would be asked.
    const struct {
        const char* name;
        std::vector<wxString> typed;
        std::vector<int> answers;
        bool chosen;
        wxString path;
        size_t questions;
    } cases[] = {
        {"a new name", {folder + "/new"}, {}, true, folder + "/new.vgt", 0},
        {"an existing file, Yes", {folder + "/there"}, {wxYES}, true, existing, 1},
        {"an existing file, No, then Cancel", {folder + "/there", ""}, {wxNO}, false, "", 1},
        {"Cancel", {""}, {}, false, "", 0},
    };
    for (const auto& c : cases) {
        ScriptedBoxPrompts prompts;
        prompts.files = c.typed;
        prompts.answers = c.answers;
        wxString path;
        EXPECT_EQ(ChooseDashboardSavePath(prompts, kPromptsSaveDialog, frame_, path), c.chosen)
            << c.name;
        EXPECT_EQ(path, c.path) << c.name;
        ASSERT_EQ(prompts.asked.size(), c.questions) << c.name;
        if (c.questions > 0) {
            // The question names the completed path, there.vgt, and not the text that was typed.
            EXPECT_EQ(prompts.asked[0].text, ReplaceFileQuestion(existing)) << c.name;
            EXPECT_EQ(prompts.asked[0].parent, frame_) << c.name;
        }
        // Counts the reopened dialog as well: after No the user chooses again, so that case uses
        // up two typed entries, the second being Cancel.
        EXPECT_EQ(prompts.fileDialogs.size(), c.typed.size()) << c.name;
    }
    wxRemoveFile(existing);
    wxRmdir(folder);
}

TEST_F(DashboardBoxPromptsTest, TheParameterPickerRunsOverTheOpenConfiguration) {
    // The toolkit's own prompts are used here instead of the scripted ones, so a real modal dialog
    // opens.
    DashboardBoxPrompts& prompts = WindowDashboardBoxPrompts();
    int ends = 0;
    int end = wxID_OK;
    // The button id is captured by reference, so changing end below changes how the next dialog is
    // closed.
    ModalDialogUser user([&](wxDialog* dialog) {
        ++ends;
        PromptsClick(dialog, end);
    });
    // A marker value that shows whether a refused or cancelled picker left the id alone.
    wxString id = "KEPT";
    EXPECT_FALSE(prompts.ChooseParameter(frame_, "Select Parameter", id))
        << "no configuration, no parameters";
    // The hook was never called, so the refusal came without opening a dialog.
    EXPECT_EQ(ends, 0);

    PidConfiguration configuration;
    sessiontest::InstallFixtureParameterTable(configuration);
    SetPidConfiguration(&configuration);
    EXPECT_TRUE(prompts.ChooseParameter(frame_, "Select Parameter", id));
    EXPECT_EQ(id.utf8_string(), "SAE.ECT") << "the picker opens on its first parameter";
    end = wxID_CANCEL;
    id = "KEPT";
    EXPECT_FALSE(prompts.ChooseParameter(frame_, "Select Parameter", id));
    EXPECT_EQ(id.utf8_string(), "KEPT");
    // Fatal on a mismatch, because the recorded titles and parents are indexed next.
    ASSERT_EQ(ends, 2);
    EXPECT_EQ(user.titles[0], "Select Parameter");
    EXPECT_EQ(user.parents[0], frame_);
}

}  // namespace
