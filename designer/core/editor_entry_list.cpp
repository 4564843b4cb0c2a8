/*
 * Keeps the entry texts, the selection and the modified flag in step for the list editors, and
 * converts numbers to and from field text. A derived model supplies two hooks: one writes an entry
 * into the fields, the other builds an entry from them. Adding, moving and selecting end by
 * showing the selected entry, which overwrites typed field text; Update and Remove leave the
 * fields alone.
 */
#include "designer/core/editor_entry_list.h"

#include <algorithm>
#include <utility>

wxString FormatEditorCoordinate(double value) {
    return FormatDoubleText(value, kEditorCoordinatePrecision, true);
}

wxString FormatEditorOffset(double value) {
    return FormatDoubleText(value, kEditorOffsetPrecision, true);
}

double ReadEditorNumber(const wxString& text) { return ReadLeadingDouble(text); }

uint8_t ReadEditorComponent(const wxString& text) {
    // The conversion to unsigned wraps modulo 2^32 before the mask, so negative input is well
    // defined: -200 becomes 0xFFFFFF38 and yields 56.
    return static_cast<uint8_t>(static_cast<uint32_t>(ReadLeadingInt32(text)) & 0xFFu);
}

PGPoint ListEditorModel::FieldsPoint(size_t xField) const {
    return PGPoint{FieldNumber(xField), FieldNumber(xField + 1)};
}

void ListEditorModel::ShowPoint(size_t xField, const PGPoint& point) {
    SetField(xField, FormatEditorCoordinate(point.x));
    SetField(xField + 1, FormatEditorCoordinate(point.y));
}

void ListEditorModel::ShowPickedPoint(size_t xField, const PGPoint& canvasPoint,
                                      const ZandelObject* selected) {
    ShowPoint(xField, PickedPointInObjectSpace(selected, canvasPoint));
}

void ListEditorModel::Select(int index) {
    const bool inside = index >= 0 && static_cast<size_t>(index) < entries_.size();
    selection_ = inside ? index : kNoSelection;
    ShowSelection();
}

bool ListEditorModel::Update() {
    if (selection_ == kNoSelection) return false;
    wxString updated;
    if (!UpdatedEntry(entries_[static_cast<size_t>(selection_)], updated)) return false;
    entries_[static_cast<size_t>(selection_)] = updated;
    modified_ = true;
    return true;
}

bool ListEditorModel::Remove() {
    if (selection_ == kNoSelection) return false;
    entries_.erase(entries_.begin() + selection_);
    selection_ = kNoSelection;
    modified_ = true;
    return true;
}

bool ListEditorModel::MoveUp() { return CanMoveUp() && Swap(selection_ - 1); }

bool ListEditorModel::MoveDown() { return CanMoveDown() && Swap(selection_ + 1); }

// Both indices must be inside the list; MoveUp and MoveDown check that before calling. The
// selection moves first, so that ShowSelection shows the entry that was moved.
bool ListEditorModel::Swap(int other) {
    std::swap(entries_[static_cast<size_t>(selection_)], entries_[static_cast<size_t>(other)]);
    selection_ = other;
    modified_ = true;
    ShowSelection();
    return true;
}

void ListEditorModel::AddEntry(const wxString& text) {
    entries_.push_back(text);
    // With entries A and B, adding A again gives A, B, A and selects index 0, so a following
    // Update or Remove acts on the first copy. The constructors' fill goes through here too.
    selection_ =
        static_cast<int>(std::find(entries_.begin(), entries_.end(), text) - entries_.begin());
    modified_ = true;
    ShowSelection();
}

void ListEditorModel::ShowSelection() {
    if (selection_ != kNoSelection) ShowEntry(entries_[static_cast<size_t>(selection_)]);
}
