// The scheme the designer's list editor dialogs share: the numbers of their fields and entries,
// and the model a dialog is a view of. While a dialog is open its entries are the only copy of
// the list: each entry holds its record as text and nothing else, and the working list is
// rebuilt from the entries on OK.
//
// A dialog keeps one model. Before every action (a button, a selection in the list) it copies
// the texts of its fields into the model with SetField; after it, it shows the model's entries
// and selection in its list box, writes back every field whose text differs from the control's,
// and enables Update, Remove, Up and Down from CanUpdate, CanRemove, CanMoveUp and CanMoveDown.
// On OK it calls the model's Commit and hands the model's list and IsModified to its opener.
#ifndef ORV_DESIGNER_CORE_EDITOR_ENTRY_LIST_H
#define ORV_DESIGNER_CORE_EDITOR_ENTRY_LIST_H

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "designer/core/property_text.h"

// The decimals of the editors' coordinates, and of their offsets (-1: "%f").
constexpr int kEditorCoordinatePrecision = 3;
constexpr int kEditorOffsetPrecision = -1;

// A coordinate as the editors write it: "%.3f", then trailing zeros and a trailing point
// removed. 1.23456 -> 1.235, 0.0004 -> 0, -0.0004 -> -0, 100 -> 100.
wxString FormatEditorCoordinate(double value);
// A colour stop's offset as the editors write it: "%f" (six decimals), then trailing zeros and
// a trailing point removed. 0.1234567 -> 0.123457, 0.5 -> 0.5.
wxString FormatEditorOffset(double value);
// A field or entry read as a number: the leading number as strtod reads it (leading white
// space skipped, the rest ignored), 0 when there is none. A value that is not finite or out
// of a double's range ("inf", "nan", 1e400, and 1e-400 on the small side) also reads as 0, so
// no entry holds a value that cannot be drawn. "12abc" -> 12, "abc" -> 0, "" -> 0.
double ReadEditorNumber(const wxString& text);
// A colour component field: the leading decimal whole number as strtol reads it, held to 32
// signed bits, of which the low eight are kept. 300 -> 44, -1 -> 255, 12.7 -> 12, "" -> 0.
uint8_t ReadEditorComponent(const wxString& text);

class ListEditorModel {
public:
    static constexpr int kNoSelection = -1;

    virtual ~ListEditorModel() = default;

    // The fields above the list; all start empty.
    size_t FieldCount() const { return fields_.size(); }
    const wxString& Field(size_t index) const { return fields_.at(index); }
    void SetField(size_t index, const wxString& text) { fields_.at(index) = text; }

    const std::vector<wxString>& Entries() const { return entries_; }
    // The selected entry's index, or kNoSelection.
    int Selection() const { return selection_; }
    // Set by the fill of a non-empty list and by every change to the entries; never cleared.
    bool IsModified() const { return modified_; }

    // The list box's selection (kNoSelection, or any index outside the list, selects nothing);
    // a selected entry is then shown in the fields. The flag stays.
    void Select(int index);
    // Update: the selected entry becomes the entry that the fields give it; the fields keep
    // their text as typed. False, with nothing changed, without a selection or where the kind
    // of entry takes nothing from the fields.
    bool Update();
    // Remove: the selected entry goes and nothing is selected after it; the fields keep the
    // removed entry's values.
    bool Remove();
    // Up and Down: the selected entry changes places with its neighbour and stays selected, and
    // is shown in the fields again. False at the end of the list or without a selection.
    bool MoveUp();
    bool MoveDown();

    bool CanUpdate() const { return selection_ != kNoSelection; }
    bool CanRemove() const { return selection_ != kNoSelection; }
    bool CanMoveUp() const { return selection_ > 0; }
    bool CanMoveDown() const {
        return selection_ != kNoSelection && static_cast<size_t>(selection_) + 1 < entries_.size();
    }

protected:
    explicit ListEditorModel(size_t fieldCount) : fields_(fieldCount) {}

    // Add an entry: appends the text, selects the first entry of the same text (an earlier
    // duplicate wins), sets the flag and shows the selection.
    void AddEntry(const wxString& text);
    // Writes the record of the entry into the fields.
    virtual void ShowEntry(const wxString& entry) = 0;
    // The text of the entry after Update from the fields; false leaves the entry and the flag.
    virtual bool UpdatedEntry(const wxString& entry, wxString& updated) const = 0;

    double FieldNumber(size_t index) const { return ReadEditorNumber(fields_.at(index)); }
    // A point held in the field pair at xField (x) and xField + 1 (y): read, and written with
    // the number texts of its coordinates.
    PGPoint FieldsPoint(size_t xField) const;
    void ShowPoint(size_t xField, const PGPoint& point);
    // A point picked on the canvas, in canvas units, mapped into the coordinates of the
    // selected object's own points and shown in the field pair at xField.
    void ShowPickedPoint(size_t xField, const PGPoint& canvasPoint, const ZandelObject* selected);
    // An entry added per item of the list, in order, each with the text that text(item) gives.
    template <typename List, typename Text>
    void AddEntries(const List& list, Text text) {
        for (uint32_t i = 0; i < list.Count(); ++i) AddEntry(text(*list.Item(i)));
    }

private:
    void ShowSelection();
    bool Swap(int other);

    std::vector<wxString> fields_;
    std::vector<wxString> entries_;
    int selection_ = kNoSelection;
    bool modified_ = false;
};

#endif
