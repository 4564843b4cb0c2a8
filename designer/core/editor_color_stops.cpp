/*
 * Edits a gradient's colour stops as text. The constructor turns a copy of the source into
 * entries, and adding or updating builds a new entry from the five fields. The stop list itself
 * keeps the source's values until Commit parses the entries back into it, so Commit must run
 * before Stops is read for the result.
 */
#include "designer/core/editor_color_stops.h"

#include "designer/core/editor_records.h"
#include "designer/core/property_text_lists.h"

namespace {

wxString EditorStopComponentText(uint8_t component) {
    return wxString::Format("%d", int{component});
}

}  // namespace

wxString ColorStopEntryText(const ZandelColorStop& stop) {
    return EditorRecordText(stop, BuildColorStopText, kEditorOffsetPrecision);
}

ZandelColorStop ReadColorStopEntry(const wxString& entry) {
    return EditorRecordRead(entry, ParseColorStopText, ZandelColorStop{});
}

ColorStopEditorModel::ColorStopEditorModel(const ZandelColorStopArray& source)
    : ListEditorModel(kFieldCount), stops_(source) {
    // The fill runs here and not in the base constructor because AddEntry ends in the virtual
    // ShowEntry, which reaches this class's version only once the base part is built.
    AddEntries(stops_, ColorStopEntryText);
}

void ColorStopEditorModel::Add() { AddEntry(ColorStopEntryText(FieldsStop())); }

RgbaColor ColorStopEditorModel::PickColorStart() const { return FieldsColor(); }

void ColorStopEditorModel::TakePickedColor(const RgbaColor& color) { ShowColor(color); }

RgbaColor ColorStopEditorModel::FieldsColor() const {
    return RgbaColor(ReadEditorComponent(Field(kFieldRed)), ReadEditorComponent(Field(kFieldGreen)),
                     ReadEditorComponent(Field(kFieldBlue)), 255);
}

void ColorStopEditorModel::ShowColor(const RgbaColor& color) {
    SetField(kFieldRed, EditorStopComponentText(color.red));
    SetField(kFieldGreen, EditorStopComponentText(color.green));
    SetField(kFieldBlue, EditorStopComponentText(color.blue));
}

void ColorStopEditorModel::Commit() {
    stops_.Clear();
    for (const wxString& entry : Entries()) {
        const ZandelColorStop stop = ReadColorStopEntry(entry);
        AppendColorStop(stops_, stop.offset, stop.color);
    }
}

ZandelColorStop ColorStopEditorModel::FieldsStop() const {
    ZandelColorStop stop;
    stop.offset = FieldNumber(kFieldOffset);
    stop.color = FieldsColor();
    // Must follow the colour assignment, since FieldsColor sets alpha to 255.
    stop.color.alpha = ReadEditorComponent(Field(kFieldOpacity));
    return stop;
}

void ColorStopEditorModel::ShowEntry(const wxString& entry) {
    const ZandelColorStop stop = ReadColorStopEntry(entry);
    SetField(kFieldOffset, FormatEditorOffset(stop.offset));
    ShowColor(stop.color);
    SetField(kFieldOpacity, EditorStopComponentText(stop.color.alpha));
}

// The old entry is ignored because the fields supply the whole stop. A Red field of 300 gives an
// entry with 44, while the field goes on showing 300.
bool ColorStopEditorModel::UpdatedEntry(const wxString& /*entry*/, wxString& updated) const {
    updated = ColorStopEntryText(FieldsStop());
    return true;
}
