// The preferences dialog under a display over global settings in a temporary per-user
// folder: what fresh settings show on its three pages, OK with and without a changed
// database path, where the notice comes, and Cancel and the close box after Browse.
#include "settings/preferences_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "app/core/global_accessors.h"
#include "lib/fleetdb/fleetdb.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "tests/base/xml/xml_test_fixture.h"
#include "tests/resources/builtin_images_fixture.h"
#include "tests/settings/settings_gui_fixture.h"

namespace {

using settingstest::Click;
using settingstest::Pump;

// The dialog with the file dialog of Browse and the notice replaced: Browse picks chosenPath,
// the notice notes what the settings held when it came.
class TestPreferencesDialog : public PreferencesDialog {
public:
    explicit TestPreferencesDialog(wxWindow* parent)
        : PreferencesDialog(parent, kDialogId, "Preferences", wxDefaultPosition, wxSize(400, 300)) {
    }

    // Handed to the dialog only when browseAnswersOk is true.
    wxString chosenPath;
    bool browseAnswersOk = true;
    // Counts every call, including those that answer without OK.
    int browses = 0;
    std::vector<std::string> notices;  // the stored path and pause delay at each notice

protected:
    // Stands in for the file dialog. On a cancelled choice it returns false and leaves path as it
    // was.
    bool ChooseDatabaseFile(wxString& path) override {
        ++browses;
        if (!browseAnswersOk) return false;
        path = chosenPath;
        return true;
    }
    // Records the settings as they are at this moment instead of showing a message, which makes
    // the order of saving visible. An entry "/data/Fleet.vdb|777" means the new delay was already
    // stored while the old path still stood. It needs registered global settings.
    void ShowPathNotice() override {
        GlobalSettings* settings = GetGlobalSettings();
        BaseString path;
        settings->ReadString("VehicleManager", "DatabasePath", path);
        notices.push_back(std::string(path.c_str()) + "|" +
                          std::to_string(settings->GetPauseDelayTime()));
    }
};

// Points the per-user data folder at the temporary one, so the settings under test and the default
// database path do not depend on the user's own files.
class PreferencesDialogTest : public TempFolderTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        TempFolderTest::SetUp();
        // The value is copied because the pointer from getenv may no longer hold after setenv.
        if (const char* v = std::getenv("XDG_DATA_HOME")) savedData_ = v;
        // Kept apart from the text, since a variable that is set but empty and one that is not set
        // would both leave savedData_ empty.
        hadData_ = std::getenv("XDG_DATA_HOME") != nullptr;
        setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
        // Load has to come after the variable is changed, or it would look in the user's real data
        // folder.
        ASSERT_TRUE(settings_.Load(GetEditionGlobalSettingsName()));
        SetGlobalSettings(&settings_);
        frame_ = new wxFrame(nullptr, wxID_ANY, "Frame", wxPoint(0, 0), wxSize(640, 480));
        frame_->Show();
        Pump();
    }
    void TearDown() override {
        // Without a display SetUp returns before the base class is set up, so there is nothing to
        // undo, in the base class either.
        if (frame_ == nullptr) return;
        // The frame goes while the settings are still registered, then the environment is put
        // back, and the base class comes last.
        frame_->Destroy();
        Pump();
        SetGlobalSettings(nullptr);
        if (hadData_)
            setenv("XDG_DATA_HOME", savedData_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        TempFolderTest::TearDown();
    }

    // Finds a control by id and type; a control of another type counts as missing. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value, so the caller may get null
    // and has to check before relying on it.
    template <typename T>
    static T* Find(wxWindow* dialog, int id) {
        T* found = dynamic_cast<T*>(dialog->FindWindow(id));
        EXPECT_NE(nullptr, found) << id;
        return found;
    }
    // A missing box answers false, but Find has already recorded a failure, so an EXPECT_FALSE on
    // it cannot pass unnoticed.
    static bool Checked(wxWindow* dialog, int id) {
        wxCheckBox* box = Find<wxCheckBox>(dialog, id);
        return box != nullptr && box->GetValue();
    }
    // A missing control answers -1, a value no case expects.
    static int Spin(wxWindow* dialog, int id) {
        wxSpinCtrl* spin = Find<wxSpinCtrl>(dialog, id);
        return spin != nullptr ? spin->GetValue() : -1;
    }
    // Runs the dialog modally, does what the case does in it, and answers its end code.
    static int RunModal(TestPreferencesDialog& dialog, const std::function<void()>& inside) {
        // Queued before ShowModal, which blocks, and run in its event loop. The steps have to end
        // the dialog themselves, or ShowModal would not return.
        dialog.CallAfter(inside);
        return dialog.ShowModal();
    }

    GlobalSettings settings_;
    wxFrame* frame_ = nullptr;

private:
    std::string savedData_;
    bool hadData_ = false;
};

using P = PreferencesDialog;

TEST_F(PreferencesDialogTest, FreshSettingsShowTheDefaultsOnThreePages) {
    TestPreferencesDialog dialog(frame_);
    EXPECT_EQ(wxString("PreferencesDialog"), dialog.GetClassInfo()->GetClassName());
    EXPECT_EQ(wxString("dialog"), dialog.GetName());
    EXPECT_TRUE(dialog.HasExtraStyle(wxWS_EX_BLOCK_EVENTS));

    // The dialog has not been shown yet: construction alone fills the controls from the settings.
    EXPECT_TRUE(Checked(&dialog, P::kPrivatizeVinId));
    EXPECT_TRUE(Checked(&dialog, P::kSaveVehicleInfoId));
    EXPECT_FALSE(Checked(&dialog, P::kSaveOwnerInfoId));
    EXPECT_FALSE(Checked(&dialog, P::kAutoSaveId));
    EXPECT_EQ(10, Spin(&dialog, P::kPriority2WaitId));
    EXPECT_EQ(5, Spin(&dialog, P::kPriority3WaitId));
    wxSlider* slider = Find<wxSlider>(&dialog, P::kPlaybackSpeedId);
    ASSERT_NE(nullptr, slider);
    EXPECT_EQ(0, slider->GetValue());
    EXPECT_EQ(-10, slider->GetMin());
    EXPECT_EQ(10, slider->GetMax());
    EXPECT_FALSE(Checked(&dialog, P::kLoopPlaybackId));
    EXPECT_EQ(500, Spin(&dialog, P::kPauseDelayId));
    wxTextCtrl* path = Find<wxTextCtrl>(&dialog, P::kDatabasePathId);
    ASSERT_NE(nullptr, path);
    const wxString defaultPath = wxString::FromUTF8(GetDefaultFleetDatabasePath().c_str());
    EXPECT_EQ(defaultPath, path->GetValue());
    EXPECT_EQ(1, Find<wxSpinCtrl>(&dialog, P::kPriority2WaitId)->GetMin());
    EXPECT_EQ(100, Find<wxSpinCtrl>(&dialog, P::kPriority3WaitId)->GetMax());
    EXPECT_EQ(60000, Find<wxSpinCtrl>(&dialog, P::kPauseDelayId)->GetMax());

    wxNotebook* notebook = Find<wxNotebook>(&dialog, P::kNotebookId);
    ASSERT_NE(nullptr, notebook);
    // Asserted because the loop below reads pages 0 to 2 without checking that they exist.
    ASSERT_EQ(3u, notebook->GetPageCount());
    const char* titles[] = {"Logging", "Playback", "Settings"};
    // Parallel to titles: the same index stands for the same page in both.
    const int pageIds[] = {P::kLoggingPageId, P::kPlaybackPageId, P::kSettingsPageId};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(titles[i], notebook->GetPageText(i));
        EXPECT_EQ(pageIds[i], notebook->GetPage(i)->GetId());
    }
    EXPECT_EQ(0, notebook->GetSelection());

    dialog.Show();
    Pump();
    // The dialog opens at its minimum size, so it can grow but not shrink.
    EXPECT_EQ(dialog.GetMinSize(), dialog.GetSize());
    const char* shots[] = {"preferences_logging.png", "preferences_playback.png",
                           "preferences_settings.png"};
    for (size_t i = 0; i < 3; ++i) {
        // Only the selected page is visible, so each one is brought to the front before its
        // picture is taken.
        notebook->SetSelection(i);
        EXPECT_TRUE(settingstest::SaveScreenshot(&dialog, shots[i]));
    }
    dialog.Hide();
}

TEST_F(PreferencesDialogTest, OkStoresEveryOptionAndTheNoticeComesOnlyForAChangedPath) {
    settings_.SetVehicleDatabasePath("/data/Fleet.vdb");
    struct Case {
        const char* name;
        const char* path;
        // What the notices must have recorded; an empty list means that no notice may come.
        std::vector<std::string> notices;
    } cases[] = {
        {"path unchanged", "/data/Fleet.vdb", {}},
        // At the notice the other options are stored and the path is not yet.
        {"letter case only", "/data/FLEET.vdb", {"/data/Fleet.vdb|777"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from values other than those it enters: 500 against 777, false against
        // true, 0 against -4. Otherwise the second case would find what the first one stored and
        // prove nothing.
        settings_.SetVehicleDatabasePath("/data/Fleet.vdb");
        settings_.SetPauseDelayTime(500);
        settings_.SetSaveOwnerInfo(false);
        settings_.SetPlaybackSpeed(0);
        TestPreferencesDialog dialog(frame_);
        const int result = RunModal(dialog, [&] {
            Find<wxSpinCtrl>(&dialog, P::kPauseDelayId)->SetValue(777);
            Find<wxCheckBox>(&dialog, P::kSaveOwnerInfoId)->SetValue(true);
            Find<wxSlider>(&dialog, P::kPlaybackSpeedId)->SetValue(-4);
            // ChangeValue sets the text without sending a text event, unlike SetValue.
            Find<wxTextCtrl>(&dialog, P::kDatabasePathId)->ChangeValue(c.path);
            Click(&dialog, wxID_OK);
        });
        EXPECT_EQ(wxID_OK, result);
        // The second case shows that paths are compared by exact letters: Fleet and FLEET count as
        // a change.
        EXPECT_EQ(c.notices, dialog.notices);
        EXPECT_EQ(777u, settings_.GetPauseDelayTime());
        EXPECT_TRUE(settings_.GetSaveOwnerInfo());
        EXPECT_EQ(-4, settings_.GetPlaybackSpeed());
        // The notice still saw the old path, so the new one is stored after it.
        EXPECT_EQ(c.path, settings_.GetVehicleDatabasePath());
    }
}

TEST_F(PreferencesDialogTest, CancelOrTheCloseBoxAfterBrowseKeepsEverythingStored) {
    settings_.SetVehicleDatabasePath("/data/Fleet.vdb");
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        TestPreferencesDialog dialog(frame_);
        dialog.chosenPath = "/elsewhere/other.vdb";
        wxString shownAfterBrowse;
        const int result = RunModal(dialog, [&] {
            Click(&dialog, P::kBrowseId);
            // Read while the dialog is still running, to show that Browse did change the field
            // that is then thrown away.
            shownAfterBrowse = Find<wxTextCtrl>(&dialog, P::kDatabasePathId)->GetValue();
            Find<wxSpinCtrl>(&dialog, P::kPriority2WaitId)->SetValue(99);
            if (closeBox) {
                // The default close handling of a wxDialog acts as Cancel, so both rounds expect
                // the same end code.
                dialog.Close();
            } else {
                Click(&dialog, wxID_CANCEL);
            }
        });
        EXPECT_EQ(wxID_CANCEL, result);
        EXPECT_EQ(1, dialog.browses);
        EXPECT_EQ("/elsewhere/other.vdb", shownAfterBrowse) << "Browse fills the field";
        EXPECT_TRUE(dialog.notices.empty());
        EXPECT_EQ("/data/Fleet.vdb", settings_.GetVehicleDatabasePath());
        // 10 is the default; the 99 entered in the dialog must not have reached the settings.
        EXPECT_EQ(10u, settings_.GetPriority2PidFrameWaitCount());
    }

    // A Browse that ends without OK leaves the field; OK then stores no new path.
    TestPreferencesDialog dialog(frame_);
    // Browse now returns false before it copies chosenPath, so the field keeps the stored path. OK
    // then finds no change, and no notice comes.
    dialog.browseAnswersOk = false;
    dialog.chosenPath = "/never/this.vdb";
    EXPECT_EQ(wxID_OK, RunModal(dialog, [&] {
                  Click(&dialog, P::kBrowseId);
                  Click(&dialog, wxID_OK);
              }));
    EXPECT_TRUE(dialog.notices.empty());
    EXPECT_EQ("/data/Fleet.vdb", settings_.GetVehicleDatabasePath());
}

TEST_F(PreferencesDialogTest, WithoutGlobalSettingsTheControlsKeepTheirStartAndOkStoresNothing) {
    settings_.SetPauseDelayTime(900);
    // Taken away before the dialog is built, so neither loading nor storing finds any settings.
    SetGlobalSettings(nullptr);
    TestPreferencesDialog dialog(frame_);
    EXPECT_EQ(0, Spin(&dialog, P::kPauseDelayId)) << "the control's own start, nothing loaded";
    EXPECT_EQ(wxID_OK, RunModal(dialog, [&] { Click(&dialog, wxID_OK); }));
    SetGlobalSettings(&settings_);
    // The control held 0, so storing it would have replaced the 900.
    EXPECT_EQ(900u, settings_.GetPauseDelayTime());
    EXPECT_TRUE(dialog.notices.empty());
}

}  // namespace
