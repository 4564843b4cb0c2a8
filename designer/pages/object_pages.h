// The property pages of the dashboard objects in the designer's grid. Each kind lays out its
// settings as categories of named rows and reads every row back by its name. A kind's page is
// the page of the kind it derives from, its own category and then its shared sub-pages, in this
// order: the live-value binding, the font, the pen, the brush; its apply mirrors that order.
// The vector library knows nothing of the grid: the pages are built here, chosen by the
// object's type id. GUI thread only.
#ifndef ORV_DESIGNER_PAGES_OBJECT_PAGES_H
#define ORV_DESIGNER_PAGES_OBJECT_PAGES_H

#include <wx/string.h>

#include <cstdint>

class wxPropertyGrid;
class ZandelArc;
class ZandelBrush;
class ZandelCondition;
class ZandelContainer;
class ZandelCurve;
class ZandelDashboard;
class ZandelEllipse;
class ZandelLayer;
class ZandelLine;
class ZandelNeedle;
class ZandelObdiiValue;
class ZandelObject;
class ZandelPath;
class ZandelPen;
class ZandelPicture;
class ZandelPolygon;
class ZandelRectangle;
class ZandelRoundRectangle;
class ZandelStateItem;
class ZandelStateTracker;
class ZandelText;
class ZandelTickMarks;
class ZandelWedge;

// The object's whole page, for its kind; the grid is empty before the build and holds the
// page that the same object built before an apply. The apply marks the object dirty.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelObject* object);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelObject* object);
// As the properties window shows a page: the grid cleared and, for an object, its page built
// with booleans as check boxes; null leaves the grid empty.
void FillPropertyPage(wxPropertyGrid* grid, ZandelObject* object);

// The base page of every kind: category "Object" with the visible flag, the id and the
// description. Its apply ends by marking the object dirty.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelObject& object);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelObject& object);

// The sub-pages. The pen's and brush's 8-bit opacities keep the low 8 bits of what was typed.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelPen& pen);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelPen& pen);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelBrush& brush);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelBrush& brush);
// The object's pen page, then its brush page.
void BuildPenAndBrushPages(wxPropertyGrid* grid, ZandelObject& object);
void ApplyPenAndBrushPages(wxPropertyGrid* grid, ZandelObject& object);
// The binding's page; with an index, its category label and row names carry it.
constexpr uint32_t kNoPageIndex = 0xFFFFFFFFu;
void BuildPropertyPage(wxPropertyGrid* grid, ZandelObdiiValue& value,
                       uint32_t index = kNoPageIndex);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelObdiiValue& value,
                       uint32_t index = kNoPageIndex);
void BuildFontPage(wxPropertyGrid* grid, ZandelText& text);
void ApplyFontPage(wxPropertyGrid* grid, ZandelText& text);

// The kinds' pages.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelText& text);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelText& text);
// The root: its passwords show in their stored form, masked; a changed one is stored hashed.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelDashboard& dashboard);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelDashboard& dashboard);
// The base page, then a category of that label with the container's seven rows.
void BuildContainerPage(wxPropertyGrid* grid, ZandelContainer& container, const wxString& label);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelContainer& container);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelContainer& container);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelLayer& layer);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelLayer& layer);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelLine& line);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelLine& line);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelEllipse& ellipse);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelEllipse& ellipse);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelRectangle& rectangle);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelRectangle& rectangle);
// The rectangle's page with category "Rounded Rectangle" put in before "Pen".
void BuildPropertyPage(wxPropertyGrid* grid, ZandelRoundRectangle& rectangle);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelRoundRectangle& rectangle);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelArc& arc);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelArc& arc);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelPolygon& polygon);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelPolygon& polygon);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelCurve& curve);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelCurve& curve);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelWedge& wedge);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelWedge& wedge);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelPath& path);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelPath& path);
// No pen or brush page.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelPicture& picture);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelPicture& picture);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelNeedle& needle);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelNeedle& needle);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelTickMarks& ticks);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelTickMarks& ticks);
void BuildPropertyPage(wxPropertyGrid* grid, ZandelCondition& condition);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelCondition& condition);
// The current state is the tracker's own and is not saved with the document.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelStateTracker& tracker);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelStateTracker& tracker);
// The container page labelled "Container", then category "State Item".
void BuildPropertyPage(wxPropertyGrid* grid, ZandelStateItem& item);
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelStateItem& item);

#endif
