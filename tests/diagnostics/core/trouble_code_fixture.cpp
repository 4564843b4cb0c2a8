/*
 * Builds trouble-code entries from plain literals and copies wxString texts into UTF-8 strings
 * that the tests can compare.
 */
#include "tests/diagnostics/core/trouble_code_fixture.h"

namespace diagtest {

std::string U(const wxString& text) { return std::string(text.utf8_str().data()); }

TroubleCodeEntry Entry(const char* code, const char* description, uint32_t ecu) {
    TroubleCodeEntry entry;
    entry.Code = code;
    entry.Description = description;
    entry.EcuAddress = ecu;
    return entry;
}

}  // namespace diagtest
