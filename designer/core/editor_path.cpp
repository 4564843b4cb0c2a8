/*
 * Edits a path as one text entry per drawing item, with three coordinate pairs as the fields. The
 * item's kind decides how many pairs are read when an entry is built. Selecting an entry parses it
 * back into the fields, and Commit parses all the entries into the item list, which until then
 * holds the source's drawable items.
 */
#include "designer/core/editor_path.h"

#include "designer/core/editor_records.h"
#include "designer/core/property_text_lists.h"

namespace {

constexpr size_t kEditorPathPoints = 3;

// The X field of the item's point 0, 1 or 2.
size_t PathEditorPointField(size_t pointIndex) {
    // Relies on the field enum alternating X and Y in point order: point 2 gives 0 + 2 * 2 = 4,
    // which is kFieldX3.
    return PathEditorModel::kFieldX1 + 2 * pointIndex;
}

}  // namespace

wxString PathEntryText(const ZandelPathStruct& item) {
    return EditorRecordText(item, BuildPathText, kEditorCoordinatePrecision);
}

ZandelPathStruct ReadPathEntry(const wxString& entry) {
    ZandelPathStruct close;
    close.type = kPathClose;
    return EditorRecordRead(entry, ParsePathText, close);
}

PathEditorModel::PathEditorModel(const ZandelPathStructArray& source)
    : ListEditorModel(kFieldCount), items_(DrawnPathItems(source)) {
    AddEntries(items_, PathEntryText);
}

bool PathEditorModel::AddItem(uint32_t kind) {
    if (PathKindPointCount(kind) < 0) return false;
    // Adding shows the new entry, so values typed for points the kind does not use are replaced by
    // 0.
    AddEntry(PathEntryText(FieldsItem(kind)));
    return true;
}

void PathEditorModel::TakePickedPoint(size_t pointIndex, const PGPoint& canvasPoint,
                                      const ZandelObject* selected) {
    if (pointIndex >= kEditorPathPoints) return;
    ShowPickedPoint(PathEditorPointField(pointIndex), canvasPoint, selected);
}

void PathEditorModel::Commit() {
    items_.Clear();
    for (const wxString& entry : Entries()) AppendPathItem(items_, ReadPathEntry(entry));
}

ZandelPathStruct PathEditorModel::FieldsItem(uint32_t kind) const {
    ZandelPathStruct item;
    item.type = kind;
    const int count = PathKindPointCount(kind);
    for (int p = 0; p < count; ++p) {
        AppendPointToList(item.points, FieldsPoint(PathEditorPointField(static_cast<size_t>(p))));
    }
    return item;
}

void PathEditorModel::ShowEntry(const wxString& entry) {
    const ZandelPathStruct item = ReadPathEntry(entry);
    for (size_t p = 0; p < kEditorPathPoints; ++p) {
        const PGPoint* point = item.points.Item(static_cast<uint32_t>(p));
        // Every pair is written, so no coordinates of an earlier selection remain: "line_to(10,
        // 20.5);" shows 10 and 20.5, then four zeros.
        ShowPoint(PathEditorPointField(p), point != nullptr ? *point : PGPoint{0.0, 0.0});
    }
}

bool PathEditorModel::UpdatedEntry(const wxString& entry, wxString& updated) const {
    const ZandelPathStruct item = ReadPathEntry(entry);
    // A close_path has a count of 0 and is refused here, though AddItem accepts it, because it has
    // no points to take from the fields.
    if (PathKindPointCount(item.type) <= 0) return false;
    updated = PathEntryText(FieldsItem(item.type));
    return true;
}
