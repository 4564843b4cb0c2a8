// The object tree: links and their operations, visibility, dirty marks and their climb to the
// layer, copies; and the plane geometry the kinds share.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_container.h"

namespace {

using vectortest::TestRoot;
using vectortest::TestShape;

// A container holding the leaves a, b, c in that order.
struct TreeFixture {
    // The leaves already exist here, because member initializers run before the constructor body.
    TreeFixture() {
        parent.AddChild(a);
        parent.AddChild(b);
        parent.AddChild(c);
    }
    // Walks the children in both directions. An operation that repairs only the forward links
    // gives the right order but fails the comparison, so each test using this also checks the back
    // links.
    std::string Order() const {
        std::string order;
        for (ZandelObject* o = parent.GetFirstChild(); o != nullptr; o = o->GetNextSibling()) {
            order += o->GetId().c_str();
        }
        std::string backwards;
        for (ZandelObject* o = parent.GetLastChild(); o != nullptr; o = o->GetPrevSibling()) {
            // Inserting at the front turns the backward walk into forward order, so the two
            // strings can be compared directly.
            backwards.insert(0, o->GetId().c_str());
        }
        EXPECT_EQ(order, backwards) << "the back links disagree";
        return order;
    }
    // Static, so that tests can also make leaves outside the fixture's own three.
    static TestShape* Named(const char* id) {
        auto* leaf = TestShape::Box(0, 0, 1, 1, RgbaColor());
        leaf->SetId(id);
        return leaf;
    }
    ZandelContainer parent;
    TestShape* a = Named("a");
    TestShape* b = Named("b");
    TestShape* c = Named("c");
};

TEST(VectorTreeTest, MovesSwapNeighboursExceptAtTheEndsOrForAStranger) {
    // It belongs to no parent, so a move has to leave the list alone even though the pointer is
    // valid.
    TestShape stranger({{0, 0}}, false);
    struct Case {
        const char* what;
        int moved;  // 0..2 for a, b, c; 3 for the stranger
        bool up;
        const char* order;
    } cases[] = {
        {"first up", 0, true, "abc"},    {"last down", 2, false, "abc"},
        {"stranger up", 3, true, "abc"}, {"stranger down", 3, false, "abc"},
        {"middle up", 1, true, "bac"},   {"middle down", 1, false, "acb"},
        {"last up", 2, true, "acb"},     {"first down", 0, false, "bac"},
    };
    for (const Case& k : cases) {
        // A new tree for each case, so every move starts from abc.
        TreeFixture tree;
        ZandelObject* objects[] = {tree.a, tree.b, tree.c, &stranger};
        if (k.up) {
            tree.parent.MoveChildUp(objects[k.moved]);
        } else {
            tree.parent.MoveChildDown(objects[k.moved]);
        }
        EXPECT_EQ(k.order, tree.Order()) << k.what;
        // Takes the first letter of the expected order, for "bac" the "b", and checks that the
        // parent's first-child pointer moved along with the links.
        EXPECT_EQ(std::string(k.order, 1), tree.parent.GetFirstChild()->GetId().c_str()) << k.what;
    }
}

TEST(VectorTreeTest, IndexCountAndMembership) {
    TreeFixture tree;
    EXPECT_EQ(3, tree.parent.GetChildCount());
    EXPECT_EQ(tree.c, tree.parent.GetChild(2));
    // An index equal to the count is out of range and gives null.
    EXPECT_EQ(nullptr, tree.parent.GetChild(3));
    EXPECT_TRUE(tree.parent.HasChild(tree.b));
    ZandelContainer other;
    EXPECT_FALSE(other.HasChild(tree.b));
    EXPECT_EQ(nullptr, other.GetLastChild());
    EXPECT_EQ(0, other.GetChildCount());
}

TEST(VectorTreeTest, RemovingTheFirstChildKeepsItsSubtreeAndMarksTheParent) {
    TreeFixture tree;
    tree.a->AddChild(TreeFixture::Named("x"));
    // Building the tree leaves marks, so clear the parent to see the one made by the removal.
    tree.parent.SetDirty(false);
    // Removing unlinks without destroying. The object stays usable with its own children, and from
    // then on the test has to delete it.
    ZandelObject* removed = tree.a;
    tree.parent.RemoveChild(removed);
    EXPECT_EQ("bc", tree.Order());
    // The new head of the list must not keep a back link to the removed node.
    EXPECT_EQ(nullptr, tree.b->GetPrevSibling());
    EXPECT_TRUE(tree.parent.IsDirty());
    EXPECT_EQ(nullptr, removed->GetParent());
    EXPECT_EQ(nullptr, removed->GetNextSibling());
    ASSERT_EQ(1, removed->GetChildCount());
    EXPECT_STREQ("x", removed->GetFirstChild()->GetId().c_str());

    tree.parent.SetDirty(false);
    tree.parent.RemoveChild(removed);  // no longer a child: nothing happens
    EXPECT_FALSE(tree.parent.IsDirty());
    delete removed;
}

// A leaf in a container in a layer under a root.
struct ChainFixture {
    // Built from the top down; the chain starts at a root because marks and visibility both treat
    // the step from layer to root specially.
    ChainFixture() {
        root.AddChild(layer);
        layer->AddChild(container);
        container->AddChild(leaf);
    }
    TestRoot root;
    ZandelLayer* layer = new ZandelLayer;
    ZandelContainer* container = new ZandelContainer;
    TestShape* leaf = TestShape::Box(0, 0, 1, 1, RgbaColor());
};

TEST(VectorTreeTest, DirtinessClimbsToTheLayerButNotTheRoot) {
    ChainFixture chain;
    TestRoot& root = chain.root;
    ZandelLayer* layer = chain.layer;
    ZandelContainer* container = chain.container;
    TestShape* leaf = chain.leaf;
    // Start with no marks anywhere, so that those seen below come from the leaf alone.
    for (ZandelObject* o : std::vector<ZandelObject*>{&root, layer, container, leaf}) {
        o->SetDirty(false);
    }
    leaf->SetDirty(true);
    EXPECT_TRUE(container->IsDirty());
    EXPECT_TRUE(layer->IsDirty());
    // The climb ends at the layer.
    EXPECT_FALSE(root.IsDirty());

    leaf->SetDirty(false);
    EXPECT_FALSE(leaf->IsDirty());
    EXPECT_TRUE(container->IsDirty()) << "clearing never climbs";
}

// Layers added later lie above earlier ones. Marking number 1 of three therefore marks 1 and 2 and
// leaves 0 clean, and the root is never marked.
TEST(VectorTreeTest, MarkingALayerMarksEveryLayerAboveIt) {
    TestRoot root;
    ZandelLayer* layers[3];
    for (ZandelLayer*& layer : layers) {
        layer = new ZandelLayer;
        root.AddChild(layer);
    }
    struct Case {
        int marked;
        bool expected[3];
    } cases[] = {{0, {true, true, true}}, {1, {false, true, true}}, {2, {false, false, true}}};
    for (const Case& k : cases) {
        // Reset between cases, as the marks of one case would otherwise satisfy the next.
        for (ZandelLayer* layer : layers) layer->SetDirty(false);
        root.SetDirty(false);
        layers[k.marked]->SetDirty(true);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(k.expected[i], layers[i]->IsDirty())
                << "marked " << k.marked << " layer " << i;
        }
        EXPECT_FALSE(root.IsDirty());
    }
}

// IsVisible(false) takes the ancestors into account up to the layer, while IsVisible(true) looks
// at the object's own flag alone.
TEST(VectorTreeTest, AHiddenAncestorHidesItsSubtreeButNotTheOwnFlag) {
    ChainFixture chain;
    TestRoot& root = chain.root;
    ZandelLayer* layer = chain.layer;
    ZandelContainer* container = chain.container;
    TestShape* leaf = chain.leaf;
    EXPECT_TRUE(leaf->IsVisible(false));
    EXPECT_TRUE(layer->IsVisible(false)) << "under the root only the own flag counts";

    root.SetVisible(false);
    EXPECT_TRUE(layer->IsVisible(false)) << "the root's flag does not hide its layers";
    root.SetVisible(true);

    // Cleared first, so the mark that follows is known to come from the change of visibility.
    layer->SetDirty(false);
    layer->SetVisible(false);
    EXPECT_TRUE(layer->IsDirty());
    EXPECT_FALSE(leaf->IsVisible(false));
    EXPECT_FALSE(container->IsVisible(false));
    EXPECT_TRUE(leaf->IsVisible(true));
    // Show the layer again, so that the container alone is what hides the leaf.
    layer->SetVisible(true);
    container->SetVisible(false);
    EXPECT_FALSE(leaf->IsVisible(false));
    EXPECT_FALSE(container->IsVisible(true));
}

TEST(VectorTreeTest, AcceptedChildren) {
    ZandelContainer container;
    ZandelLayer layer;
    TestRoot root;
    TestShape leaf({{0, 0}}, false);
    ZandelObject base;
    // Both kinds give the same answers: no root, no layer, no null, but containers and leaves are
    // welcome. The container is also asked about itself and says yes, so the answer goes by kind
    // and not by identity.
    for (ZandelObject* parent : std::vector<ZandelObject*>{&container, &layer}) {
        EXPECT_FALSE(parent->CanAcceptChild(&root));
        EXPECT_FALSE(parent->CanAcceptChild(&layer));
        EXPECT_TRUE(parent->CanAcceptChild(&container));
        EXPECT_TRUE(parent->CanAcceptChild(&leaf));
        EXPECT_FALSE(parent->CanAcceptChild(nullptr));
    }
    // The plain base object takes no children and cannot be cloned; derived kinds have to supply
    // both.
    EXPECT_FALSE(base.CanAcceptChild(&leaf));
    EXPECT_EQ(nullptr, base.Clone());
    EXPECT_EQ(2u, layer.GetTypeId());
    EXPECT_EQ(3u, container.GetTypeId());
    EXPECT_EQ("Layer", layer.GetTypeName());
    EXPECT_EQ("Container", container.GetTypeName());
    EXPECT_EQ("Unknown", base.GetTypeName());
}

TEST(VectorTreeTest, CloneIsDeepAndUnlinked) {
    TestRoot root;
    auto* layer = new ZandelLayer;
    root.AddChild(layer);
    // The settings cover the base object, the container's transform, the layer's clipping, the pen
    // and the brush, so that a copy that skips one of these levels is noticed.
    layer->SetDescription("Foreground");
    layer->SetId("L");
    layer->SetVisible(false);
    layer->SetScaleX(3);
    layer->SetClipping(true);
    layer->GetPen().SetWidth(4);
    layer->GetBrush().SetHatchStyle(7);
    auto* container = new ZandelContainer;
    container->SetId("inner");
    container->SetRotationAngle(30);
    layer->AddChild(container);
    container->AddChild(TreeFixture::Named("leaf"));
    layer->AddChild(TreeFixture::Named("second"));
    // Fake a filled cache on the source, as the copy must not take over this width.
    layer->GetLayerCache().width = 40;
    // With a clean source, the dirty mark on the copy has to be the copy's own, and the source can
    // be checked later for marks caused by editing the copy.
    layer->SetDirty(false);

    ZandelObject* copy = layer->Clone();
    ASSERT_NE(nullptr, copy);
    auto* layerCopy = dynamic_cast<ZandelLayer*>(copy);
    ASSERT_NE(nullptr, layerCopy);
    EXPECT_EQ(nullptr, copy->GetParent());
    EXPECT_EQ(nullptr, copy->GetNextSibling());
    EXPECT_TRUE(copy->IsDirty());
    EXPECT_STREQ("Foreground", copy->GetDescription().c_str());
    EXPECT_STREQ("L", copy->GetId().c_str());
    EXPECT_FALSE(copy->GetVisible());
    EXPECT_EQ(3.0, layerCopy->GetScaleX());
    EXPECT_TRUE(layerCopy->IsClipping());
    EXPECT_EQ(4.0, copy->GetPen().GetWidth());
    EXPECT_EQ(7, copy->GetBrush().GetHatchStyle());
    EXPECT_EQ(0, layerCopy->GetLayerCache().width) << "a copy starts with an empty cache";
    ASSERT_EQ(2, copy->GetChildCount());
    auto* innerCopy = dynamic_cast<ZandelContainer*>(copy->GetFirstChild());
    ASSERT_NE(nullptr, innerCopy);
    // A different address shows that the child was duplicated and not shared; the parent check
    // that follows shows it was linked to the new layer.
    EXPECT_NE(container, innerCopy);
    EXPECT_EQ(copy, innerCopy->GetParent());
    EXPECT_EQ(30.0, innerCopy->GetRotationAngle());
    ASSERT_EQ(1, innerCopy->GetChildCount());
    EXPECT_STREQ("leaf", innerCopy->GetFirstChild()->GetId().c_str());
    EXPECT_NE(container->GetFirstChild(), innerCopy->GetFirstChild());

    // Changing the copy leaves the source alone.
    innerCopy->GetFirstChild()->SetId("changed");
    // This destroys the copied children, so innerCopy must not be used from here on. The source's
    // subtree has to survive it.
    copy->DeleteAllChildren();
    EXPECT_EQ(0, copy->GetChildCount());
    EXPECT_STREQ("leaf", container->GetFirstChild()->GetId().c_str());
    EXPECT_FALSE(layer->IsDirty());
    delete copy;
    EXPECT_EQ(2, layer->GetChildCount());
}

TEST(VectorTreeTest, DestroyingAChildStillInTheTreeUnlinksIt) {
    TreeFixture tree;
    // The destructor takes the leaf out of its parent's list and joins a and c in both directions,
    // which Order then confirms. The fixture's pointer to b is dead afterwards.
    delete tree.b;
    EXPECT_EQ("ac", tree.Order());
}

TEST(VectorGeometryTest, RotateDistanceAndAlong) {
    // With y growing downwards, a positive angle turns clockwise on screen: the point 50 to the
    // right of the centre goes to 50 below it.
    ZandelPoint turned = RotatePointDegrees(90, {100, 50}, {50, 50});
    EXPECT_NEAR(50.0, turned.x, 1e-6);
    EXPECT_NEAR(100.0, turned.y, 1e-6);
    ZandelPoint back = RotatePointDegrees(-180, {50, 100}, {50, 50});
    EXPECT_NEAR(50.0, back.x, 1e-6);
    EXPECT_NEAR(0.0, back.y, 1e-6);
    EXPECT_DOUBLE_EQ(5.0, PointDistance({1, 1}, {4, 5}));
    // The last argument is a percentage of the way from the first point to the second: 10 + 0.25 *
    // 20 = 15 and 20 + 0.25 * 40 = 30.
    ZandelPoint along = PointAlongSegment({10, 20}, {30, 60}, 25);
    EXPECT_DOUBLE_EQ(15.0, along.x);
    EXPECT_DOUBLE_EQ(30.0, along.y);
}

// The result is the second point moved at right angles to the segment. For a unit direction (dx,
// dy) the normal side is (-dy, dx): going down from (0, 0) to (0, 10) gives (-1, 0), and a
// distance of 2 leads to (-2, 10). The flag picks the opposite side, and reversing the segment
// swaps the sides.
TEST(VectorGeometryTest, OffsetSegmentEnd) {
    struct Case {
        ZandelPoint a, b;
        double distance;
        bool otherSide;
        ZandelPoint expected;
    } cases[] = {
        {{0, 0}, {10, 0}, 5, false, {10, 5}},  {{0, 0}, {10, 0}, 5, true, {10, -5}},
        {{10, 0}, {0, 0}, 5, false, {0, -5}},  {{10, 0}, {0, 0}, 5, true, {0, 5}},
        {{0, 0}, {0, 10}, 2, false, {-2, 10}}, {{0, 0}, {10, 0}, 0, false, {10, 0}},
    };
    for (const Case& k : cases) {
        ZandelPoint p = OffsetSegmentEnd(k.a, k.b, k.distance, k.otherSide);
        std::string where = "(" + std::to_string(k.a.x) + ", " + std::to_string(k.a.y) + ")-(" +
                            std::to_string(k.b.x) + ", " + std::to_string(k.b.y) + ")";
        EXPECT_NEAR(k.expected.x, p.x, 1e-6) << where;
        EXPECT_NEAR(k.expected.y, p.y, 1e-6) << where;
    }
    // A segment of no length has no direction. It is treated as pointing right, so the offset goes
    // down, 4 + 5 = 9, and no division by zero reaches the result.
    ZandelPoint same = OffsetSegmentEnd({3, 4}, {3, 4}, 5, false);
    EXPECT_TRUE(std::isfinite(same.x) && std::isfinite(same.y));
    EXPECT_NEAR(3.0, same.x, 1e-6);
    EXPECT_NEAR(9.0, same.y, 1e-6);
}

}  // namespace
