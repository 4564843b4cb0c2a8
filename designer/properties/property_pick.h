// How the point rows' pick buttons reach the designer: the object selected in the object tree
// and a pick on the canvas. The designer frame installs its own while it is open; without one
// there is no canvas to pick on, and a pick is cancelled. GUI thread only.
#ifndef ORV_DESIGNER_PROPERTIES_PROPERTY_PICK_H
#define ORV_DESIGNER_PROPERTIES_PROPERTY_PICK_H

#include "designer/core/property_text.h"

class ZandelObject;

class PropertyPickSource {
public:
    virtual ~PropertyPickSource();
    // The object selected in the object tree, or null.
    virtual const ZandelObject* GetSelectedObject() = 0;
    // Lets the user click a point on the canvas: true with it in canvas units, false (point
    // untouched) when the user cancelled.
    virtual bool PickPoint(PGPoint& point) = 0;
};

// Not owned; null removes it.
void SetPropertyPickSource(PropertyPickSource* source);
PropertyPickSource* GetPropertyPickSource();

#endif
