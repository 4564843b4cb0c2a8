/*
 * Edits a list of points as "x, y" texts, built from the two fields and parsed back into the point
 * list on Commit, so committed coordinates carry the three decimals of the text.
 */
#include "designer/core/editor_point_list.h"

wxString PointEntryText(const PGPoint& point) {
    return FormatEditorCoordinate(point.x) + ", " + FormatEditorCoordinate(point.y);
}

PGPoint ReadPointEntry(const wxString& entry) {
    const int comma = entry.Find(',');
    const int blank = entry.Find(' ');
    PGPoint point{0.0, 0.0};
    point.x = ReadEditorNumber(comma == wxNOT_FOUND ? entry : entry.Left(comma));
    // The y value is located by the first blank, not by the comma: "10, 20.5" splits into "10" and
    // "20.5", while "10,20" has no blank and keeps y at 0. PointEntryText must therefore go on
    // writing the blank.
    if (blank != wxNOT_FOUND) point.y = ReadEditorNumber(entry.Mid(blank + 1));
    return point;
}

PointListEditorModel::PointListEditorModel(const wxArrayPGPoint& source)
    : ListEditorModel(kFieldCount), points_(source) {
    AddEntries(points_, PointEntryText);
}

void PointListEditorModel::Add() { AddEntry(PointEntryText(FieldsPoint(kFieldX))); }

void PointListEditorModel::TakePickedPoint(const PGPoint& canvasPoint,
                                           const ZandelObject* selected) {
    ShowPickedPoint(kFieldX, canvasPoint, selected);
}

void PointListEditorModel::Commit() {
    points_.Clear();
    for (const wxString& entry : Entries()) AppendPointToList(points_, ReadPointEntry(entry));
}

void PointListEditorModel::ShowEntry(const wxString& entry) {
    ShowPoint(kFieldX, ReadPointEntry(entry));
}

bool PointListEditorModel::UpdatedEntry(const wxString& /*entry*/, wxString& updated) const {
    updated = PointEntryText(FieldsPoint(kFieldX));
    return true;
}
