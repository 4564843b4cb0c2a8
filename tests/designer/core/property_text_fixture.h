// Helpers of the tests of the designer's list rows and list editors: texts as UTF-8 strings, and
// lists written out in one expression each.
#ifndef ORV_TESTS_DESIGNER_CORE_PROPERTY_TEXT_FIXTURE_H
#define ORV_TESTS_DESIGNER_CORE_PROPERTY_TEXT_FIXTURE_H

#include <wx/string.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "designer/core/property_text.h"

namespace propertytext {

std::string Utf8(const wxString& text);

wxArrayPGPoint ListOfPoints(std::initializer_list<PGPoint> points);
// An item of the kind with exactly these points, however many its kind needs.
ZandelPathStruct PathItem(uint32_t kind, std::initializer_list<PGPoint> points);
ZandelPathStructArray PathOf(std::initializer_list<ZandelPathStruct> items);

}  // namespace propertytext

#endif
