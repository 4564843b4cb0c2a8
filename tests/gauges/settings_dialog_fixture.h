// What the tests of the item settings dialogs share: a host view whose prompts are scripted,
// one dialog over it of the kind registered for the test, the user's actions on its controls
// (typing, ticking, picking, the spin arrows, showing a page), the preview's box drawn afresh,
// and a scratch folder for template files. GUI thread only.
#ifndef ORV_TESTS_GAUGES_SETTINGS_DIALOG_FIXTURE_H
#define ORV_TESTS_GAUGES_SETTINGS_DIALOG_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "dashboards/dash_board.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_item_kinds.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"

inline std::string SettingsDialogUtf8(const wxString& text) { return text.utf8_string(); }

// A scratch folder removed with its files.
class SettingsDialogFolder {
public:
    SettingsDialogFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base ? base : "/tmp") + "/settings_dialog_XXXXXX";
        if (mkdtemp(&pattern[0]) != nullptr) path_ = pattern;
    }
    ~SettingsDialogFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    SettingsDialogFolder(const SettingsDialogFolder&) = delete;
    SettingsDialogFolder& operator=(const SettingsDialogFolder&) = delete;
    wxString Path(const std::string& name) const { return wxString::FromUTF8(path_ + "/" + name); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path_ + "/" + name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ + "/" + name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    std::string path_;
};

template <class DialogType>
class SettingsDialogFixture : public ::testing::Test {
protected:
    // The host frame with kind registered by registerKind (put back after the test), and one
    // dialog over its view.
    void SetUpDialog(int32_t kind, void (*registerKind)()) {
        guard_ = std::make_unique<ScopedDashboardItemKind>(CountingDashboardItemKind(kind));
        registerKind();
        frame_ = new DashboardHostFrame(wxSize(640, 480));
        ASSERT_TRUE(frame_->ShowAndWait());
        dialog_ = Open();
    }
    void TearDown() override {
        if (dialog_ != nullptr) dialog_->Destroy();
        if (frame_ != nullptr) frame_->Destroy();
        PumpWindowEvents(true);
        guard_.reset();
    }
    // A dialog over the host view, whose prompts it asks.
    DialogType* Open() { return new DialogType(frame_->GetView(), DialogType::ID_DIALOG); }
    ScriptedBoxPrompts& Prompts() { return frame_->GetView()->prompts; }

    template <typename T>
    T* Find(int id, DialogType* dialog = nullptr) {
        T* control = dynamic_cast<T*>((dialog ? dialog : dialog_)->FindWindow(id));
        EXPECT_NE(control, nullptr) << "control " << id;
        return control;
    }
    void Send(wxWindow* control, wxEventType type, int value = 0) {
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        event.SetInt(value);
        control->GetEventHandler()->ProcessEvent(event);
    }
    void Click(int id, DialogType* dialog = nullptr) {
        Send(Find<wxButton>(id, dialog), wxEVT_BUTTON);
    }
    // Typing: the text changes and the control reports it.
    void Type(int id, const char* text) { Find<wxTextCtrl>(id)->SetValue(text); }
    std::string Shown(int id, DialogType* dialog = nullptr) {
        return SettingsDialogUtf8(Find<wxTextCtrl>(id, dialog)->GetValue());
    }
    void Check(int id, bool on) {
        wxCheckBox* check = Find<wxCheckBox>(id);
        check->SetValue(on);
        Send(check, wxEVT_CHECKBOX, on);
    }
    void Choose(int radioId) {
        auto* radio = Find<wxRadioButton>(radioId);
        radio->SetValue(true);
        Send(radio, wxEVT_RADIOBUTTON, 1);
    }
    void Pick(int id, int item) {
        auto* control = Find<wxWindow>(id);
        if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
            combo->SetSelection(item);
            Send(combo, wxEVT_COMBOBOX, item);
        } else if (auto* list = dynamic_cast<wxListBox*>(control)) {
            list->SetSelection(item);
            Send(list, wxEVT_LISTBOX, item);
        } else if (auto* choice = dynamic_cast<wxChoice*>(control)) {
            choice->SetSelection(item);
            Send(choice, wxEVT_CHOICE, item);
        }
    }
    // The selected text of a list, choice or combo box.
    std::string Selected(int id) {
        auto* control = Find<wxWindow>(id);
        if (auto* items = dynamic_cast<wxItemContainerImmutable*>(control))
            return SettingsDialogUtf8(items->GetStringSelection());
        if (auto* combo = dynamic_cast<wxComboBox*>(control))
            return SettingsDialogUtf8(combo->GetStringSelection());
        return "(none)";
    }
    // A spin control's arrows, or its text typed.
    void Spin(int id, int position) {
        wxSpinEvent event(wxEVT_SPINCTRL, id);
        event.SetEventObject(Find<wxSpinCtrl>(id));
        event.SetPosition(position);
        Find<wxSpinCtrl>(id)->GetEventHandler()->ProcessEvent(event);
    }
    void SpinText(int id, int value) {
        wxSpinCtrl* spin = Find<wxSpinCtrl>(id);
        spin->SetValue(value);
        Send(spin, wxEVT_TEXT, value);
    }
    int SpinShown(int id) { return Find<wxSpinCtrl>(id)->GetValue(); }
    bool Enabled(int id) { return Find<wxWindow>(id)->IsEnabled(); }
    void ShowPage(int page) {
        dialog_->GetSettingsNotebook()->SetSelection(page);
        guitest::DrainEvents(false);
    }
    // The preview's box drawn afresh, and its item's rectangle in that picture.
    wxImage PreviewImage(DashRect* itemRect = nullptr) {
        DashboardBox* box = dialog_->GetPreview()->GetBoxAt(0);
        const wxImage image = box->PaintBitmap().ConvertToImage();
        if (itemRect != nullptr) *itemRect = box->GetItemInfo()->GetRect();
        return image;
    }

    std::unique_ptr<ScopedDashboardItemKind> guard_;
    DashboardHostFrame* frame_ = nullptr;
    DialogType* dialog_ = nullptr;
};

#endif
