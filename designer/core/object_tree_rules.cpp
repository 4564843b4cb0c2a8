/*
 * Supplies the tree window's labels, colours and menus and carries out its edits on the object
 * model. One table ties each add item's id and texts to an object kind; the submenu, the lookup by
 * id and the creation of new objects read it, so they agree. The edits work on the parent and
 * sibling links, and paste, move and delete set a dirty flag on what they changed. Whether a
 * command is allowed is answered separately by the menu's enabling rule, and the confirmation
 * texts are handed out for the caller to show before it runs the edit.
 */
#include "designer/core/object_tree_rules.h"

#include <wx/intl.h>

#include "vector/core/vector_choice.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_document.h"
#include "vector/core/vector_text.h"

namespace {

// Keeps the menu entry next to the type id that ZandelCreateObject takes, so a label and the
// object it creates are changed in one place.
struct TreeRulesAddItem {
    DashMenuEntry entry;
    uint32_t type;
};

// Rows are found by id, so their order here is free, but an id must appear once because the first
// match wins. The ids 10453 to 10461 must all be present: DashAddObjectEntries counts through them
// by number.
const TreeRulesAddItem kTreeRulesAddItems[] = {
    {{kDashMenuAddLayer, wxTRANSLATE("Layer"), wxTRANSLATE("Add a new layer object")},
     kZandelLayer},
    {{kDashMenuAddContainer, wxTRANSLATE("Container"), wxTRANSLATE("Add a new container object")},
     kZandelContainer},
    {{kDashMenuAddLine, wxTRANSLATE("Line"), wxTRANSLATE("Add a new line object")}, kZandelLine},
    {{10454, wxTRANSLATE("Ellipse"), wxTRANSLATE("Add a new ellipse object")}, kZandelEllipse},
    {{10455, wxTRANSLATE("Rectangle"), wxTRANSLATE("Add a new rectangle object")},
     kZandelRectangle},
    {{10456, wxTRANSLATE("Rounded Rectangle"), wxTRANSLATE("Add a new rounded rectangle object")},
     kZandelRoundRectangle},
    {{10457, wxTRANSLATE("Arc"), wxTRANSLATE("Add a new arc object")}, kZandelArc},
    {{10458, wxTRANSLATE("Polygon"), wxTRANSLATE("Add a new polygon object")}, kZandelPolygon},
    {{10459, wxTRANSLATE("Bezier Curve"), wxTRANSLATE("Add a new curve object")}, kZandelCurve},
    {{10460, wxTRANSLATE("Pie Wedge"), wxTRANSLATE("Add a new wedge object")}, kZandelWedge},
    {{kDashMenuAddPath, wxTRANSLATE("Path"), wxTRANSLATE("Add a new path object")}, kZandelPath},
    {{kDashMenuAddPicture, wxTRANSLATE("Picture"), wxTRANSLATE("Add a new picture object")},
     kZandelPicture},
    {{kDashMenuAddTickMarks, wxTRANSLATE("Tick Marks"), wxTRANSLATE("Add a new tick marks object")},
     kZandelTickMarks},
    {{kDashMenuAddText, wxTRANSLATE("Text"), wxTRANSLATE("Add a new text object")}, kZandelText},
    {{kDashMenuAddNeedle, wxTRANSLATE("Needle"), wxTRANSLATE("Add a new needle object")},
     kZandelNeedle},
    {{kDashMenuAddCondition, wxTRANSLATE("Condition"), wxTRANSLATE("Add a new condition object")},
     kZandelCondition},
    {{kDashMenuAddStateTracker, wxTRANSLATE("State Tracker"),
      wxTRANSLATE("Add a new state tracker object")},
     kZandelStateTracker},
    {{kDashMenuAddStateItem, wxTRANSLATE("State Item"), wxTRANSLATE("Add a new state item object")},
     kZandelStateItem},
};

// The result points into the constant table, so it stays valid for the whole run and is not the
// caller's to free.
const TreeRulesAddItem* TreeRulesFindAdd(int id) {
    for (const TreeRulesAddItem& item : kTreeRulesAddItems) {
        if (item.entry.id == id) return &item;
    }
    return nullptr;
}

// Layers and Containers clip; a State Item, although a container, is not counted here.
bool TreeRulesClips(const ZandelObject* object) {
    // Null is an expected input: DashObjectItemColour passes the parent, which the root does not
    // have.
    if (object == nullptr) return false;
    // The type id is tested before the cast because the cast alone could also succeed for a State
    // Item.
    if (object->GetTypeId() != kZandelLayer && object->GetTypeId() != kZandelContainer)
        return false;
    auto* container = dynamic_cast<const ZandelContainer*>(object);
    return container != nullptr && container->IsClipping();
}

// A State Item counts here, unlike in TreeRulesClips, because its transformation can be applied to
// its children too.
bool TreeRulesNormalizable(uint32_t type) {
    return type == kZandelLayer || type == kZandelContainer || type == kZandelStateItem;
}

// Adds a copy of the clipboard as the parent's last child; null when the kind cannot be copied.
ZandelObject* TreeRulesAppendCopy(ZandelObject& parent, const ZandelObject& clipboard) {
    // The clone is complete before it is attached, so an object can be pasted into itself without
    // the copy containing itself. Once AddChild has run the parent owns the copy, and the returned
    // pointer is only for further changes.
    ZandelObject* copy = clipboard.Clone();
    if (copy != nullptr) parent.AddChild(copy);
    return copy;
}

}  // namespace

wxString DashObjectItemLabel(const ZandelObject& object) {
    wxString label = object.GetTypeName();
    if (object.GetTypeId() == kZandelStateItem) {
        // The state is added even when it is empty, which gives " <>"; the id and description
        // below leave out their brackets when they have no text.
        if (auto* item = dynamic_cast<const ZandelStateItem*>(&object))
            label += wxString::Format(" <%s>", wxString::FromUTF8(item->GetStateId().c_str()));
    }
    // A kind name K with the id bg and the description Backdrop becomes "K [bg] (Backdrop)". The
    // strings are converted from UTF-8 explicitly, so letters outside ASCII do not depend on the
    // locale.
    const BaseString id = object.GetId();
    if (!id.IsEmpty()) label += wxString::Format(" [%s]", wxString::FromUTF8(id.c_str()));
    const BaseString description = object.GetDescription();
    if (!description.IsEmpty())
        label += wxString::Format(" (%s)", wxString::FromUTF8(description.c_str()));
    return label;
}

DashItemColour DashObjectItemColour(const ZandelObject& object) {
    if (!object.IsVisible(true)) return DashItemColour::kHidden;
    // The object's own clipping is tested before its role in the parent: a clipping Container that
    // is the first child of a clipping Layer is blue, not green.
    if (TreeRulesClips(&object)) return DashItemColour::kClipping;
    const ZandelObject* parent = object.GetParent();
    // TreeRulesClips is false for null, so the parent is dereferenced only when there is one.
    if (TreeRulesClips(parent) && parent->GetFirstChild() == &object)
        return DashItemColour::kClipShape;
    return DashItemColour::kDefault;
}

RgbaColor DashItemColourRgb(DashItemColour colour) {
    switch (colour) {
        case DashItemColour::kHidden: return RgbaColor(255, 0, 0, 255);
        case DashItemColour::kClipping: return RgbaColor(0, 0, 255, 255);
        case DashItemColour::kClipShape: return RgbaColor(0, 128, 0, 255);
        case DashItemColour::kDefault: break;
    }
    return RgbaColor();
}

const std::vector<DashMenuEntry>& DashPopupEntries() {
    // Built on the first call and shared by later ones. The rows hold pointers to English
    // literals, so the list does not depend on the language in use at that moment.
    static const std::vector<DashMenuEntry> entries = {
        {kDashMenuAddObject, wxTRANSLATE("Add Object"),
         wxTRANSLATE("Adds a new child dashboard object")},
        {0, nullptr, nullptr},
        {kDashMenuNormalize, wxTRANSLATE("Normalize Children"),
         wxTRANSLATE("Permanently normalizes child points according to the current rules.")},
        {kDashMenuMoveUp, wxTRANSLATE("Move Object Up"),
         wxTRANSLATE("Moves the selected dashboard object up one object")},
        {kDashMenuMoveDown, wxTRANSLATE("Move Object Down"),
         wxTRANSLATE("Moves the selected dashboard object down one object")},
        {kDashMenuCopy, wxTRANSLATE("Copy Object"),
         wxTRANSLATE("Copies the selected dashboard object")},
        {kDashMenuCut, wxTRANSLATE("Cut Object"),
         wxTRANSLATE("Cuts the selected dashboard object")},
        {kDashMenuPasteBefore, wxTRANSLATE("Paste Before Object"),
         wxTRANSLATE("Pastes copied object before the selected dashboard object")},
        {kDashMenuPasteAfter, wxTRANSLATE("Paste After Object"),
         wxTRANSLATE("Pastes copied object after the selected dashboard object")},
        {kDashMenuPasteAsChild, wxTRANSLATE("Paste as Child of Object"),
         wxTRANSLATE("Pastes copied object as a child of the selected dashboard object")},
        {kDashMenuDelete, wxTRANSLATE("Delete Object"),
         wxTRANSLATE("Deletes the selected dashboard object")},
    };
    return entries;
}

std::vector<DashMenuEntry> DashAddObjectEntries(uint32_t selectedType) {
    // The lookup's result is dereferenced without a test, so an id used in this function must have
    // a row in kTreeRulesAddItems; a new item needs its row first.
    const auto add = [](int id) { return TreeRulesFindAdd(id)->entry; };
    const DashMenuEntry separator = {0, nullptr, nullptr};
    switch (selectedType) {
        case kZandelDashboard: return {add(kDashMenuAddLayer)};
        case kZandelStateTracker: return {add(kDashMenuAddStateItem)};
        case kZandelLayer:
        case kZandelContainer:
        case kZandelNeedle:
        case kZandelStateItem: {
            std::vector<DashMenuEntry> entries = {add(kDashMenuAddContainer),
                                                  separator,
                                                  add(kDashMenuAddTickMarks),
                                                  add(kDashMenuAddNeedle),
                                                  add(kDashMenuAddCondition),
                                                  add(kDashMenuAddStateTracker),
                                                  separator};
            // Adds nine items, 10453 Line to 10461 Path, in id order. The ids between the two ends
            // have no names of their own, so a new kind placed in this range also appears here.
            for (int id = kDashMenuAddLine; id <= kDashMenuAddPath; ++id)
                entries.push_back(add(id));
            entries.push_back(add(kDashMenuAddPicture));
            entries.push_back(add(kDashMenuAddText));
            return entries;
        }
        // Gives the submenu one row to show. The id has no row in the add table, so
        // NewDashObjectForMenuItem makes nothing for it.
        default: return {{kDashMenuAddNone, wxTRANSLATE("(none)"), ""}};
    }
}

const DashMenuEntry* FindDashAddEntry(int id) {
    const TreeRulesAddItem* item = TreeRulesFindAdd(id);
    return item != nullptr ? &item->entry : nullptr;
}

bool DashPopupItemEnabled(int id, const ZandelObject& selected, const ZandelObject* clipboard) {
    const bool root = selected.GetTypeId() == kZandelDashboard;
    const ZandelObject* parent = selected.GetParent();
    switch (id) {
        case kDashMenuNormalize: return TreeRulesNormalizable(selected.GetTypeId());
        case kDashMenuMoveUp:
        case kDashMenuMoveDown:
        case kDashMenuCopy:
        case kDashMenuCut:
        case kDashMenuDelete: return !root;
        case kDashMenuPasteBefore:
        case kDashMenuPasteAfter:
            // The clipboard is tested first because an empty one is null and there would be
            // nothing for CanAcceptChild to judge.
            if (root || clipboard == nullptr) return false;
            return parent == nullptr || parent->CanAcceptChild(clipboard);
        case kDashMenuPasteAsChild:
            return clipboard != nullptr && selected.CanAcceptChild(clipboard);
        case kDashMenuAddNone: return false;
        // The add items and the "Add Object" entry itself end up here. They need no test of the
        // kind, since DashAddObjectEntries has already offered only what suits it.
        default: return true;
    }
}

ZandelObject* NewDashObjectForMenuItem(int id) {
    const TreeRulesAddItem* item = TreeRulesFindAdd(id);
    if (item == nullptr) return nullptr;
    ZandelObject* object = ZandelCreateObject(item->type);
    if (object == nullptr) return nullptr;
    if (item->type == kZandelTickMarks) {
        object->AddChild(ZandelCreateObject(kZandelLine));
        auto* label = new ZandelText;
        // As a printf format this writes a number without decimals, 12.7 as "13".
        label->SetText("%.0f");
        object->AddChild(label);
    } else if (item->type == kZandelCondition) {
        for (const char* branch : {wxTRANSLATE("True"), wxTRANSLATE("False")}) {
            ZandelObject* container = ZandelCreateObject(kZandelContainer);
            // The translated word is stored in the object, so the description keeps the language
            // in use when the Condition was made. The UTF-8 buffer is a temporary that lives to
            // the end of this statement, long enough for the BaseString to be built from it.
            container->SetDescription(BaseString(wxGetTranslation(branch).utf8_str().data()));
            object->AddChild(container);
        }
    }
    return object;
}

// Walks back over the previous siblings and counts them, so the third child gives 2 and an object
// without siblings gives 0. The cost grows with the position.
int DashChildIndex(const ZandelObject& object) {
    int index = 0;
    for (const ZandelObject* before = object.GetPrevSibling(); before != nullptr;
         before = before->GetPrevSibling()) {
        ++index;
    }
    return index;
}

// The copy starts as the last child and moves up a place at a time until the selected object
// follows it (before) or precedes it (after).
namespace {

ZandelObject* TreeRulesPasteBeside(ZandelObject& selected, const ZandelObject& clipboard,
                                   bool before) {
    ZandelObject* parent = selected.GetParent();
    if (parent == nullptr) return nullptr;
    // With children A, B, C and B selected, the copy X starts as A B C X. Pasting after stops at A
    // B X C; pasting before takes one more step to A X B C.
    ZandelObject* copy = TreeRulesAppendCopy(*parent, clipboard);
    if (copy == nullptr) return nullptr;
    // The loop has no other exit. It relies on the selected object being a child of this same
    // parent, and on the copy starting behind it and moving one place with each call.
    while ((before ? copy->GetNextSibling() : copy->GetPrevSibling()) != &selected)
        parent->MoveChildUp(copy);
    copy->SetDirty(true);
    return copy;
}

}  // namespace

ZandelObject* PasteCopyBefore(ZandelObject& selected, const ZandelObject& clipboard) {
    return TreeRulesPasteBeside(selected, clipboard, true);
}

ZandelObject* PasteCopyAfter(ZandelObject& selected, const ZandelObject& clipboard) {
    return TreeRulesPasteBeside(selected, clipboard, false);
}

// The paste functions do not ask CanAcceptChild themselves; DashPopupItemEnabled does. A caller
// that does not come through the menu has to ask first.
ZandelObject* PasteCopyAsChild(ZandelObject& selected, const ZandelObject& clipboard) {
    ZandelObject* copy = TreeRulesAppendCopy(selected, clipboard);
    if (copy != nullptr) copy->SetDirty(true);
    return copy;
}

bool MoveDashObjectUp(ZandelObject& object) {
    ZandelObject* parent = object.GetParent();
    if (parent == nullptr || object.GetPrevSibling() == nullptr) return false;
    // Both neighbours are known to exist by now, so the move changes the order and the dirty mark
    // below records a real change.
    parent->MoveChildUp(&object);
    object.SetDirty(true);
    return true;
}

bool MoveDashObjectDown(ZandelObject& object) {
    ZandelObject* parent = object.GetParent();
    if (parent == nullptr || object.GetNextSibling() == nullptr) return false;
    parent->MoveChildDown(&object);
    object.SetDirty(true);
    return true;
}

void DeleteDashObject(ZandelObject* object) {
    if (object == nullptr || object->GetParent() == nullptr) return;
    // The parent is fetched first because the object is gone by the time the parent is marked
    // dirty. RemoveChild has to come before the delete, or the parent would keep a pointer to
    // freed memory. Callers must drop their own pointers to the object and its descendants.
    ZandelObject* parent = object->GetParent();
    parent->RemoveChild(object);
    delete object;
    parent->SetDirty(true);
}

wxString DashDeleteQuestion() {
    return _("You are about to delete the selected dashboard object, and all of it's "
             "children.\n\nDo you want to continue?");
}

wxString DashNormalizeQuestion() {
    const char* const lines[] = {
        wxTRANSLATE("You are about to recalculate all the points of this objects children using"),
        wxTRANSLATE("the current offset, rotation, and scaling set in this object. However, if"),
        wxTRANSLATE("you have changed the scaling, this may produce undesirable effects with"),
        wxTRANSLATE("certain things (like gradients, etc.). Also, some objects cannot store"),
        wxTRANSLATE("rotation information, so some rotation settings may be lost."),
        "",
        wxTRANSLATE("Are you sure you want to continue?"),
    };
    wxString text;
    for (const char* line : lines) {
        // The line break goes in front of each line except the first, recognised by the text still
        // being empty. The result therefore has no break at its end.
        if (!text.empty()) text += "\n";
        // An empty line adds only its break and is not looked up, because gettext catalogues keep
        // their header under the empty key.
        if (*line != '\0') text += wxGetTranslation(line);
    }
    return text;
}

wxString DashConfirmCaption() { return _("Confirm"); }

bool NormalizeDashObject(ZandelObject& object) {
    if (!TreeRulesNormalizable(object.GetTypeId())) return false;
    auto* container = dynamic_cast<ZandelContainer*>(&object);
    // The type test above sets the rule; the cast is still checked because the call below needs a
    // real container.
    if (container == nullptr) return false;
    // Runs at once without asking, so a caller that wants a confirmation shows
    // DashNormalizeQuestion beforehand.
    container->ApplyTransformToChildren();
    return true;
}
