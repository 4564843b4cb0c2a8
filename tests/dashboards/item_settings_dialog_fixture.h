// Test support for the item settings dialogs (tables, maps): a dialog of the kind over a host
// frame, answering through scripted prompts, in a fresh folder for its templates; the
// controls' own events as the toolkit sends them; a save run under a file-size limit in a
// child process; and a modal hook that runs the box's settings dialog without showing it.
#ifndef ORV_TESTS_DASHBOARDS_ITEM_SETTINGS_DIALOG_FIXTURE_H
#define ORV_TESTS_DASHBOARDS_ITEM_SETTINGS_DIALOG_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include "tests/dashboards/dashboard_box_fixture.h"

class ItemSettingsDialogTest : public ::testing::Test {
protected:
    // Kind registered by registerKind over a stand-in put back afterwards, the frame shown,
    // and the dialog made over it by make, with the scripted prompts set by setPrompts.
    void StartDialog(int32_t kind, void (*registerKind)(), const char* folderPattern,
                     const std::function<wxDialog*(wxWindow* parent)>& make);
    void TearDown() override;

    wxWindow* FindControl(int id) const;
    template <typename Control>
    Control* Find(int id) const {
        auto* control = dynamic_cast<Control*>(FindControl(id));
        EXPECT_NE(nullptr, control) << id;
        return control;
    }
    // The control's own event, as the toolkit sends it after the user's change.
    void Send(int id, wxEventType type, int selection = 0, const wxString& text = wxString());
    void Click(int id) { Send(id, wxEVT_BUTTON); }

    std::string Path(const char* name) const { return folder_ + "/" + name; }
    wxString WxPath(const char* name) const { return wxString::FromUTF8(Path(name).c_str()); }
    void WriteFile(const std::string& path, const std::string& bytes) const;
    static std::string FileBytes(const std::string& path);
    void ExpectAsked(size_t index, const char* text, const char* caption, long style);
    // Runs save in a child whose files may not grow past 16 bytes: it must answer false and
    // report exactly the message as an error; the names in the folder afterwards.
    std::vector<std::string> ExpectLimitedSaveReported(const std::function<bool()>& save,
                                                       const char* message);

    std::unique_ptr<ScopedDashboardItemKind> kindGuard_;
    std::string folder_;
    DashboardHostFrame* frame_ = nullptr;
    wxDialog* window_ = nullptr;
    ScriptedBoxPrompts prompts_;
};

// Runs the box's settings dialog of type Dialog without showing it: act edits it, then it
// ends with answer; keeps its title and parent.
template <typename Dialog>
class SettingsDialogScript : public wxModalDialogHook {
public:
    SettingsDialogScript() { Register(); }
    ~SettingsDialogScript() override { Unregister(); }
    std::function<void(Dialog&)> act;
    int answer = wxID_CANCEL;
    std::string title;
    wxWindow* parent = nullptr;

protected:
    int Enter(wxDialog* dialog) override {
        auto* settings = dynamic_cast<Dialog*>(dialog);
        if (settings == nullptr) return wxID_CANCEL;
        title = std::string(dialog->GetTitle().utf8_str());
        parent = dialog->GetParent();
        if (act) act(*settings);
        return answer;
    }
    void Exit(wxDialog*) override {}
};

#endif
