// The path editor's entries and model: fields X1, Y1, X2, Y2, X3, Y3 for the up to three points
// of an item, one entry per path item. An entry keeps its kind until it is removed: the kind is
// chosen only by the button that adds it.
#ifndef ORV_DESIGNER_CORE_EDITOR_PATH_H
#define ORV_DESIGNER_CORE_EDITOR_PATH_H

#include "designer/core/editor_entry_list.h"

// The entry of an item: the item in the path text form with coordinates as
// FormatEditorCoordinate writes them: "line_to(10, 20.5);", "curve_to(1, 2, 3, 4, 5, 6);",
// "close_path();". Empty for an item that does not draw (unknown kind, points missing).
wxString PathEntryText(const ZandelPathStruct& item);
// An entry read back into its item; a text that holds no item reads as a close_path.
ZandelPathStruct ReadPathEntry(const wxString& entry);

class PathEditorModel : public ListEditorModel {
public:
    enum : size_t { kFieldX1, kFieldY1, kFieldX2, kFieldY2, kFieldX3, kFieldY3, kFieldCount };

    // A copy of the items of the source that draw (an item of an unknown kind or short of its
    // kind's points is left out, extra points dropped), one entry added per item in order: so
    // the last item is selected and shown, and the flag is set when an item was kept.
    explicit PathEditorModel(const ZandelPathStructArray& source = ZandelPathStructArray());

    // Move To, Line To, Curve To and Close Path: an entry for an item of the kind with the
    // points that the fields give (X1, Y1 for move_to and line_to, all six for curve_to, none
    // for close_path). False, with nothing added, for any other kind.
    bool AddItem(uint32_t kind);
    // The Pick buttons: the point picked on the canvas, in canvas units, mapped into the
    // coordinates of the selected object's own points, goes into the fields of point 0, 1 or
    // 2 (X1/Y1, X2/Y2, X3/Y3). Entries and flag stay.
    void TakePickedPoint(size_t pointIndex, const PGPoint& canvasPoint,
                         const ZandelObject* selected);
    // OK: the working list becomes the items of the entries, in order.
    void Commit();
    const ZandelPathStructArray& Items() const { return items_; }

private:
    ZandelPathStruct FieldsItem(uint32_t kind) const;
    void ShowEntry(const wxString& entry) override;
    bool UpdatedEntry(const wxString& entry, wxString& updated) const override;

    ZandelPathStructArray items_;
};

#endif
