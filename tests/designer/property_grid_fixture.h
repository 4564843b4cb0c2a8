// The window tests of the designer's custom grid rows: a frame with a status bar holding one
// property grid, scripted stand-ins for the canvas pick, the list editor dialogs and the image
// row's file dialog, and the user's actions on a row (typing into it, pressing its button).
#ifndef ORV_TESTS_DESIGNER_PROPERTY_GRID_FIXTURE_H
#define ORV_TESTS_DESIGNER_PROPERTY_GRID_FIXTURE_H

#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "designer/properties/property_list_editors.h"
#include "designer/properties/property_pick.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/designer/core/property_text_fixture.h"
#include "tests/designer/designer_fixture.h"

namespace propertytest {

using propertytext::Utf8;

// Answers each pick from a queue (an empty queue is a cancel) and counts the picks.
class ScriptedPick : public PropertyPickSource {
public:
    const ZandelObject* GetSelectedObject() override { return selected; }
    bool PickPoint(PGPoint& point) override;

    const ZandelObject* selected = nullptr;
    std::deque<PGPoint> answers;
    int picks = 0;
};

// What one scripted list editor was made with and how it was driven.
struct EditorRun {
    std::string kind;  // "points", "path" or "stops"
    ListEditorRequest request;
    wxSize size;
    wxPoint movedTo = wxDefaultPosition;
    bool ran = false;
};

// Makes editors that end with the scripted id and flag and hand back the scripted list (the
// list they were made with when none is scripted); records every run.
class ScriptedEditors : public ListEditorFactory {
public:
    std::unique_ptr<ListEditorDialog<wxArrayPGPoint>> MakePointEditor(
        const wxArrayPGPoint& list, const ListEditorRequest& request) override;
    std::unique_ptr<ListEditorDialog<ZandelPathStructArray>> MakePathEditor(
        const ZandelPathStructArray& list, const ListEditorRequest& request) override;
    std::unique_ptr<ListEditorDialog<ZandelColorStopArray>> MakeColorStopEditor(
        const ZandelColorStopArray& list, const ListEditorRequest& request) override;

    int result = wxID_OK;
    bool modified = true;
    std::unique_ptr<wxArrayPGPoint> points;
    std::unique_ptr<ZandelPathStructArray> path;
    std::unique_ptr<ZandelColorStopArray> stops;

    // The lists the editors were made with, the last of each kind.
    wxArrayPGPoint pointsGiven;
    ZandelPathStructArray pathGiven;
    ZandelColorStopArray stopsGiven;
    std::vector<std::shared_ptr<EditorRun>> runs;
};

// The designer's prompts, installed for its lifetime, that answer the picture dialog with a
// path (an empty one is a Cancel) and record the dialog and every error box.
class ScriptedImagePrompts : public designertest::ScriptedDesignerPrompts {
public:
    bool ChooseImageFile(wxWindow* parent, const wxString& message, const wxString& wildcard,
                         wxString& path) override;
    void ShowError(wxWindow* parent, const wxString& text, const wxString& caption) override;

    std::string answer;
    int dialogs = 0;
    std::string message;
    std::string wildcard;
    wxWindow* parent = nullptr;
    std::vector<std::string> errors;  // "caption: text"
};

// A property grid that records what its error display is asked to show.
class RecordingGrid : public wxPropertyGrid {
public:
    using wxPropertyGrid::wxPropertyGrid;
    void DoShowPropertyError(wxPGProperty* property, const wxString& message) override;

    std::vector<std::string> errors;
};

// Types the text into the row's editor as the user does, without committing it; false when
// the row has no text editor.
bool TypeIntoEditor(wxPropertyGrid* grid, wxPGProperty* property, const wxString& text);

class PropertyGridTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends the property to the grid, shows it and returns it.
    template <typename Property>
    Property* Add(Property* property) {
        grid_->Append(property);
        grid_->Refresh();
        return property;
    }
    // Types the text into the row's editor and commits it as Enter does; true when the grid
    // reported the row (or one of its children) changed.
    bool TypeInto(wxPGProperty* property, const wxString& text);
    // Types the text without committing it.
    void TypeWithoutCommit(wxPGProperty* property, const wxString& text);
    // Presses the row's button; true when the grid reported the row changed.
    bool PressButton(wxPGProperty* property);
    // The text the row's editor shows while it is selected.
    std::string EditorText(wxPGProperty* property);

    wxFrame* frame_ = nullptr;
    RecordingGrid* grid_ = nullptr;
    std::vector<std::string> changed_;  // names of the properties the grid reported changed
    ScriptedPick pick_;
    ScriptedEditors editors_;
    ScriptedImagePrompts prompts_;
};

}  // namespace propertytest

#endif
