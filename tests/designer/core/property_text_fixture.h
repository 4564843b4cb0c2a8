// Lists for the tests of the designer's list rows, written out in one expression each.
#ifndef ORV_TESTS_DESIGNER_CORE_PROPERTY_TEXT_FIXTURE_H
#define ORV_TESTS_DESIGNER_CORE_PROPERTY_TEXT_FIXTURE_H

#include <cstdint>
#include <initializer_list>

#include "designer/core/property_text.h"

namespace propertytext {

wxArrayPGPoint ListOfPoints(std::initializer_list<PGPoint> points);
// An item of the kind with exactly these points, however many its kind needs.
ZandelPathStruct PathItem(uint32_t kind, std::initializer_list<PGPoint> points);
ZandelPathStructArray PathOf(std::initializer_list<ZandelPathStruct> items);

}  // namespace propertytext

#endif
