// How the list rows open their editor dialogs: the row makes the dialog with its list, moves it
// where the grid proposes, runs it modally, and takes the dialog's list only when it ended with
// OK and its modified flag is set. Until the list editor dialogs are installed, the built-in
// factory's dialogs end with Cancel at once, so a list row's button changes nothing. GUI
// thread only.
#ifndef ORV_DESIGNER_PROPERTIES_PROPERTY_LIST_EDITORS_H
#define ORV_DESIGNER_PROPERTIES_PROPERTY_LIST_EDITORS_H

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>

#include "designer/core/property_text.h"

class wxWindow;

// What the dialog is made with besides the list.
struct ListEditorRequest {
    wxWindow* parent = nullptr;
    int id = 0;
    wxString caption;
    wxPoint position;
    wxSize size;
    long style = 0;
};

// One list editor dialog, for the one button click that made it.
template <typename List>
class ListEditorDialog {
public:
    virtual ~ListEditorDialog() = default;
    virtual wxSize DialogSize() const = 0;
    virtual void MoveTo(const wxPoint& position) = 0;
    // Runs the dialog modally; the id it ended with.
    virtual int RunModal() = 0;
    virtual bool IsModified() const = 0;
    // The dialog's list, read after it ended.
    virtual const List& GetEditedList() const = 0;
};

class ListEditorFactory {
public:
    virtual ~ListEditorFactory();
    // Each makes the dialog with a copy of the list.
    virtual std::unique_ptr<ListEditorDialog<wxArrayPGPoint>> MakePointEditor(
        const wxArrayPGPoint& list, const ListEditorRequest& request) = 0;
    virtual std::unique_ptr<ListEditorDialog<ZandelPathStructArray>> MakePathEditor(
        const ZandelPathStructArray& list, const ListEditorRequest& request) = 0;
    virtual std::unique_ptr<ListEditorDialog<ZandelColorStopArray>> MakeColorStopEditor(
        const ZandelColorStopArray& list, const ListEditorRequest& request) = 0;
};

// Not owned; null restores the built-in factory.
void SetListEditorFactory(ListEditorFactory* factory);
ListEditorFactory& GetListEditorFactory();

#endif
