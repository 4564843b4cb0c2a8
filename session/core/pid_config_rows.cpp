/*
 * Maintains the visible rows of the PID list as an ordered list of ids, with an index from id to
 * row number beside it. Records are not stored here: cells, images and counts read them from the
 * configuration on each call. Setting a filter only stores its text; RebuildList applies it,
 * dropping rows that no longer match, appending new ones and sorting again. FindPid loosens the
 * filters step by step and rebuilds until the wanted row can appear. Whatever reorders the ids
 * must rebuild the index as well.
 */
#include "session/core/pid_config_rows.h"

#include <algorithm>
#include <utility>

#include <wx/translation.h>

#include "session/core/pid_configuration.h"

namespace {

const char kPidRowsInternalCategory[] = "Internal";

wxString Utf8(const char* text) { return wxString::FromUTF8(text); }

// The key is the exact UTF-8 text, so index lookups respect letter case, unlike the filter and
// sort comparisons.
std::string Key(const wxString& text) { return std::string(text.utf8_str()); }

bool PidRowsIsInternal(const ObdiiPidInfo& info) {
    return Utf8(info.Category).IsSameAs(kPidRowsInternalCategory, false);
}

bool PidRowsFilterKeeps(const wxString& filter, const wxString& value) {
    return filter.IsSameAs(kParameterFilterAll, false) || filter.IsSameAs(value, false);
}

// The unit a PID is shown in: English for a unit system other than 0.
wxString ShownUnit(const ObdiiPidInfo& info) {
    return Utf8(info.UnitSystem != 0 ? info.EnglishUnits : info.MetricUnits);
}

int CompareText(const char* a, const char* b) { return Utf8(a).CmpNoCase(Utf8(b)); }

// Below zero when a sorts before b by the column's key.
int CompareBy(int column, const ObdiiPidInfo& a, const ObdiiPidInfo& b) {
    switch (column) {
        case kPidColumnId: return CompareText(a.UniqueId, b.UniqueId);
        case kPidColumnName: return CompareText(a.Name, b.Name);
        case kPidColumnUnits: return ShownUnit(a).CmpNoCase(ShownUnit(b));
        case kPidColumnCategory: return CompareText(a.Category, b.Category);
        case kPidColumnType:
            return CompareText(GetParameterTypeName(a.ParameterType),
                               GetParameterTypeName(b.ParameterType));
        case kPidColumnManufacturer: return CompareText(a.Manufacturer, b.Manufacturer);
        case kPidColumnPriority:
            // Compared rather than subtracted, since with unsigned values 1 - 2 would wrap to a
            // large positive number.
            return a.Priority < b.Priority ? -1 : (a.Priority > b.Priority ? 1 : 0);
        // An unknown column makes all rows equal.
        default: return 0;
    }
}

bool SortsBefore(const wxString& a, const wxString& b) { return a.CmpNoCase(b) < 0; }

// Joins the outcomes of two rebuilds in sequence, so that a caller adding choice items from the
// result misses none from the first.
void Merge(PidConfigRows::RebuildResult& into, const PidConfigRows::RebuildResult& from) {
    into.rowsChanged = into.rowsChanged || from.rowsChanged;
    for (int i = 0; i < 3; ++i) {
        into.added[i].insert(into.added[i].end(), from.added[i].begin(), from.added[i].end());
    }
}

}  // namespace

PidConfigRows::PidConfigRows(const PidConfiguration& configuration)
    : configuration_(configuration) {
    // The three slots are category, type and manufacturer, in the order MatchesFilters reads them;
    // each starts with "All" as both filter and only item.
    for (int i = 0; i < 3; ++i) {
        filters_[i] = kParameterFilterAll;
        items_[i].push_back(kParameterFilterAll);
    }
}

const wxString& PidConfigRows::GetFilter(PidConfigFilter filter) const {
    return filters_[static_cast<int>(filter)];
}

void PidConfigRows::SetFilter(PidConfigFilter filter, const wxString& text) {
    filters_[static_cast<int>(filter)] = text;
}

std::vector<wxString> PidConfigRows::GetChoiceItems(PidConfigFilter filter) const {
    std::vector<wxString> items = items_[static_cast<int>(filter)];
    // Sorts a copy, so the stored items stay in the order they were found. "All" is sorted like
    // the others and may not come first: "AFR" goes before it.
    std::stable_sort(items.begin(), items.end(), SortsBefore);
    return items;
}

bool PidConfigRows::MatchesFilters(const ObdiiPidInfo& info) const {
    // Comes before the filters, so an internal PID stays hidden even with all of them at "All".
    if (PidRowsIsInternal(info)) return false;
    if (supportedOnly_ && info.Supported == 0) return false;
    if (!PidRowsFilterKeeps(filters_[0], Utf8(info.Category))) return false;
    if (!PidRowsFilterKeeps(filters_[2], Utf8(info.Manufacturer))) return false;
    const wxString& type = filters_[1];
    // Tested before the name is looked up, so a PID whose type has no name is still shown under
    // "All", but under no other type filter.
    if (type.IsSameAs(kParameterFilterAll, false)) return true;
    const wxString typeName = Utf8(GetParameterTypeName(info.ParameterType));
    return !typeName.empty() && type.IsSameAs(typeName, false);
}

bool PidConfigRows::AddChoice(PidConfigFilter filter, const std::string& seenKey,
                              const wxString& text, RebuildResult& result) {
    const int i = static_cast<int>(filter);
    // The key is recorded even when the text is empty, so a value is handled once and an empty one
    // is never offered. Keys outlive a rebuild, which keeps items from being added again later.
    if (!seen_[i].insert(seenKey).second) return false;
    if (text.empty()) return false;
    items_[i].push_back(text);
    result.added[i].push_back(text);
    return true;
}

// Works in two passes: drop rows that lost their record or no longer match, then append matching
// table rows not yet listed. Choice items come only from appended rows and are not removed when
// rows go.
PidConfigRows::RebuildResult PidConfigRows::RebuildList() {
    RebuildResult result;
    std::vector<wxString> kept;
    kept.reserve(ids_.size());
    ObdiiPidInfo info;
    for (const wxString& id : ids_) {
        if (configuration_.GetPidInfo(BaseString(id.utf8_str()), info) && MatchesFilters(info)) {
            kept.push_back(id);
        } else {
            result.rowsChanged = true;
        }
    }
    if (result.rowsChanged) {
        ids_ = std::move(kept);
        // The second pass uses the index to tell which ids are listed, so it must be right before
        // that pass starts. If B leaves A, B, C, the index becomes A 0, C 1 and a new D is
        // appended at 2.
        RebuildIndex();
    }

    const uint32_t count = configuration_.GetPidInfoCount();
    for (uint32_t row = 0; row < count; ++row) {
        // A table swapped meanwhile ends the walk.
        if (!configuration_.GetPidInfoByIndex(static_cast<int32_t>(row), info)) break;
        const wxString id = Utf8(info.UniqueId);
        if (index_.count(Key(id)) != 0 || !MatchesFilters(info)) continue;
        // Entered at once so that a second table row with the same id is skipped. The position is
        // provisional; the sort below renumbers all rows.
        index_.emplace(Key(id), static_cast<long>(ids_.size()));
        ids_.push_back(id);
        result.rowsChanged = true;

        const wxString category = Utf8(info.Category);
        if (!category.IsSameAs(kPidRowsInternalCategory, false)) {
            AddChoice(PidConfigFilter::kCategory, Key(category), category, result);
        }
        // Types are remembered by number and offered by their untranslated name, which is also
        // what the type filter compares with.
        AddChoice(PidConfigFilter::kType, std::to_string(info.ParameterType),
                  Utf8(GetParameterTypeName(info.ParameterType)), result);
        const wxString manufacturer = Utf8(info.Manufacturer);
        AddChoice(PidConfigFilter::kManufacturer, Key(manufacturer), manufacturer, result);
    }
    // Appended rows sit at the end until now; this puts them in place under the column last
    // chosen.
    if (result.rowsChanged) SortByColumn(sortColumn_);
    return result;
}

void PidConfigRows::SortByColumn(int column) {
    // Remembered for later rebuilds, even when the column is out of range and the order therefore
    // stays as it is.
    sortColumn_ = column;
    if (column >= kPidColumnId && column < kPidColumnCount) {
        // Each id's record is looked up once, not once per comparison.
        std::vector<std::pair<wxString, ObdiiPidInfo>> rows;
        rows.reserve(ids_.size());
        for (const wxString& id : ids_) {
            ObdiiPidInfo info;
            configuration_.GetPidInfo(BaseString(id.utf8_str()), info);
            rows.emplace_back(id, info);
        }
        // Ascending only. The sort is not stable, so rows with equal keys, such as two of priority
        // 1, have no fixed order between them.
        std::sort(rows.begin(), rows.end(), [column](const auto& a, const auto& b) {
            return CompareBy(column, a.second, b.second) < 0;
        });
        for (size_t i = 0; i < rows.size(); ++i) ids_[i] = rows[i].first;
    }
    RebuildIndex();
}

void PidConfigRows::RebuildIndex() {
    // Needed because emplace leaves an existing key's old row number in place.
    index_.clear();
    for (size_t i = 0; i < ids_.size(); ++i) index_.emplace(Key(ids_[i]), static_cast<long>(i));
}

wxString PidConfigRows::GetRowId(long row) const {
    // The empty text is what callers test to recognise a row that does not exist.
    if (row < 0 || static_cast<size_t>(row) >= ids_.size()) return wxString();
    return ids_[static_cast<size_t>(row)];
}

// The id must match in letter case too; -1 means it is not visible.
long PidConfigRows::FindRow(const wxString& uniqueId) const {
    const auto found = index_.find(Key(uniqueId));
    return found == index_.end() ? -1 : found->second;
}

wxString PidConfigRows::GetCellText(long row, int column) const {
    ObdiiPidInfo info;
    const wxString id = GetRowId(row);
    // Looked up for every cell, so a changed record shows at the next repaint without a rebuild,
    // and a vanished one gives blank cells.
    if (id.empty() || !configuration_.GetPidInfo(BaseString(id.utf8_str()), info)) {
        return wxString();
    }
    switch (column) {
        case kPidColumnId: return Utf8(info.UniqueId);
        case kPidColumnName: return Utf8(info.Name);
        case kPidColumnUnits: {
            const wxString english = Utf8(info.EnglishUnits);
            const wxString metric = Utf8(info.MetricUnits);
            const wxString shown = ShownUnit(info);
            if (english.IsSameAs(metric, false)) return shown;
            // With "mph" and "km/h", unit system 1 gives "mph  (mph,km/h)" and 0 gives "km/h
            // (mph,km/h)".
            return wxString::Format("%s  (%s,%s)", shown, english, metric);
        }
        case kPidColumnCategory: return Utf8(info.Category);
        case kPidColumnType: {
            const char* name = GetParameterTypeName(info.ParameterType);
            // An empty name is not passed on for translation, because gettext catalogues keep
            // their header under the empty text.
            return *name != '\0' ? wxGetTranslation(Utf8(name)) : wxString();
        }
        case kPidColumnManufacturer: return Utf8(info.Manufacturer);
        case kPidColumnPriority: return wxString::Format("%u", info.Priority);
        default: return wxString();
    }
}

int PidConfigRows::GetCellImage(long row, int column) const {
    // Only the id column carries the image that combines the check mark with the supported state.
    if (column != kPidColumnId) return kPidImageNone;
    ObdiiPidInfo info;
    const wxString id = GetRowId(row);
    const BaseString key(id.utf8_str());
    if (id.empty() || !configuration_.GetPidInfo(key, info)) return kPidImageNone;
    const bool supported = info.Supported != 0;
    if (configuration_.IsPidSelected(key)) {
        return supported ? kPidImageCheckedSupported : kPidImageCheckedUnsupported;
    }
    return supported ? kPidImageUncheckedSupported : kPidImageUncheckedUnsupported;
}

PidConfigCounts PidConfigRows::GetCounts() const {
    PidConfigCounts counts;
    // Visible counts the filtered rows; the other three cover the whole table without internal
    // PIDs, whatever the filters. With 100 rows, 4 of them internal, total is 96.
    counts.visible = static_cast<int>(ids_.size());
    const uint32_t count = configuration_.GetPidInfoCount();
    ObdiiPidInfo info;
    for (uint32_t row = 0; row < count; ++row) {
        if (!configuration_.GetPidInfoByIndex(static_cast<int32_t>(row), info)) break;
        if (PidRowsIsInternal(info)) continue;
        ++counts.total;
        if (info.Supported != 0) ++counts.supported;
        if (configuration_.IsPidSelected(info.UniqueId)) ++counts.selected;
    }
    return counts;
}

// The order is visible, total, supported, selected, the same as in InitialStatusTexts.
std::vector<wxString> PidConfigRows::StatusTexts(const PidConfigCounts& counts) {
    return {wxString::Format(_("Visible PIDs: %d"), counts.visible),
            wxString::Format(_("Total PIDs: %d"), counts.total),
            wxString::Format(_("Total Supported PIDs: %d"), counts.supported),
            wxString::Format(_("Total Selected PIDs: %d"), counts.selected)};
}

std::vector<wxString> PidConfigRows::InitialStatusTexts() {
    return {_("Visible PIDs: 0"), _("Total PIDs: 0"), _("Supported PIDs: 0"),
            _("Selected PIDs: 0")};
}

ParameterListing PidConfigRows::SearchCandidates(bool allPids) const {
    ParameterListing listing;
    ObdiiPidInfo info;
    // Captures the record by reference, so each call adds whichever one was read last; call it
    // only after a successful read.
    auto add = [&listing, &info] {
        listing.texts.push_back(ParameterDisplayText(info));
        listing.ids.push_back(Utf8(info.UniqueId));
    };
    // The whole table is offered regardless of filters, internal PIDs included; otherwise only the
    // visible rows, in their shown order.
    if (allPids) {
        const uint32_t count = configuration_.GetPidInfoCount();
        for (uint32_t row = 0; row < count; ++row) {
            if (!configuration_.GetPidInfoByIndex(static_cast<int32_t>(row), info)) break;
            add();
        }
    } else {
        for (const wxString& id : ids_) {
            if (configuration_.GetPidInfo(BaseString(id.utf8_str()), info)) add();
        }
    }
    return listing;
}

PidConfigRows::FindResult PidConfigRows::FindPid(const wxString& uniqueId) {
    FindResult result;
    ObdiiPidInfo info;
    // An id without a record returns before the switch or any filter is touched.
    if (!configuration_.GetPidInfo(BaseString(uniqueId.utf8_str()), info)) return result;
    // The switch is cleared only for an unsupported PID, the one case where it hides the row.
    if (info.Supported == 0 && supportedOnly_) {
        supportedOnly_ = false;
        result.switchCleared = true;
        Merge(result.rebuilt, RebuildList());
    }
    // The filters are reset only if the row is still hidden. An unsupported "Fuel" PID under the
    // filter "Engine" needs both steps and two rebuilds; a supported one needs only this step.
    if (FindRow(uniqueId) < 0) {
        for (wxString& filter : filters_) filter = kParameterFilterAll;
        result.filtersReset = true;
        Merge(result.rebuilt, RebuildList());
    }
    // Searched after the rebuilds, since their sorting may have moved the row.
    for (size_t i = 0; i < ids_.size(); ++i) {
        if (ids_[i].IsSameAs(uniqueId, false)) {
            result.outcome = FindOutcome::kFound;
            result.row = static_cast<long>(i);
            return result;
        }
    }
    // An internal PID ends here: it has a record, but no filter setting makes it visible.
    result.outcome = FindOutcome::kNotFound;
    return result;
}
