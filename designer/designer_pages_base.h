// The property page of a dashboard object in the designer's grid: the "Object" category with
// the visible flag, the id and the description, which every kind shows. The kinds' own
// categories come with their pages.
#ifndef ORV_DESIGNER_DESIGNER_PAGES_BASE_H
#define ORV_DESIGNER_DESIGNER_PAGES_BASE_H

class wxPropertyGrid;
class ZandelObject;

// Appends the object's page to the grid (which the caller has cleared), showing its values.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelObject* object);
// Reads every property of the page back into the object, which built it, and marks the object
// dirty.
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelObject* object);

#endif
