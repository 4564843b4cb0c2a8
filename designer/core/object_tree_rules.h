// The object tree window's rules that need no window: item labels and colours, the popup menu's
// items, its "Add Object" submenu for each kind and which items it enables, the objects the add
// items make, and the model edits of the tree commands with the places the tree mirrors.
#ifndef ORV_DESIGNER_CORE_OBJECT_TREE_RULES_H
#define ORV_DESIGNER_CORE_OBJECT_TREE_RULES_H

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "graphics/rgba_color.h"

class ZandelObject;

// Ids of the popup menu's items.
enum : int {
    kDashMenuAddObject = 10304,
    kDashMenuNormalize = 10305,
    kDashMenuMoveUp = 10306,
    kDashMenuMoveDown = 10307,
    kDashMenuCopy = 10308,
    kDashMenuCut = 10309,
    kDashMenuPasteBefore = 10310,
    kDashMenuPasteAfter = 10311,
    kDashMenuPasteAsChild = 10312,
    kDashMenuDelete = 10313,
    kDashMenuAddNone = 10404,  // "(none)": the kind holds no children
    kDashMenuAddLayer = 10405,
    kDashMenuAddContainer = 10406,
    kDashMenuAddLine = 10453,
    kDashMenuAddPath = 10461,
    kDashMenuAddPicture = 10553,
    kDashMenuAddTickMarks = 10554,
    kDashMenuAddText = 10555,
    kDashMenuAddNeedle = 10556,
    kDashMenuAddCondition = 10557,
    kDashMenuAddStateTracker = 10558,
    kDashMenuAddStateItem = 10559,
};

// The tree item's text: the kind name, then " <state>" for a State Item, " [id]" when the id
// is set and " (description)" when the description is.
wxString DashObjectItemLabel(const ZandelObject& object);

// The text colour of an item below the root, first rule that holds: hidden (own flag) red;
// a clipping Layer or Container blue; the first child of a clipping Layer or Container (the
// shape that clips its siblings) dark green; else the control's default.
enum class DashItemColour { kDefault, kHidden, kClipping, kClipShape };
DashItemColour DashObjectItemColour(const ZandelObject& object);
// The colour's red, green and blue (the default gives black; the window uses its own).
RgbaColor DashItemColourRgb(DashItemColour colour);

// A popup or submenu item: 0 as id is a separator. Label and help are English, translated where
// the menu is built.
struct DashMenuEntry {
    int id;
    const char* label;
    const char* help;
};

// The popup menu: "Add Object", a separator, then normalize, move, copy, cut, paste and delete.
const std::vector<DashMenuEntry>& DashPopupEntries();
// The "Add Object" submenu for the selected object's kind: "Layer" for the root; the drawing
// kinds for a Layer, Container, Needle or State Item; "State Item" for a State Tracker; the
// disabled "(none)" for every other kind.
std::vector<DashMenuEntry> DashAddObjectEntries(uint32_t selectedType);
// The add item of the menu id, or null.
const DashMenuEntry* FindDashAddEntry(int id);

// Whether the popup's item is enabled for the selected object and the clipboard (null when
// empty): nothing moves, copies, cuts, pastes beside or deletes the root; normalize only for a
// Layer, Container or State Item; a paste only of an object the receiving object accepts as a
// child (the selected object for "as child", its parent for before and after).
bool DashPopupItemEnabled(int id, const ZandelObject& selected, const ZandelObject* clipboard);

// A new object for an add item with its kind's defaults (the caller owns it), or null for any
// other id. Tick Marks come with their templates, a Line and a Text "%.0f"; a Condition with a
// Container described "True" and one described "False".
ZandelObject* NewDashObjectForMenuItem(int id);

// The object's place among its parent's children, counted from 0; 0 for the root.
int DashChildIndex(const ZandelObject& object);

// A deep copy of the clipboard object added beside the selected object (which must have a
// parent) or as its last child; the copy, owned by its new parent and marked dirty, or null
// when nothing was added (the kind cannot be copied, or the selected object has no parent).
ZandelObject* PasteCopyBefore(ZandelObject& selected, const ZandelObject& clipboard);
ZandelObject* PasteCopyAfter(ZandelObject& selected, const ZandelObject& clipboard);
ZandelObject* PasteCopyAsChild(ZandelObject& selected, const ZandelObject& clipboard);

// Swap the object with its previous or next sibling and mark it dirty; false, changing
// nothing, at the end of the list or for the root.
bool MoveDashObjectUp(ZandelObject& object);
bool MoveDashObjectDown(ZandelObject& object);

// Takes the object out of its parent, deletes it with its descendants and marks the parent
// dirty; nothing for the root.
void DeleteDashObject(ZandelObject* object);

// The questions before a delete and a normalize, and their caption "Confirm" (translated).
wxString DashDeleteQuestion();
wxString DashNormalizeQuestion();
wxString DashConfirmCaption();

// Applies a Layer's, Container's or State Item's transformation to its children for good and
// resets it; false, changing nothing, for any other kind.
bool NormalizeDashObject(ZandelObject& object);

#endif
