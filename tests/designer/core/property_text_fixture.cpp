/*
 * Builds the point lists, path items and paths that the designer tests compare, adding the
 * elements in the order written, and turns wxString into UTF-8 std::string, which gtest can
 * compare with literals and print.
 */
#include "tests/designer/core/property_text_fixture.h"

namespace propertytext {

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

wxArrayPGPoint ListOfPoints(std::initializer_list<PGPoint> points) {
    wxArrayPGPoint list;
    for (const PGPoint& point : points) AppendPointToList(list, point);
    return list;
}

ZandelPathStruct PathItem(uint32_t kind, std::initializer_list<PGPoint> points) {
    ZandelPathStruct item;
    item.type = kind;
    item.points = ListOfPoints(points);
    return item;
}

ZandelPathStructArray PathOf(std::initializer_list<ZandelPathStruct> items) {
    ZandelPathStructArray list;
    for (const ZandelPathStruct& item : items) AppendPathItem(list, item);
    return list;
}

}  // namespace propertytext
