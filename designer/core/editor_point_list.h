// The point list editor's entries and model: fields X and Y, one entry per point.
#ifndef ORV_DESIGNER_CORE_EDITOR_POINT_LIST_H
#define ORV_DESIGNER_CORE_EDITOR_POINT_LIST_H

#include "designer/core/editor_entry_list.h"

// The entry of a point: "12.5, 40" (coordinates as FormatEditorCoordinate writes them).
wxString PointEntryText(const PGPoint& point);
// An entry read back: x from the text before the first ",", y from the text after the first
// blank, each by ReadEditorNumber.
PGPoint ReadPointEntry(const wxString& entry);

// The working point list stands for the list in the points' own coordinates, the coordinates
// of the object whose points they are.
class PointListEditorModel : public ListEditorModel {
public:
    enum : size_t { kFieldX, kFieldY, kFieldCount };

    // A copy of the source, one entry added per point in order: so the last point is selected
    // and shown, and the flag is set when the source held a point.
    explicit PointListEditorModel(const wxArrayPGPoint& source = wxArrayPGPoint());

    // Add: an entry for the point that the fields give.
    void Add();
    // Pick: the point picked on the canvas, in canvas units, mapped into the coordinates of
    // the selected object's own points, goes into X and Y. Entries and flag stay.
    void TakePickedPoint(const PGPoint& canvasPoint, const ZandelObject* selected);
    // OK: the working list becomes the points of the entries, in order.
    void Commit();
    const wxArrayPGPoint& Points() const { return points_; }

private:
    void ShowEntry(const wxString& entry) override;
    bool UpdatedEntry(const wxString& entry, wxString& updated) const override;

    wxArrayPGPoint points_;
};

#endif
