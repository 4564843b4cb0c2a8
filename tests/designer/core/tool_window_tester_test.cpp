/*
 * Checks how one test position reaches the objects of a dashboard tree. NeedleTestPosition turns
 * the check box and the slider into a value, and SetTestPositionRecursive hands that value to the
 * descendants of a start object. One test uses objects that log their calls, which makes the order
 * visible; the other reads the result back from a real needle and state tracker.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/core/tool_window_tester.h"
#include "vector/core/vector_choice.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_needle.h"

namespace {

// Records every test position it is handed, in a log shared by the tree.
class RecordingObject : public ZandelObject {
public:
    // The log is borrowed. The test declares it before the root, so it outlives the tree that
    // writes to it.
    RecordingObject(const char* name, std::vector<std::string>* log) : name_(name), log_(log) {}
    void SetTestPosition(double percent) override {
        // Without the cast the entry would read "a=42.000000".
        log_->push_back(name_ + "=" + std::to_string(static_cast<int>(percent)));
    }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

}  // namespace

TEST(ToolWindowTesterTest, WalksDepthFirstParentsFirstWithoutTheRoot) {
    std::vector<std::string> log;
    RecordingObject root("root", &log);
    auto* a = new RecordingObject("a", &log);
    auto* a1 = new RecordingObject("a1", &log);
    auto* a2 = new RecordingObject("a2", &log);
    auto* a2x = new RecordingObject("a2x", &log);
    auto* b = new RecordingObject("b", &log);
    auto* b1 = new RecordingObject("b1", &log);
    root.AddChild(a);
    a->AddChild(a1);
    a->AddChild(a2);
    a2->AddChild(a2x);
    root.AddChild(b);
    b->AddChild(b1);

    SetTestPositionRecursive(&root, 42);
    EXPECT_EQ((std::vector<std::string>{"a=42", "a1=42", "a2=42", "a2x=42", "b=42", "b1=42"}), log);

    // A walk from inside the tree stays below its start.
    log.clear();
    SetTestPositionRecursive(a, 7);
    EXPECT_EQ((std::vector<std::string>{"a1=7", "a2=7", "a2x=7"}), log);

    log.clear();
    // A leaf has nothing below it and a null start is accepted, so both calls together must leave
    // the log empty.
    SetTestPositionRecursive(a2x, 7);
    SetTestPositionRecursive(nullptr, 7);
    EXPECT_TRUE(log.empty());
}

TEST(ToolWindowTesterTest, DrivesNeedlesAndStateTrackers) {
    ZandelDashboard root;
    auto* needle = new ZandelNeedle;
    root.GetChild(1)->AddChild(needle);
    auto* tracker = new ZandelStateTracker;
    root.GetChild(0)->AddChild(tracker);
    // The order of adding decides the state: with three items, 0 picks the first, 50 the second
    // and 100 the last.
    for (const char* id : {"low", "middle", "high"}) {
        auto* item = new ZandelStateItem;
        item->SetStateId(id);
        tracker->AddChild(item);
    }

    SetTestPositionRecursive(&root, NeedleTestPosition(true, 50));
    EXPECT_EQ(50, needle->GetTestPosition());
    EXPECT_EQ("middle", std::string(tracker->GetCurrentState().c_str()));

    SetTestPositionRecursive(&root, NeedleTestPosition(true, 100));
    EXPECT_EQ("high", std::string(tracker->GetCurrentState().c_str()));

    // Clearing the box sends 0, and so does the slider while the box is clear.
    SetTestPositionRecursive(&root, NeedleTestPosition(false, 100));
    EXPECT_EQ(0, needle->GetTestPosition());
    EXPECT_EQ("low", std::string(tracker->GetCurrentState().c_str()));
    EXPECT_EQ(0, NeedleTestPosition(false, 37));
    EXPECT_EQ(37, NeedleTestPosition(true, 37));
}
