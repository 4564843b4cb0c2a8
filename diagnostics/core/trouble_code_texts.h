// What the trouble codes tab shows and sends, as plain functions: the rows of its two lists,
// the lamp decision, the manufacturer list of its commands, the description page of a lookup,
// its printable page and the rows of the extra-information dialog. Texts are translated
// through the current catalog.
#ifndef ORV_DIAGNOSTICS_CORE_TROUBLE_CODE_TEXTS_H
#define ORV_DIAGNOSTICS_CORE_TROUBLE_CODE_TEXTS_H

#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "app/core/obdii_events.h"
#include "base/arrays.h"
#include "engine/core/obdii_result_code.h"

// One row of a code list: DTC, Description and ECU columns.
struct TroubleCodeRow {
    wxString Code;
    wxString Description;
    wxString Ecu;
};

// "$%02X": at least two upper-case hexadecimal digits.
wxString FormatEcuAddress(uint32_t address);

// The rows of the stored (pending false) or pending list: one per entry, the description
// "Unknown Diagnostic Trouble Code" when the entry has none. An empty list is one row with an
// empty code: "No Trouble Codes Detected" (or "No Pending Codes Detected") when the read
// succeeded, "Failed to read stored diagnostic trouble codes!" (or the pending text) when it
// failed.
std::vector<TroubleCodeRow> BuildTroubleCodeRows(const TroubleCodeEntryArray& entries,
                                                 ObdiiResultCode readResult, bool pending);

// The malfunction lamp: on when the vehicle reports it on or stored codes were listed. The
// panel shows 1 (CHECK) when on, 2 (OK) when off, and stays 0 (grey, no word) when it is off
// while the last stored read failed: a failed read proves nothing.
struct MilDecision {
    bool On = false;
    int LampState = 0;
};
MilDecision DecideMil(bool milReported, uint32_t storedCount, bool storedReadFailed);

// The manufacturers a read or a lookup sends: the selected name (empty when none), then
// "Generic" unless the selected name is Generic in some letter case.
StringArray BuildManufacturerList(const wxString& selected);
// The first item equal to "Generic" in any letter case, or -1.
int FindGenericManufacturer(const wxArrayString& items);

// The lookup page of the code with the engine's table rows (inserted as they are, markup and
// all); "Unknown Diagnostic Trouble Code" when there are none.
wxString BuildTroubleCodeDescriptionPage(const wxString& code, const wxString& rowsHtml);

// The printable page of both lists as shown. The cell texts are escaped, so the page prints
// what the list shows.
wxString BuildTroubleCodesReportHtml(const std::vector<TroubleCodeRow>& stored,
                                     const std::vector<TroubleCodeRow>& pending);

// The seven rows (description, value) of the extra-information dialog; every value "N/A"
// when no vehicle is connected.
struct ExtraInfoRow {
    wxString Description;
    wxString Value;
};
std::vector<ExtraInfoRow> BuildExtraInfoRows(const TroubleCodeInfoEvent& info, bool connected);

// The confirmation text before a clear.
wxString BuildClearConfirmationText();

#endif
