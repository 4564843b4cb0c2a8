// The window tests of the designer's list editor dialogs: a parent frame, a scripted canvas
// pick that notes where the dialog was while the user picked, a scripted colour dialog, and
// the user's actions on a dialog's controls (typing into a field, pressing a button, choosing
// an entry of the list).
#ifndef ORV_TESTS_DESIGNER_EDITOR_DIALOG_FIXTURE_H
#define ORV_TESTS_DESIGNER_EDITOR_DIALOG_FIXTURE_H

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>

#include <functional>
#include <string>
#include <vector>

#include "designer/editors/color_stop_prompts.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/designer/property_grid_fixture.h"

namespace editordialogtest {

using Strings = std::vector<std::string>;

using propertytest::Utf8;

// The user's actions on a dialog's controls, and what they show.
// The text of the field with that id, and typing a text into it.
std::string FieldText(wxWindow* dialog, int id);
void Type(wxWindow* dialog, int id, const char* text);
// The texts of the fields with these ids, in order.
Strings FieldTexts(wxWindow* dialog, const std::vector<int>& ids);
// A press of the button with that id, as a click sends it.
void Click(wxWindow* dialog, int id);
// The user's choice of the list's entry at that index.
void ChooseEntry(wxWindow* dialog, int index);
Strings Entries(wxWindow* dialog);
int SelectedEntry(wxWindow* dialog);
// Whether the control is enabled after the dialog's user-interface update.
bool Enabled(wxWindow* dialog, int id);
std::string Label(wxWindow* dialog, int id);

// What every list editor is: its class, derived from the toolkit's dialog, the window name
// "dialog", the resize border and the blocked events; the buttons with their labels (the list's
// Update, Remove, Up, Down, OK and Cancel added to those given); the labels of its static texts
// in order; and the dialog fitted to its sizer, which makes the fitted size the least one.
struct ButtonLabel {
    int id;
    const char* label;
};
void ExpectListEditor(wxDialog* dialog, const char* className, std::vector<ButtonLabel> buttons,
                      const Strings& staticLabels);

// The scripted pick of the property tests that also notes the picking dialog's position.
class PlaceNotingPick : public propertytest::ScriptedPick {
public:
    bool PickPoint(PGPoint& point) override;

    wxWindow* dialog = nullptr;
    std::vector<wxPoint> placesDuringPick;
};

// Answers the colour dialog with a colour (none scripted is a Cancel) and notes what it was
// opened with.
class ScriptedColors : public ColorStopPrompts {
public:
    bool ChooseColor(wxWindow* parent, const RgbaColor& start, RgbaColor& chosen) override;

    bool answers = false;
    RgbaColor answer;
    int dialogs = 0;
    wxWindow* parentGiven = nullptr;
    RgbaColor startGiven;
};

// Acts inside the modal loop of every dialog shown modally while it lives: the action runs
// once the loop is running, and must end the dialog.
class ModalUser : public wxModalDialogHook {
public:
    explicit ModalUser(std::function<void(wxDialog*)> action);
    ~ModalUser() override;
    int dialogs = 0;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    std::function<void(wxDialog*)> action_;
};

class EditorDialogTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the dialog (not modally) and lets it be drawn.
    template <typename Dialog>
    Dialog* Open(Dialog* dialog) {
        dialog->Show();
        PumpWindowEvents();
        return dialog;
    }

    wxFrame* frame_ = nullptr;
    PlaceNotingPick pick_;
    ScriptedColors colors_;
};

}  // namespace editordialogtest

#endif
