// The window tests of the property pages: the grid of the custom-row tests with the page of an
// object built and applied as the properties window does, the rows read back by name, the
// object's saved document, and an object of every kind with every field changed from its
// defaults, each to a value of its own.
#ifndef ORV_TESTS_DESIGNER_PAGE_FIXTURE_H
#define ORV_TESTS_DESIGNER_PAGE_FIXTURE_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/designer/property_grid_fixture.h"
#include "vector/core/vector_object.h"

namespace pagetest {

using propertytest::Utf8;

// The 19 kinds, the root first.
const std::vector<uint32_t>& EveryKind();
// A new object of the kind (the caller owns it) whose every saved field differs from the
// kind's default and from the other fields of the same kind.
std::unique_ptr<ZandelObject> MakeChangedObject(uint32_t typeId);
// A picture of the size with partly transparent pixels, different for each seed.
wxImage MakeTestPicture(int width, int height, int seed);

// Empty for equal texts, otherwise the first line in which they differ, from both.
std::string FirstDifference(const std::string& a, const std::string& b);

class PageTest : public propertytest::PropertyGridTest {
protected:
    void SetUp() override;
    // As the properties window fills the grid: cleared, the page built, booleans as check
    // boxes.
    void Build(ZandelObject* object);
    void Apply(ZandelObject* object);
    // The labels of the page's categories, in order.
    std::vector<std::string> Categories() const;
    // The names of the rows under each category, "category: name name ...", in order.
    std::vector<std::string> RowsByCategory() const;
    // The named row; the test fails without it.
    wxPGProperty* Row(const std::string& name) const;
    std::string RowText(const std::string& name) const;
    // Types the text into the named row as the user does; true when the grid reported a
    // change.
    bool TypeIntoRow(const std::string& name, const wxString& text);
    // Selects the choice row's entry of that label; false when the list has none.
    bool SelectLabel(const std::string& name, const std::string& label);
    // The object's document as the file keeps it, as text.
    static std::string Document(ZandelObject* object);
};

}  // namespace pagetest

#endif
