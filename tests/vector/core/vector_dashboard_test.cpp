// The root's document side: its defaults and two layers, the children it accepts, and copies
// that take every document field with a deep copy of the tree.
#include "vector/core/vector_dashboard.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/vector/core/vector_document_fixture.h"
#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_line.h"
#include "vector/core/vector_shapes.h"

namespace {

TEST(VectorDashboard, ANewRootHasItsDefaultsAndTwoEmptyLayers) {
    ZandelDashboard root;
    EXPECT_EQ(kZandelDashboard, root.GetTypeId());
    EXPECT_STREQ("", root.GetOpenPassword().c_str());
    EXPECT_STREQ("", root.GetEditPassword().c_str());
    RgbaColor background = root.GetBackgroundColor();
    EXPECT_EQ(128, background.red);
    EXPECT_EQ(128, background.green);
    EXPECT_EQ(128, background.blue);
    EXPECT_EQ(255, background.alpha);
    EXPECT_FALSE(root.GetMaintainAspectRatio());
    EXPECT_EQ(1.0, root.GetAspectRatioX());
    EXPECT_EQ(1.0, root.GetAspectRatioY());
    // Asserted rather than expected, because the loop below reads both children.
    ASSERT_EQ(2, root.GetChildCount());
    // The order matters: index 0 is the background and index 1 the foreground, and the fixture
    // puts its shapes into child 1.
    const char* names[] = {"Background", "Foreground"};
    for (int i = 0; i < 2; ++i) {
        ZandelObject* layer = root.GetChild(static_cast<uint32_t>(i));
        EXPECT_EQ(kZandelLayer, layer->GetTypeId());
        EXPECT_STREQ(names[i], layer->GetDescription().c_str());
        EXPECT_EQ(0, layer->GetChildCount());
    }
}

TEST(VectorDashboard, OnlyALayerIsAccepted) {
    ZandelDashboard root;
    const struct {
        const char* name;
        ZandelObject* candidate;
        bool accepted;
    } cases[] = {
        {"layer", new ZandelLayer, true},     {"container", new ZandelContainer, false},
        {"line", new ZandelLine, false},      {"ellipse", new ZandelEllipse, false},
        {"root", new ZandelDashboard, false},
    };
    for (const auto& c : cases) {
        // CanAcceptChild just answers and adds nothing, so each candidate stays with the test and
        // is freed at the end of its round.
        std::unique_ptr<ZandelObject> owned(c.candidate);
        EXPECT_EQ(c.accepted, root.CanAcceptChild(c.candidate)) << c.name;
        // No shape takes children either.
        EXPECT_FALSE(ZandelLine().CanAcceptChild(c.candidate)) << c.name;
    }
    // Null is answered with a refusal, so a caller may ask before checking the pointer.
    EXPECT_FALSE(root.CanAcceptChild(nullptr));
}

// A copy, by Clone or by assignment, takes every document field and a deep copy of the tree;
// an assignment first drops the children the target had.
TEST(VectorDashboard, CopiesTakeEveryFieldAndTheWholeTree) {
    std::unique_ptr<ZandelDashboard> source(vectortest::DashboardWithEveryKind());
    // The fixture leaves both passwords unset, and an empty field in a copy could not be told from
    // one that was skipped.
    source->SetOpenPassword("stored-open");
    source->SetEditPassword("stored-edit");
    std::unique_ptr<ZandelObject> clone(source->Clone());
    ZandelDashboard assigned;
    // With this one the target has three layers. Assign has to drop them for the count to be two
    // below; appending would give five.
    assigned.AddChild(new ZandelLayer);
    // Drawn so that the dirty check after Assign answers for Assign and not for AddChild. The
    // temporary canvas lives until the end of this statement.
    assigned.Draw(vectortest::CanvasSurface(4, 4).Context());
    assigned.Assign(*source);
    EXPECT_TRUE(assigned.IsDirty());
    for (ZandelObject* copy : {clone.get(), static_cast<ZandelObject*>(&assigned)}) {
        // Clone hands back the base type, so the cast also proves that the copy is a root.
        auto* root = dynamic_cast<ZandelDashboard*>(copy);
        ASSERT_NE(nullptr, root);
        EXPECT_STREQ("stored-open", root->GetOpenPassword().c_str());
        EXPECT_STREQ("stored-edit", root->GetEditPassword().c_str());
        EXPECT_EQ(10, root->GetBackgroundColor().red);
        EXPECT_TRUE(root->GetMaintainAspectRatio());
        EXPECT_EQ(16, root->GetAspectRatioX());
        EXPECT_EQ(9, root->GetAspectRatioY());
        EXPECT_STREQ("every kind", root->GetDescription().c_str());
        ASSERT_EQ(2, root->GetChildCount());
        ZandelObject* layer = root->GetChild(1);
        ZandelObject* original = source->GetChild(1);
        // Child 1 holds the shapes. The counts must agree before the loop indexes both lists;
        // equal text at different addresses then shows that a shape was copied and not shared.
        ASSERT_EQ(original->GetChildCount(), layer->GetChildCount());
        for (int i = 0; i < layer->GetChildCount(); ++i) {
            ZandelObject* a = original->GetChild(static_cast<uint32_t>(i));
            ZandelObject* b = layer->GetChild(static_cast<uint32_t>(i));
            EXPECT_NE(a, b);
            EXPECT_EQ(vectortest::PropertiesText(a), vectortest::PropertiesText(b));
        }
    }
    // The copies own their trees: changing one leaves the source as it was.
    static_cast<ZandelLine*>(clone->GetChild(1)->GetChild(0))->SetStartPoint({99, 99});
    EXPECT_EQ(5, static_cast<ZandelLine*>(source->GetChild(1)->GetChild(0))->GetStartPoint().x);
}

}  // namespace
