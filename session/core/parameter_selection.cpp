/*
 * Turns rows of the PID table into display texts, filter choice items and filtered listings.
 * FillParameterChoice and ListParameters both walk the table through ForEachRow and take each
 * row's value from ParameterFilterValue, so an item offered by a choice compares equal to the rows
 * it came from. Nothing is kept between calls; each result is built from the table as it stands.
 */
#include "session/core/parameter_selection.h"

#include <algorithm>

#include "session/core/pid_configuration.h"

const char kParameterFilterAll[] = "All";

namespace {

const char kSelectionInternalCategory[] = "Internal";

// Letter case is ignored, so "internal" is left out as well.
bool SelectionIsInternal(const ObdiiPidInfo& info) {
    return wxString::FromUTF8(info.Category).IsSameAs(kSelectionInternalCategory, false);
}

bool SelectionFilterKeeps(const wxString& choice, const wxString& value) {
    return choice.IsSameAs(kParameterFilterAll, false) || choice.IsSameAs(value, false);
}

// Every row of the table in order; a row that vanished under a concurrent swap ends the walk.
template <typename Visit>
void ForEachRow(const PidConfiguration& table, Visit visit) {
    // The count is read once, so rows added during the walk are not visited, while a table that
    // shrinks is caught by the failed read below.
    const uint32_t count = table.GetPidInfoCount();
    ObdiiPidInfo info;
    for (uint32_t row = 0; row < count; ++row) {
        if (!table.GetPidInfoByIndex(static_cast<int32_t>(row), info)) break;
        visit(info);
    }
}

}  // namespace

wxString ParameterDisplayText(const ObdiiPidInfo& info) {
    const wxString id = wxString::FromUTF8(info.UniqueId);
    const wxString name = wxString::FromUTF8(info.Name);
    const wxString english = wxString::FromUTF8(info.EnglishUnits);
    const wxString metric = wxString::FromUTF8(info.MetricUnits);
    // Only a PID with neither unit goes without brackets. With "RPM" and "rpm" the text ends in
    // "(RPM)"; with no English unit and "kPa" it ends in "(,kPa)".
    if (english.empty() && metric.empty()) return wxString::Format("%s: %s", id, name);
    if (!english.IsSameAs(metric, false)) {
        return wxString::Format("%s: %s (%s,%s)", id, name, english, metric);
    }
    return wxString::Format("%s: %s (%s)", id, name, english);
}

wxString ParameterIdFromDisplayText(const wxString& text) { return text.BeforeFirst(':'); }

wxString ParameterFilterValue(const ObdiiPidInfo& info, ParameterFilterKind kind) {
    wxString value;
    switch (kind) {
        case ParameterFilterKind::kCategory: value = wxString::FromUTF8(info.Category); break;
        case ParameterFilterKind::kType:
            value = wxString::FromUTF8(GetParameterTypeName(info.ParameterType));
            break;
        case ParameterFilterKind::kManufacturer:
            value = wxString::FromUTF8(info.Manufacturer);
            break;
    }
    // A row without a category thus counts as "All": it adds no new item to a choice, and a filter
    // set to "Engine" drops it.
    return value.empty() ? wxString(kParameterFilterAll) : value;
}

ParameterChoiceItems FillParameterChoice(const PidConfiguration& table, ParameterFilterKind kind,
                                         std::vector<wxString> items, const wxString& current) {
    // Searches afresh on each call, because a push_back may invalidate iterators found earlier.
    auto find = [&items](const wxString& text) {
        return std::find_if(items.begin(), items.end(),
                            [&text](const wxString& item) { return item.IsSameAs(text, false); });
    };
    // Must come before the walk, so that rows with an empty value, which read as "All", find it
    // already held.
    if (find(kParameterFilterAll) == items.end()) items.push_back(kParameterFilterAll);
    ForEachRow(table, [&](const ObdiiPidInfo& info) {
        const wxString value = ParameterFilterValue(info, kind);
        if (kind == ParameterFilterKind::kCategory &&
            value.IsSameAs(kSelectionInternalCategory, false)) {
            // Leaves only this row out; the walk goes on with the next one.
            return;
        }
        if (find(value) == items.end()) items.push_back(value);
    });
    ParameterChoiceItems out;
    auto selected = find(current);
    // An empty current selects "All" even if the caller's items hold an empty text.
    if (current.empty() || selected == items.end()) selected = find(kParameterFilterAll);
    // The index has to be taken before the items are moved out on the next line.
    out.selection = static_cast<int>(selected - items.begin());
    out.items = std::move(items);
    return out;
}

ParameterListing ListParameters(const PidConfiguration& table, const ParameterFilter& filter) {
    ParameterListing listing;
    ForEachRow(table, [&](const ObdiiPidInfo& info) {
        if (SelectionIsInternal(info)) return;
        if (filter.supportedOnly && info.Supported == 0) return;
        if (!SelectionFilterKeeps(filter.category,
                                  ParameterFilterValue(info, ParameterFilterKind::kCategory)) ||
            !SelectionFilterKeeps(filter.type,
                                  ParameterFilterValue(info, ParameterFilterKind::kType)) ||
            !SelectionFilterKeeps(filter.manufacturer,
                                  ParameterFilterValue(info, ParameterFilterKind::kManufacturer))) {
            return;
        }
        // Both lists grow together, so a position picked among the texts gives the id at the same
        // index.
        listing.texts.push_back(ParameterDisplayText(info));
        listing.ids.push_back(wxString::FromUTF8(info.UniqueId));
    });
    return listing;
}
