// Helpers of the trouble-code tests: texts as UTF-8 and code entries.
#ifndef ORV_TESTS_DIAGNOSTICS_CORE_TROUBLE_CODE_FIXTURE_H
#define ORV_TESTS_DIAGNOSTICS_CORE_TROUBLE_CODE_FIXTURE_H

#include <cstdint>
#include <string>

#include <wx/string.h>

#include "app/core/obdii_events.h"

namespace diagtest {

std::string U(const wxString& text);
TroubleCodeEntry Entry(const char* code, const char* description, uint32_t ecu);

}  // namespace diagtest

#endif
