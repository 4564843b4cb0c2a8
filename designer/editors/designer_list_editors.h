// What the designer puts behind its grid rows while its frame is open: the three list editor
// dialogs for the list rows' buttons, and the pick of a point on the canvas for the point rows
// and the editors' Pick buttons (the floating status window's pick, with the object selected in
// the object tree). GUI thread only.
#ifndef ORV_DESIGNER_EDITORS_DESIGNER_LIST_EDITORS_H
#define ORV_DESIGNER_EDITORS_DESIGNER_LIST_EDITORS_H

#include "designer/properties/property_list_editors.h"
#include "designer/properties/property_pick.h"

// Makes the list editor dialogs with the row's list and request.
class DesignerListEditorFactory : public ListEditorFactory {
public:
    std::unique_ptr<ListEditorDialog<wxArrayPGPoint>> MakePointEditor(
        const wxArrayPGPoint& list, const ListEditorRequest& request) override;
    std::unique_ptr<ListEditorDialog<ZandelPathStructArray>> MakePathEditor(
        const ZandelPathStructArray& list, const ListEditorRequest& request) override;
    std::unique_ptr<ListEditorDialog<ZandelColorStopArray>> MakeColorStopEditor(
        const ZandelColorStopArray& list, const ListEditorRequest& request) override;
};

// The open designer frame's floating status window picks, and its object tree tells the
// selection; without a frame nothing is selected and every pick is cancelled.
class DesignerPickSource : public PropertyPickSource {
public:
    const ZandelObject* GetSelectedObject() override;
    bool PickPoint(PGPoint& point) override;
};

// Installs both for the grid rows, and removes them again.
void InstallDesignerListEditors();
void RemoveDesignerListEditors();

#endif
