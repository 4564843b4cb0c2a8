// The conditions and alerts over a fake current log frame: numbers and texts under every
// operator, the condition value's leading number, exact comparison, and the alert's state from
// its conditions; the item texts and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/tools/core/alert_sound_fixture.h"
#include "tools/core/alert_records.h"

namespace {

using alerttest::FakeAlertLog;

// One table row. The operator is a plain number, so that rows can also try values that stand for
// no comparison, such as 6 and 7. The expected state is a number too: 1 is false, 2 is true and 3
// is no data. Tests that use a row just as a condition put 0 there, since Evaluate does not read
// that field.
struct AlertConditionCase {
    const char* pid;
    uint32_t op;
    const char* value;
    bool metric;
    int32_t expected;
};

class AlertEvaluationTest : public ::testing::Test {
protected:
    // The metric and English numbers of SAE.RPM differ, and so do the two texts of SAE.FUELSYS, so
    // a condition that reads the wrong unit gives a different state. SAE.VSS is not set, so
    // conditions on it find no value.
    void SetUp() override {
        log_.SetNumber("SAE.RPM", 3000, 1864);
        log_.SetNumber("SAE.ZERO", 0, 0);
        log_.SetNumber("SAE.TWELVE", 12, 12);
        log_.SetNumber("SAE.SEVEN", 7, 7);
        log_.SetText("SAE.FUELSYS", "ABC", "other");
    }
    // Builds a fresh record per call, so nothing but log_ is shared between one row and the next.
    int32_t Evaluate(const AlertConditionCase& c) {
        AlertRecord condition;
        condition.pid = c.pid;
        condition.conditionOperator = c.op;
        condition.value = c.value;
        condition.metric = c.metric;
        return EvaluateCondition(condition, log_);
    }
    FakeAlertLog log_;
};

TEST_F(AlertEvaluationTest, ConditionsOverNumbersTextsAndMissingValues) {
    // Operators 6 and 7 give 1 although the value equals 3000: an operator without a comparison
    // does not hold. Missing data is decided first, since SAE.VSS gives 3 under operator 7 as
    // well. A condition text without a leading number counts as 0, so "x1" equals the 0 of
    // SAE.ZERO and lies below 3000.
    const AlertConditionCase cases[] = {
        // Numbers, metric 3000 and English 1864.
        {"SAE.RPM", 0, "3000", true, 2},
        {"SAE.RPM", 0, "3000", false, 1},
        {"SAE.RPM", 0, "1864", false, 2},
        {"SAE.RPM", 1, "3000", true, 1},
        {"SAE.RPM", 1, "2999", true, 2},
        {"SAE.RPM", 2, "2999", true, 2},
        {"SAE.RPM", 2, "3000", true, 1},
        {"SAE.RPM", 3, "3001", true, 2},
        {"SAE.RPM", 3, "3000", true, 1},
        {"SAE.RPM", 4, "3000", true, 2},
        {"SAE.RPM", 4, "3001", true, 1},
        {"SAE.RPM", 5, "3000", true, 2},
        {"SAE.RPM", 5, "2999", true, 1},
        {"SAE.RPM", 6, "3000", true, 1},
        {"SAE.RPM", 7, "3000", true, 1},
        // Exactly, without tolerance.
        {"SAE.RPM", 0, "2999.9999999", true, 1},
        {"SAE.RPM", 2, "2999.9999999", true, 2},
        {"SAE.RPM", 1, "2999.9999999", true, 2},
        // The value's leading number.
        {"SAE.TWELVE", 0, "12abc", true, 2},
        {"SAE.ZERO", 0, "x1", true, 2},
        {"SAE.RPM", 2, "x1", true, 2},
        {"SAE.SEVEN", 0, "  7", true, 2},
        // Texts: metric "ABC", English "other"; letter case is ignored, ordering never holds.
        {"SAE.FUELSYS", 0, "abc", true, 2},
        {"SAE.FUELSYS", 0, "abc", false, 1},
        {"SAE.FUELSYS", 0, "OTHER", false, 2},
        {"SAE.FUELSYS", 1, "abc", true, 1},
        {"SAE.FUELSYS", 1, "abd", true, 2},
        {"SAE.FUELSYS", 2, "AAA", true, 1},
        {"SAE.FUELSYS", 3, "ZZZ", true, 1},
        {"SAE.FUELSYS", 4, "ABC", true, 1},
        {"SAE.FUELSYS", 5, "ABC", true, 1},
        {"SAE.FUELSYS", 7, "ABC", true, 1},
        // A PID the frame does not hold, under every operator.
        {"SAE.VSS", 0, "0", true, 3},
        {"SAE.VSS", 1, "0", true, 3},
        {"SAE.VSS", 2, "0", true, 3},
        {"SAE.VSS", 3, "0", true, 3},
        {"SAE.VSS", 4, "0", true, 3},
        {"SAE.VSS", 5, "0", true, 3},
        {"SAE.VSS", 7, "0", false, 3},
    };
    for (const AlertConditionCase& c : cases) {
        // The message spells out the row, because the source line of a failure is the same for the
        // whole table.
        EXPECT_EQ(c.expected, Evaluate(c))
            << c.pid << " op " << c.op << " \"" << c.value << "\" metric " << c.metric;
    }
}

TEST_F(AlertEvaluationTest, WithoutACurrentFrameEveryConditionHasNoData) {
    // The values stay in the fake's map; its lookup returns false before it searches them.
    log_.haveFrame = false;
    // Operator 7 gives false when there is a value, so its no data here shows that the missing
    // frame counts before the operator.
    for (uint32_t op : {0u, 1u, 2u, 7u}) {
        EXPECT_EQ(kAlertStateNoData, Evaluate({"SAE.RPM", op, "3000", true, 0})) << op;
        EXPECT_EQ(kAlertStateNoData, Evaluate({"SAE.FUELSYS", op, "ABC", true, 0})) << op;
    }
}

TEST(AlertConditionNumberTest, TheLongestLeadingNumberCounts) {
    // Reading stops where the number can no longer go on: in "1e+" the exponent has no digits, so
    // 1 is left, and "1,5" ends at the comma. Hexadecimal and the words inf and nan, which strtod
    // would take, count as 0. A value too small for a double, such as 1e-400, becomes 0 as well.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"12abc", 12}, {"x1", 0},  {"  7", 7},       {"\t-2.5e2x", -250}, {"+3", 3},
        {".5", 0.5},   {"5.", 5},  {"1e", 1},        {"1e+", 1},          {"2E3", 2000},
        {"-", 0},      {".", 0},   {"", 0},          {"0x10", 0},         {"inf", 0},
        {"nan", 0},    {"1,5", 1}, {"-0.25", -0.25}, {"1e-400", 0},       {"3 4", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, ParseConditionNumber(wxString::FromUTF8(c.text))) << c.text;
    }
    // A number too large for a double becomes infinity, so it must not be expected to fall back to
    // 0.
    EXPECT_TRUE(std::isinf(ParseConditionNumber("1e999")));
    // Guards the exact comparison: a text close to 3000 must not be rounded to it.
    EXPECT_NE(3000.0, ParseConditionNumber("2999.9999999"));
}

TEST_F(AlertEvaluationTest, TheAlertStateFollowsItsConditionsAndShowsEachOfThem) {
    // The rows fix the rank of the states: one false condition makes the alert false, whether the
    // condition without data stands before or after it. Without a false one, missing data outranks
    // true, and the alert is true when its conditions are true. An empty list has a state of its
    // own.
    const struct {
        std::vector<AlertConditionCase> conditions;
        int32_t expected;
    } cases[] = {
        {{}, kAlertStateNoConditions},
        {{{"SAE.RPM", 2, "9000", true, 0}, {"SAE.VSS", 0, "0", true, 0}}, kAlertStateFalse},
        {{{"SAE.VSS", 0, "0", true, 0}, {"SAE.RPM", 2, "9000", true, 0}}, kAlertStateFalse},
        {{{"SAE.RPM", 2, "2500", true, 0}, {"SAE.VSS", 0, "0", true, 0}}, kAlertStateNoData},
        {{{"SAE.RPM", 2, "2500", true, 0}, {"SAE.FUELSYS", 0, "abc", true, 0}}, kAlertStateTrue},
    };
    for (const auto& c : cases) {
        // The records own the conditions and the second list just points at them. Each record has
        // its own allocation, so the pointers stay valid while the vector grows.
        std::vector<std::unique_ptr<AlertRecord>> records;
        std::vector<AlertRecord*> conditions;
        std::vector<int32_t> wanted;
        for (const AlertConditionCase& row : c.conditions) {
            records.push_back(std::make_unique<AlertRecord>());
            records.back()->pid = row.pid;
            records.back()->conditionOperator = row.op;
            records.back()->value = row.value;
            conditions.push_back(records.back().get());
            // The wanted state comes from evaluating the condition by itself, so the alert's
            // evaluation is checked against the single one.
            wanted.push_back(Evaluate(row));
        }
        std::vector<int32_t> shown;
        const int32_t state =
            EvaluateAlertConditions(conditions, log_, [&](AlertRecord& record, int32_t s) {
                // Before the push, the size of shown is the index of the current call, so this
                // checks that the callback gets the caller's own records in their order.
                EXPECT_EQ(conditions[shown.size()], &record);
                shown.push_back(s);
            });
        EXPECT_EQ(c.expected, state) << c.conditions.size() << " conditions";
        // Equal lengths also show that the evaluation does not stop at the first false condition.
        EXPECT_EQ(wanted, shown) << "every condition is shown with its own state";
    }
}

TEST(AlertItemTextTest, TextsAndColoursOfTheItems) {
    AlertRecord alert;
    alert.name = "Over Rev";
    EXPECT_EQ("Alert: Over Rev", FormatAlertItemText(alert).utf8_string());
    AlertRecord condition;
    // A new record is already a complete condition: SAE.RPM, metric, equal to 0.
    EXPECT_EQ("Condition: SAE.RPM (Metric) == 0", FormatConditionItemText(condition).utf8_string());
    // Operator 9 has no sign of its own and is shown as ==, though an unknown operator does not
    // hold when it is evaluated.
    const struct {
        uint32_t op;
        bool metric;
        const char* text;
    } cases[] = {
        {1, true, "Condition: SAE.ECT (Metric) != 110"},
        {2, false, "Condition: SAE.ECT (English) > 110"},
        {3, true, "Condition: SAE.ECT (Metric) < 110"},
        {4, true, "Condition: SAE.ECT (Metric) >= 110"},
        {5, true, "Condition: SAE.ECT (Metric) <= 110"},
        {9, true, "Condition: SAE.ECT (Metric) == 110"},
    };
    condition.pid = "SAE.ECT";
    condition.value = "110";
    for (const auto& c : cases) {
        condition.conditionOperator = c.op;
        condition.metric = c.metric;
        EXPECT_EQ(c.text, FormatConditionItemText(condition).utf8_string());
    }
    // White for no conditions, red for false, green for true and yellow for no data; state 4,
    // outside that range, falls back to white.
    const struct {
        int32_t state;
        int red, green, blue;
    } colours[] = {
        {0, 255, 255, 255}, {1, 255, 0, 0}, {2, 0, 255, 0}, {3, 255, 255, 0}, {4, 255, 255, 255}};
    for (const auto& c : colours) {
        const AlertColour colour = AlertStateColour(c.state);
        EXPECT_EQ(c.red, colour.red) << c.state;
        EXPECT_EQ(c.green, colour.green) << c.state;
        EXPECT_EQ(c.blue, colour.blue) << c.state;
    }
}

}  // namespace
