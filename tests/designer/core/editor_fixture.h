// Test helpers of the list editor models: their texts as UTF-8 strings, lists of their
// records, and a document whose polygon sits in a container moved 10 units to the right.
#ifndef ORV_TESTS_DESIGNER_CORE_EDITOR_FIXTURE_H
#define ORV_TESTS_DESIGNER_CORE_EDITOR_FIXTURE_H

#include <wx/string.h>

#include <string>
#include <vector>

#include "designer/core/editor_entry_list.h"
#include "designer/core/property_text.h"
#include "tests/designer/core/property_text_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_shapes.h"

namespace editortest {

using Strings = std::vector<std::string>;

using propertytext::Utf8;
std::vector<std::string> Texts(const std::vector<wxString>& texts);
// Every field of the model, in field order.
std::vector<std::string> Fields(const ListEditorModel& model);
// Sets the fields in field order (fewer texts leave the later fields).
void Type(ListEditorModel& model, const std::vector<const char*>& texts);

// Lists of the records.
using propertytext::ListOfPoints;
using propertytext::PathItem;
using propertytext::PathOf;
ZandelColorStopArray StopList(const std::vector<ZandelColorStop>& stops);

// The dashboard's foreground layer holds a container with the offset (10, 0), and the
// container a polygon.
struct OffsetScene {
    OffsetScene();
    ZandelDashboard root;
    ZandelContainer* container;
    ZandelPolygon* polygon;
};

}  // namespace editortest

#endif
