/*
 * Lets a test act as the user of a list editor dialog without real pointer or key input: texts are
 * set straight into the fields, and presses and choices are sent as command events that are
 * handled before the helper returns. A dialog opened modelessly is driven from the test body; a
 * modal one blocks its caller, so ModalUser queues an action for its loop. SetUp installs a
 * scripted pick and colour prompt that record their calls, and TearDown removes them. Helpers that
 * act assert that their control exists, while those that read return a substitute value.
 */
#include "tests/designer/editor_dialog_fixture.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "designer/editors/entry_list_dialog.h"
#include "designer/properties/property_pick.h"

namespace editordialogtest {

// The place is noted before the scripted answer is given, that is, while the dialog is still out
// of the way. Without a dialog set, nothing is noted.
bool PlaceNotingPick::PickPoint(PGPoint& point) {
    if (dialog != nullptr) placesDuringPick.push_back(dialog->GetPosition());
    return ScriptedPick::PickPoint(point);
}

// The call is recorded before the answer is decided, so a cancelled prompt counts too. On false,
// chosen is left untouched.
bool ScriptedColors::ChooseColor(wxWindow* parent, const RgbaColor& start, RgbaColor& chosen) {
    ++dialogs;
    parentGiven = parent;
    startGiven = start;
    if (!answers) return false;
    chosen = answer;
    return true;
}

// The hook is active from construction to destruction, so the scope of the object decides which
// dialogs it acts on.
ModalUser::ModalUser(std::function<void(wxDialog*)> action) : action_(std::move(action)) {
    Register();
}

ModalUser::~ModalUser() { Unregister(); }

int ModalUser::Enter(wxDialog* dialog) {
    ++dialogs;
    // Enter is called before the modal loop starts, when there is no loop yet for the action to
    // end. Queued, it runs once the loop handles events; this object must live until then.
    dialog->CallAfter([this, dialog] { action_(dialog); });
    // wxID_NONE lets the dialog be shown as usual; another value would be returned from ShowModal
    // without showing it.
    return wxID_NONE;
}

void ModalUser::Exit(wxDialog* /*dialog*/) {}

void EditorDialogTest::SetUp() {
    ORV_NEED_DISPLAY();
    frame_ = new wxFrame(nullptr, wxID_ANY, "Designer", wxPoint(40, 40), wxSize(720, 620));
    frame_->Show();
    PumpWindowEvents();
    SetPropertyPickSource(&pick_);
    SetColorStopPrompts(&colors_);
}

void EditorDialogTest::TearDown() {
    // The installed pointers lead to members of this fixture, so they are taken out before it is
    // destroyed.
    SetPropertyPickSource(nullptr);
    SetColorStopPrompts(nullptr);
    // TearDown runs even if SetUp stopped before making the frame.
    if (frame_ != nullptr) {
        frame_->Destroy();
        // Destroy only queues a top-level window for deletion; handling events lets it happen
        // before the next test.
        PumpWindowEvents(true);
    }
}

std::string FieldText(wxWindow* dialog, int id) {
    auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    return field != nullptr ? Utf8(field->GetValue()) : std::string("<no field>");
}

void Type(wxWindow* dialog, int id, const char* text) {
    auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(nullptr, field) << id;
    field->SetValue(wxString::FromUTF8(text));
}

Strings FieldTexts(wxWindow* dialog, const std::vector<int>& ids) {
    Strings texts;
    for (int id : ids) texts.push_back(FieldText(dialog, id));
    return texts;
}

void Click(wxWindow* dialog, int id) {
    auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    ASSERT_NE(nullptr, button) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

void ChooseEntry(wxWindow* dialog, int index) {
    auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(EntryListDialog::kEntryListId));
    ASSERT_NE(nullptr, list);
    // SetSelection sends no event, so the dialog learns of the choice only through the one built
    // below.
    list->SetSelection(index);
    wxCommandEvent choice(wxEVT_LISTBOX, EntryListDialog::kEntryListId);
    choice.SetEventObject(list);
    choice.SetInt(index);
    list->GetEventHandler()->ProcessEvent(choice);
}

Strings Entries(wxWindow* dialog) {
    auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(EntryListDialog::kEntryListId));
    Strings entries;
    if (list == nullptr) return entries;
    for (unsigned int i = 0; i < list->GetCount(); ++i) entries.push_back(Utf8(list->GetString(i)));
    return entries;
}

int SelectedEntry(wxWindow* dialog) {
    auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(EntryListDialog::kEntryListId));
    // -2 marks a missing list, as -1 is wxNOT_FOUND, a list with nothing selected.
    return list != nullptr ? list->GetSelection() : -2;
}

bool Enabled(wxWindow* dialog, int id) {
    // Runs the update handlers now rather than at the next idle time, so the enabled state is
    // current.
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxWindow* control = dialog->FindWindow(id);
    return control != nullptr && control->IsEnabled();
}

std::string Label(wxWindow* dialog, int id) {
    wxWindow* control = dialog->FindWindow(id);
    return control != nullptr ? Utf8(control->GetLabel()) : std::string("<none>");
}

void ExpectListEditor(wxDialog* dialog, const char* className, std::vector<ButtonLabel> buttons,
                      const Strings& staticLabels) {
    EXPECT_EQ(className, Utf8(dialog->GetClassInfo()->GetClassName()));
    EXPECT_TRUE(dialog->IsKindOf(wxCLASSINFO(wxDialog)));
    EXPECT_EQ("dialog", Utf8(dialog->GetName()));
    EXPECT_TRUE(dialog->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_TRUE(dialog->HasFlag(wxRESIZE_BORDER));
    buttons.insert(buttons.end(), {{EntryListDialog::kUpdateId, "Update"},
                                   {EntryListDialog::kRemoveId, "Remove"},
                                   {EntryListDialog::kUpId, "Up"},
                                   {EntryListDialog::kDownId, "Down"},
                                   {wxID_OK, "&OK"},
                                   {wxID_CANCEL, "&Cancel"}});
    for (const ButtonLabel& button : buttons) {
        EXPECT_NE(nullptr, dynamic_cast<wxButton*>(dialog->FindWindow(button.id))) << button.id;
        EXPECT_EQ(button.label, Label(dialog, button.id));
    }
    Strings labels;
    // Only direct children are looked at, in the order they were added to the dialog.
    for (wxWindow* child : dialog->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            labels.push_back(Utf8(text->GetLabel()));
    }
    EXPECT_EQ(staticLabels, labels);
    EXPECT_NE(wxSize(400, 300), dialog->GetSize()) << "the size asked for is not kept";
    EXPECT_EQ(dialog->GetSizer()->GetMinSize(), dialog->GetClientSize());
    EXPECT_EQ(dialog->GetSize(), dialog->GetMinSize());
}

}  // namespace editordialogtest
