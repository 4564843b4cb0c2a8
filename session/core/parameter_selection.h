// The plain half of picking one parameter from the PID information table: the display text of
// a parameter in lists and search candidates, the filter choices' items and the parameters
// that a set of filters keeps.
#ifndef ORV_SESSION_CORE_PARAMETER_SELECTION_H
#define ORV_SESSION_CORE_PARAMETER_SELECTION_H

#include <vector>

#include <wx/string.h>

#include "engine/core/obdii_pid_info.h"

class PidConfiguration;

// "id: name" without unit texts, "id: name (english,metric)" when the two unit texts differ
// without regard to letter case, else "id: name (english)".
wxString ParameterDisplayText(const ObdiiPidInfo& info);
// The unique id of a display text: the text before the first colon, or the whole text.
wxString ParameterIdFromDisplayText(const wxString& text);

// The text of every filter choice that matches all parameters; never translated.
extern const char kParameterFilterAll[];

enum class ParameterFilterKind { kCategory, kType, kManufacturer };

// The value a row shows in the filter of that kind: its category, the untranslated name of
// its parameter type or its manufacturer; "All" when that is empty.
wxString ParameterFilterValue(const ObdiiPidInfo& info, ParameterFilterKind kind);

// A filter choice's items and its selection.
struct ParameterChoiceItems {
    std::vector<wxString> items;
    int selection = 0;
};

// Fills a filter choice that holds items with current selected: "All" when missing, then the
// value of every row in table order not yet held (compared without regard to case), leaving out
// the "Internal" category; selects current when held, else "All".
ParameterChoiceItems FillParameterChoice(const PidConfiguration& table, ParameterFilterKind kind,
                                         std::vector<wxString> items, const wxString& current);

struct ParameterFilter {
    wxString category = kParameterFilterAll;
    wxString type = kParameterFilterAll;
    wxString manufacturer = kParameterFilterAll;
    bool supportedOnly = true;
};

// The rows a filter keeps, in table order: never an "Internal" one (any case), only supported
// ones when asked, and each filter "All" or equal to the row's value without regard to case.
struct ParameterListing {
    std::vector<wxString> texts;  // display texts
    std::vector<wxString> ids;    // unique ids, at the same index
};
ParameterListing ListParameters(const PidConfiguration& table, const ParameterFilter& filter);

#endif
