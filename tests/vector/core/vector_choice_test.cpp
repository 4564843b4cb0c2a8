// Conditions and state trackers: which child each shows for live values, texts and test
// positions, what they refresh and need, and the properties.
#include "vector/core/vector_choice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/vector/core/vector_live_fixture.h"
#include "tests/vector/core/vector_test_fixture.h"

namespace {

using vectortest::CanvasSurface;
using vectortest::PropertyDoc;
using vectortest::RecordingCallbacks;
using vectortest::TestShape;

// The order matters: child i is drawn in colour i, and ChoiceShown answers i + 1.
const RgbaColor kChoiceColors[3] = {RgbaColor(255, 0, 0, 255), RgbaColor(0, 255, 0, 255),
                                    RgbaColor(0, 0, 255, 255)};

// The same square in red, green and blue under the parent; which one shows, 0 for none.
int ChoiceShown(ZandelObject& layer) {
    // The pixel at 25, 25 lies inside the boxes the scenes draw from 20, 20, and red must read
    // exactly 0xFF0000. Overlapping children paint over one another, so this sees only the topmost
    // one. Tests that must rule out a hidden second drawing also check IsVisible or DrawCount.
    CanvasSurface canvas(50, 50);
    layer.Draw(canvas.Context());
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
    const uint32_t rgb = canvas.Pixel(25, 25);
    for (int i = 0; i < 3; ++i) {
        const RgbaColor& c = kChoiceColors[i];
        if (rgb == (static_cast<uint32_t>(c.red) << 16 | c.green << 8 | c.blue)) return i + 1;
    }
    return 0;
}

struct ConditionScene {
    // At most three children, since each one takes its colour from kChoiceColors by index.
    explicit ConditionScene(int children = 3) {
        condition = new ZandelCondition;
        // The layer holds the condition from here on. The raw pointer is kept only so that tests
        // can reach it, and nothing in the scene deletes it.
        layer.AddChild(condition);
        for (int i = 0; i < children; ++i) {
            condition->AddChild(TestShape::Box(20, 20, 60, 60, kChoiceColors[i]));
        }
    }
    int Shown() { return ChoiceShown(layer); }
    ZandelLayer layer;
    ZandelCondition* condition;
};

TEST(VectorCondition, TheDefaultShowsTheFirstChildAtZeroAndTheSecondOtherwise) {
    const struct {
        double value;
        int shown;
    } cases[] = {{0.0, 1}, {4.9e-324, 1}, {-0.0, 1}, {0.001, 2}, {-5.0, 2}, {1e9, 2}};
    for (const auto& c : cases) {
        ConditionScene scene;
        scene.condition->SetTestNumber(c.value);
        EXPECT_EQ(c.shown, scene.Shown()) << c.value;
        // What IsVisible tells agrees; the third child never shows.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(i + 1 == c.shown, scene.condition->GetChild(i)->IsVisible(false));
        }
    }
    // A choice that points at a missing child draws nothing. With one child, the value 3 fails the
    // condition and asks for a second child, so the result is 0; the value 0 brings back the
    // first.
    ConditionScene none(0);
    EXPECT_EQ(0, none.Shown());
    ConditionScene single(1);
    single.condition->SetTestNumber(3);
    EXPECT_EQ(0, single.Shown());
    EXPECT_TRUE(single.condition->IsDirty());  // nothing drawn leaves it as it was
    single.condition->SetTestNumber(0);
    EXPECT_EQ(1, single.Shown());
    EXPECT_FALSE(single.condition->IsDirty());
}

TEST(VectorCondition, NumbersCompareWithTheConditionValueOnTheRight) {
    // Each row reads as live value, operator, condition value: 30.5 > 30 holds. In the "abc" rows
    // the text counts as 0, so 0.5 is greater. The last two rows pass bare operator codes, and
    // neither holds, not even for 99 against 30.
    const struct {
        int32_t op;
        const char* condition;
        double value;
        bool holds;
    } cases[] = {
        {ZandelCondition::kGreaterThan, "30", 30.5, true},
        {ZandelCondition::kGreaterThan, "30", 30.0, false},
        {ZandelCondition::kGreaterThanOrEqual, "30", 30.0, true},
        {ZandelCondition::kLessThan, "30", 29.0, true},
        {ZandelCondition::kLessThan, "30", 30.0, false},
        {ZandelCondition::kLessThanOrEqual, "30", 30.0, true},
        {ZandelCondition::kNotEqual, "30", 30.0, false},
        {ZandelCondition::kNotEqual, "30", 31.0, true},
        {ZandelCondition::kEqual, "abc", 0.0, true},  // not a number: 0
        {ZandelCondition::kGreaterThan, "abc", 0.5, true},
        {0, "30", 30.0, false},
        {7, "30", 99.0, false},
    };
    for (const auto& c : cases) {
        ConditionScene scene;
        scene.condition->SetOperator1(c.op);
        scene.condition->SetConditionValue1(c.condition);
        scene.condition->SetTestNumber(c.value);
        EXPECT_EQ(c.holds, scene.condition->Evaluate())
            << c.op << " " << c.condition << " " << c.value;
        // Drawing has to agree with Evaluate: the first child when it holds, the second when it
        // does not.
        EXPECT_EQ(c.holds ? 1 : 2, scene.Shown());
    }
}

TEST(VectorCondition, TextsCompareWithOrWithoutCase) {
    // The live text is on the left here too, so "c" > "b" holds. With case, letters compare by
    // character code: "A" (65) is below "b" (98), and "b" (98) is above "B" (66). Without case,
    // "A" is still below "b", so that pair holds both ways.
    const struct {
        int32_t op;
        const char* condition;
        const char* live;
        bool caseSensitive, holds;
    } cases[] = {
        {ZandelCondition::kEqual, "open", "OPEN", false, true},
        {ZandelCondition::kEqual, "open", "OPEN", true, false},
        {ZandelCondition::kNotEqual, "open", "OPEN", true, true},
        {ZandelCondition::kGreaterThan, "b", "c", true, true},
        {ZandelCondition::kLessThan, "b", "A", false, true},
        {ZandelCondition::kLessThan, "b", "A", true, true},
        {ZandelCondition::kGreaterThanOrEqual, "B", "b", true, true},
    };
    for (const auto& c : cases) {
        ConditionScene scene;
        scene.condition->GetValue1().SetValueType(3);
        scene.condition->SetOperator1(c.op);
        scene.condition->SetConditionValue1(c.condition);
        scene.condition->SetCaseSensitive1(c.caseSensitive);
        scene.condition->SetTestText(c.live);
        EXPECT_EQ(c.holds, scene.condition->Evaluate()) << c.condition << " " << c.live;
    }
}

TEST(VectorCondition, LogicJoinsTheSecondValueOnlyWhenItIsNotNone) {
    // Never handed to the condition, yet it records the PIDs the condition asks for, so it has to
    // stay alive while UpdateValues runs.
    RecordingCallbacks host;
    // Both comparisons keep their defaults, so a value of 0 holds and 1 does not. The row with
    // logic code 9 has only its first value holding: that rules out "and", but fits both "or" and
    // leaving the second value out.
    const struct {
        int32_t logic;
        double v1, v2;
        bool holds;
    } cases[] = {
        {ZandelCondition::kLogicAnd, 0, 0, true},
        {ZandelCondition::kLogicAnd, 0, 1, false},
        {ZandelCondition::kLogicAnd, 1, 0, false},
        {ZandelCondition::kLogicOr, 1, 0, true},
        {ZandelCondition::kLogicOr, 0, 1, true},
        {ZandelCondition::kLogicOr, 1, 1, false},
        {9, 0, 1, true},
    };
    for (const auto& c : cases) {
        ZandelCondition condition;
        condition.SetLogicOperator(c.logic);
        condition.GetValue1().SetTestNumber(c.v1);
        condition.GetValue2().SetTestNumber(c.v2);
        EXPECT_EQ(c.holds, condition.Evaluate()) << c.logic << " " << c.v1 << " " << c.v2;
    }

    ZandelCondition condition;
    condition.GetValue1().SetPid("SAE.VSS");
    condition.GetValue2().SetPid("SAE.ECT");
    // No logic operator is set yet, so the second value plays no part: its PID is neither asked
    // for nor listed as required, although it has one.
    condition.UpdateValues();
    EXPECT_EQ(std::vector<std::string>{"SAE.VSS"}, host.Pids());
    EXPECT_EQ(1u, condition.GetRequiredPids().Count());
    condition.SetLogicOperator(ZandelCondition::kLogicOr);
    // Cleared so that the list below holds only the second update; otherwise the first request for
    // SAE.VSS would still be in it.
    host.calls.clear();
    condition.UpdateValues();
    EXPECT_EQ((std::vector<std::string>{"SAE.VSS", "SAE.ECT"}), host.Pids());
    // The required PIDs come in the order of the values, so the second value's is at index 1.
    const StringArray pids = condition.GetRequiredPids();
    ASSERT_EQ(2u, pids.Count());
    EXPECT_STREQ("SAE.ECT", pids.Item(1)->c_str());
}

TEST(VectorCondition, ATestPositionDecidesWhateverTheValues) {
    // From 50 up the first child shows, below that the second, and 0 is a real position. The -1
    // row is different: it means no test position, so its 2 comes from the live value.
    const struct {
        double position;
        int shown;
    } cases[] = {{50, 1}, {49.9, 2}, {100, 1}, {0, 2}, {-1, 2}};
    for (const auto& c : cases) {
        ConditionScene scene;
        // The value 7 fails the default condition and would show the second child, so the rows
        // that expect the first can only pass through the test position.
        scene.condition->SetTestNumber(7.0);  // live evaluation shows the second
        scene.condition->SetTestPosition(c.position);
        EXPECT_EQ(c.shown, scene.Shown()) << c.position;
    }
    // Back to -1: the live value decides again.
    ConditionScene scene;
    // Position 10 would show the second child. Once it is taken away, the untouched live value
    // holds and the first shows.
    scene.condition->SetTestPosition(10);
    scene.condition->SetTestPosition(-1);
    EXPECT_EQ(1, scene.Shown());
}

TEST(VectorCondition, PropertiesRoundTripAndACopyHasNoTestPosition) {
    // Most settings get a value of their own, so one that was lost or swapped on the way shows up.
    // The second case flag is left alone and must read back false although the first is true.
    ZandelCondition condition;
    condition.SetOperator1(ZandelCondition::kLessThan);
    condition.SetConditionValue1("12.5");
    condition.SetCaseSensitive1(true);
    condition.SetLogicOperator(ZandelCondition::kLogicAnd);
    condition.SetOperator2(ZandelCondition::kNotEqual);
    condition.SetConditionValue2("Park");
    condition.GetValue2().SetValueType(3);
    condition.GetValue2().SetPid("X.GEAR");
    condition.SetTestPosition(80);
    PropertyDoc doc;
    condition.SaveProperties(doc.Root());
    XmlElementHandle root = doc.Reparse();
    const std::string names = doc.ChildNames(root);
    // Both the names and their order are fixed here, with a space after each, the last one
    // included. The test position is not among them, so it is not saved.
    EXPECT_EQ("visible object_id description condition_operator1 condition_value1 "
              "condition_case_sensitive1 condition_logic_operator2 condition_operator2 "
              "condition_value2 condition_case_sensitive2 condition_obdii_value1 "
              "condition_obdii_value2 ",
              names);
    ZandelCondition read;
    read.LoadProperties(doc.Node(), root);
    EXPECT_EQ(ZandelCondition::kLessThan, read.GetOperator1());
    EXPECT_STREQ("12.5", read.GetConditionValue1().c_str());
    EXPECT_TRUE(read.GetCaseSensitive1());
    EXPECT_EQ(ZandelCondition::kLogicAnd, read.GetLogicOperator());
    EXPECT_EQ(ZandelCondition::kNotEqual, read.GetOperator2());
    EXPECT_STREQ("Park", read.GetConditionValue2().c_str());
    EXPECT_FALSE(read.GetCaseSensitive2());
    EXPECT_EQ(3, read.GetValue2().GetValueType());
    EXPECT_STREQ("X.GEAR", read.GetValue2().GetPid().c_str());
    // Clone hands its result to the caller, so the unique_ptr deletes it. The original was at
    // position 80; the copy has to answer -1, no test position, while keeping its saved settings.
    std::unique_ptr<ZandelObject> copy(condition.Clone());
    EXPECT_EQ(-1.0, static_cast<ZandelCondition*>(copy.get())->GetTestPosition());
    EXPECT_STREQ("Park", static_cast<ZandelCondition*>(copy.get())->GetConditionValue2().c_str());
}

// A tracker with items "Idle", "Run" and "Stop" (red, green, blue) after loading with the
// default state.
struct TrackerScene {
    explicit TrackerScene(const char* defaultState,
                          std::vector<const char*> ids = {"Idle", "Run", "Stop"}) {
        tracker = new ZandelStateTracker;
        layer.AddChild(tracker);
        for (size_t i = 0; i < ids.size(); ++i) {
            auto* item = new ZandelStateItem;
            item->SetStateId(ids[i]);
            // Colours repeat from the fourth item on, so ChoiceShown could no longer tell the
            // first item from the fourth.
            item->AddChild(TestShape::Box(20, 20, 60, 60, kChoiceColors[i % 3]));
            tracker->AddChild(item);
        }
        PropertyDoc doc;
        // The state goes in by way of loading because that also makes the default the current
        // state, which the tests then read back. The text is pasted into the XML as it is, so it
        // must not contain characters such as < or &.
        XmlElementHandle root =
            doc.Parse(std::string("<properties><visible>yes</visible>") + "<default_state>" +
                      defaultState + "</default_state></properties>");
        tracker->LoadProperties(doc.Node(), root);
    }
    int Shown() { return ChoiceShown(layer); }
    ZandelLayer layer;
    ZandelStateTracker* tracker;
};

TEST(VectorStateTracker, TheItemMustMatchExactlyToBeDrawn) {
    // Looking up the current item ignores case, so "run" finds the item "Run". Drawing compares
    // exactly, so that same item stays hidden and nothing shows.
    TrackerScene lower("run");
    EXPECT_STREQ("run", lower.tracker->GetCurrentState().c_str());
    ASSERT_NE(nullptr, lower.tracker->FindCurrentItem());
    EXPECT_EQ(lower.tracker->GetChild(1), lower.tracker->FindCurrentItem());
    EXPECT_EQ(0, lower.Shown());
    TrackerScene exact("Run");
    EXPECT_EQ(2, exact.Shown());
    TrackerScene unknown("Off");
    // "Off" matches no item and is already the current state after loading, so this false does not
    // tell which of the two decided it.
    EXPECT_FALSE(unknown.tracker->SetCurrentState("Off"));
    EXPECT_EQ(0, unknown.Shown());
    // Accepted because an item matches apart from case, yet nothing is drawn until the exact
    // "Stop" is set below.
    EXPECT_TRUE(unknown.tracker->SetCurrentState("stop"));
    EXPECT_EQ(0, unknown.Shown());
    EXPECT_TRUE(unknown.tracker->SetCurrentState("Stop"));
    EXPECT_TRUE(unknown.tracker->IsDirty());
    EXPECT_EQ(3, unknown.Shown());
}

TEST(VectorStateTracker, TestPositionsWalkThroughTheItemsInOrder) {
    const struct {
        double position;
        const char* state;
    } cases[] = {{0, "Idle"},   {33.3, "Idle"}, {33.4, "Run"},   {66.8, "Stop"},
                 {100, "Stop"}, {-5, "Idle"},   {100.1, "Stop"}, {1e9, "Stop"}};
    for (const auto& c : cases) {
        TrackerScene scene("");
        scene.tracker->SetTestPosition(c.position);
        EXPECT_STREQ(c.state, scene.tracker->GetCurrentState().c_str()) << c.position;
    }
    // With no items there is nothing to divide the range between, and the call must leave the
    // state empty.
    ZandelStateTracker empty;
    empty.SetTestPosition(50);
    EXPECT_STREQ("", empty.GetCurrentState().c_str());
}

TEST(VectorStateTracker, OfTwoItemsWithTheSameIdOnlyTheFirstDraws) {
    // The first item's box is red and the second's green. If both were drawn, the green would
    // cover the red and Shown would answer 2.
    TrackerScene scene("Run", {"Run", "Run"});
    auto* second = static_cast<TestShape*>(scene.tracker->GetChild(1)->GetFirstChild());
    auto* first = static_cast<TestShape*>(scene.tracker->GetChild(0)->GetFirstChild());
    // Draws the layer once, so it has to come before the counts are read.
    EXPECT_EQ(1, scene.Shown());
    EXPECT_EQ(1, first->DrawCount());
    EXPECT_EQ(0, second->DrawCount());
}

TEST(VectorStateTracker, ItemsAndTrackerKeepTheirTextsAndTakeOnlyTheirKinds) {
    ZandelStateTracker tracker;
    ZandelStateItem item;
    ZandelContainer container;
    // A tracker takes state items but not a plain container, while a state item does take a
    // container.
    EXPECT_TRUE(tracker.CanAcceptChild(&item));
    EXPECT_FALSE(tracker.CanAcceptChild(&container));
    EXPECT_TRUE(item.CanAcceptChild(&container));
    EXPECT_STREQ("MyState", item.GetStateId().c_str());

    tracker.SetDefaultState("Idle");
    PropertyDoc doc;
    tracker.SaveProperties(doc.Root());
    item.SetStateId("Idle");
    item.SetOffsetX(3);
    // The item is saved to a document of its own, so its properties do not mix with the tracker's.
    PropertyDoc itemDoc;
    item.SaveProperties(itemDoc.Root());
    XmlElementHandle root = doc.Reparse();
    ZandelStateTracker readTracker;
    readTracker.LoadProperties(doc.Node(), root);
    EXPECT_STREQ("Idle", readTracker.GetDefaultState().c_str());
    // Only the default was set and saved; the reading tracker takes its current state from it
    // while loading.
    EXPECT_STREQ("Idle", readTracker.GetCurrentState().c_str());
    root = itemDoc.Reparse();
    ZandelStateItem readItem;
    readItem.LoadProperties(itemDoc.Node(), root);
    EXPECT_STREQ("Idle", readItem.GetStateId().c_str());
    EXPECT_EQ(3, readItem.GetOffsetX());
    EXPECT_EQ(0, itemDoc.CountNamed(root, "pen"));

    // Under another parent an item shows as a container does.
    ZandelLayer layer;
    // With no tracker above it there is no current state to match, so its id does not matter and
    // its green box, colour 2, is drawn.
    auto* loose = new ZandelStateItem;
    loose->AddChild(TestShape::Box(20, 20, 60, 60, kChoiceColors[1]));
    layer.AddChild(loose);
    EXPECT_TRUE(loose->IsVisible(false));
    EXPECT_EQ(2, ChoiceShown(layer));
}

}  // namespace
