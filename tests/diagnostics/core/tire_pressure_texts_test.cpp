/*
 * Checks the path from a tire scan result to what the user sees: results are merged into a table,
 * and the display texts and tire colours are computed from that table. The helpers build scan
 * results in the shape the table expects, with ids, read flags and values paired by position.
 * Several tests merge more than once, because a merge changes only the ids it contains and later
 * texts depend on what earlier merges left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "diagnostics/core/tire_pressure_texts.h"

namespace {

// One item of a scan result: the data id, whether it was read, and its English number or,
// for a text value, its text.
struct Item {
    // The defaults keep the cases short: {id, false} is a failed read, {id, true, n} a number, and
    // a text as fourth argument makes it a text value whose number is ignored.
    Item(std::string i, bool r, double n = 0, std::string t = std::string())
        : id(std::move(i)), read(r), number(n), text(std::move(t)) {}
    std::string id;
    bool read;
    double number;
    std::string text;
};

ObdiiPidValue ValueOf(const Item& item) {
    ObdiiPidValue value;
    value.UniqueId = ("TPMS." + item.id).c_str();
    // An empty text selects the number branch, so an item cannot stand for a text value that is
    // empty.
    if (!item.text.empty()) {
        value.PidValueType = ObdiiPidValue::kTypeText;
        value.EnglishValueString = item.text.c_str();
        value.MetricValueString = item.text.c_str();
    } else {
        value.PidValueType = ObdiiPidValue::kTypeNumber;
        value.EnglishValue = item.number;
        value.MetricValue = item.number * 6.894757;
    }
    return value;
}

// The result as the worker builds it: one value per item, empty after a failure.
PidScanResultEvent Result(const std::vector<Item>& items) {
    PidValueArray values;
    wxArrayString ids;
    CharArray flags;
    for (const Item& item : items) {
        // A failed item still adds an empty value. Leaving it out would shift the later values
        // onto the wrong ids, as the three lists are matched by position.
        values.Add(item.read ? ValueOf(item) : ObdiiPidValue(), 1);
        ids.Add(item.id);
        flags.Add(item.read ? 1 : 0);
    }
    return PidScanResultEvent(values, ids, flags);
}

// The four road pressures left front, right front, left rear and right rear.
TireValueTable RoadPressures(double lf, double rf, double lr, double rr) {
    TireValueTable table;
    table.Merge(Result({{"TIRE_PRES_LF", true, lf},
                        {"TIRE_PRES_RF", true, rf},
                        {"TIRE_PRES_LR", true, lr},
                        {"TIRE_PRES_RR", true, rr}}));
    return table;
}

std::string Rgba(const RgbaColor& c) {
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue) +
           "," + std::to_string(c.alpha);
}

// Colours in the order left front, right front, left rear, right rear.
std::vector<std::string> ColoursLfRfLrRr(const TireValueTable& table) {
    // Picks the colours by tire constant, so the expected lists can use the same order as the
    // arguments of RoadPressures.
    const TireColors colors = ComputeTireColors(table);
    return {Rgba(colors.Color[kTireLeftFront]), Rgba(colors.Color[kTireRightFront]),
            Rgba(colors.Color[kTireLeftRear]), Rgba(colors.Color[kTireRightRear])};
}

const std::string kGreen = "0,255,0,255";
const std::string kYellow = "255,255,0,255";
const std::string kRed = "255,0,0,255";
const std::string kGrey = "192,192,192,255";

TEST(TireScanTest, TheTenIdsInTheOrderOfARead) {
    const wxArrayString ids = TireScanDataIds();
    const std::vector<std::string> expected = {"TIRE_PRES_LF",    "TIRE_PRES_RF",
                                               "TIRE_PRES_LR",    "TIRE_PRES_RR",
                                               "TIRE_PRES_SPR",   "TIRE_TRANSID_LF",
                                               "TIRE_TRANSID_RF", "TIRE_TRANSID_LR",
                                               "TIRE_TRANSID_RR", "TIRE_TRANSID_SPR"};
    // Stops here if the count is wrong, because the loop would otherwise read past the end of the
    // shorter list.
    ASSERT_EQ(expected.size(), ids.GetCount());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], ids[i].ToStdString());
}

TEST(TireValueTableTest, AFailedIdLosesItsOldValueAndAReadOneReplacesIt) {
    TireValueTable table;
    table.Merge(Result({{"TIRE_PRES_LF", true, 31}, {"TIRE_PRES_RF", true, 33}}));
    ASSERT_EQ(2u, table.Count());

    // The failed id is removed rather than kept as an empty entry, and the read one goes from 33
    // to 29 in place, so the count drops from two to one.
    table.Merge(Result({{"TIRE_PRES_LF", false}, {"TIRE_PRES_RF", true, 29}}));
    ObdiiPidValue value;
    EXPECT_FALSE(table.Find("TIRE_PRES_LF", value));
    ASSERT_TRUE(table.Find("TIRE_PRES_RF", value));
    EXPECT_DOUBLE_EQ(29, value.EnglishValue);
    EXPECT_EQ(1u, table.Count());  // the id is kept once
}

TEST(TireValueTableTest, FindIsExactAndCopiesEveryField) {
    TireValueTable table;
    table.Merge(Result({{"TIRE_TRANSID_RR", true, 0, "0A1B2C"}}));
    ObdiiPidValue value;
    // Upper and lower case are distinct in an id.
    EXPECT_FALSE(table.Find("tire_transid_rr", value));
    ASSERT_TRUE(table.Find("TIRE_TRANSID_RR", value));
    EXPECT_EQ(ObdiiPidValue::kTypeText, value.PidValueType);
    EXPECT_STREQ("0A1B2C", value.EnglishValueString.c_str());
    // The table is searched by the scan's id, while the stored value keeps its own longer UniqueId
    // with the prefix.
    EXPECT_STREQ("TPMS.TIRE_TRANSID_RR", value.UniqueId.c_str());
}

TEST(TireValueTableTest, ItemsArePairedByPositionAndAReadWithoutValueCountsAsFailed) {
    TireValueTable table;
    table.Merge(Result({{"TIRE_PRES_LF", true, 30}}));
    // Two ids and flags, one value: the second item has none to store.
    PidValueArray values;
    values.Add(ValueOf({"TIRE_PRES_RF", true, 35}), 1);
    wxArrayString ids;
    ids.Add("TIRE_PRES_RF");
    ids.Add("TIRE_PRES_LF");
    CharArray flags;
    flags.Add(1);
    flags.Add(1);
    // The second id is flagged as read but has no value at its position, so it is treated as a
    // failed read and the 30 stored earlier is dropped.
    table.Merge(ids, flags, values);
    ObdiiPidValue value;
    ASSERT_TRUE(table.Find("TIRE_PRES_RF", value));
    EXPECT_DOUBLE_EQ(35, value.EnglishValue);
    EXPECT_FALSE(table.Find("TIRE_PRES_LF", value));
}

TEST(TireDisplayTextsTest, ANewTableShowsNotAvailableEverywhere) {
    const TireDisplayTexts texts = BuildTireDisplayTexts(TireValueTable());
    // The grid includes the spare, the labels around the car only the road tires. The two also
    // differ in how they show a missing id.
    for (uint32_t i = 0; i < kTireCount; ++i) {
        EXPECT_EQ("N/A", texts.GridPressure[i]) << i;
        EXPECT_EQ("N/A", texts.GridId[i]) << i;
    }
    for (uint32_t i = 0; i < kRoadTireCount; ++i) {
        EXPECT_EQ("N/A", texts.LabelPressure[i]) << i;
        EXPECT_EQ("ID: <unknown>", texts.LabelId[i]) << i;
    }
}

TEST(TireDisplayTextsTest, EachIdLandsInItsOwnRowAndTheSpareOnlyInTheGrid) {
    TireValueTable table;
    table.Merge(Result({{"TIRE_PRES_LF", true, 31.5},
                        {"TIRE_PRES_RF", true, 33},
                        {"TIRE_PRES_SPR", true, 60},
                        {"TIRE_TRANSID_LF", true, 0, "AB12"},
                        {"TIRE_TRANSID_SPR", true, 0, "FF00"}}));
    const TireDisplayTexts texts = BuildTireDisplayTexts(table);
    EXPECT_EQ("Right Front", wxString(TireLocationName(kTireRightFront)));
    EXPECT_EQ("Left Front", wxString(TireLocationName(kTireLeftFront)));
    // Numbers appear without needless decimals: 33 stays "33" while 31.5 keeps its fraction.
    EXPECT_EQ("33 psi", texts.GridPressure[0]);    // row 0: right front
    EXPECT_EQ("31.5 psi", texts.GridPressure[1]);  // row 1: left front
    EXPECT_EQ("N/A", texts.GridPressure[2]);
    // Row 4 is the spare, which has no label of its own.
    EXPECT_EQ("60 psi", texts.GridPressure[4]);
    EXPECT_EQ("AB12", texts.GridId[1]);
    EXPECT_EQ("FF00", texts.GridId[4]);
    EXPECT_EQ("N/A", texts.GridId[0]);
    EXPECT_EQ("31.5 psi", texts.LabelPressure[kTireLeftFront]);
    EXPECT_EQ("ID: AB12", texts.LabelId[kTireLeftFront]);
    EXPECT_EQ("ID: <unknown>", texts.LabelId[kTireRightFront]);
    // The spare's pressure does not take part in the colours: one road tire is missing.
    EXPECT_EQ(std::vector<std::string>(4, kGrey), ColoursLfRfLrRr(table));
}

TEST(TireDisplayTextsTest, TheFormatterGivesTheShownValue) {
    TireValueTable table;
    table.Merge(Result({{"TIRE_PRES_RR", true, 28}}));
    // The callback supplies only the number; the unit is appended afterwards. The result is used
    // for the grid and the label alike.
    const TireDisplayTexts texts = BuildTireDisplayTexts(table, [](const ObdiiPidValue& value) {
        return wxString::Format("%.1f", value.EnglishValue);
    });
    EXPECT_EQ("28.0 psi", texts.GridPressure[kTireRightRear]);
    EXPECT_EQ("28.0 psi", texts.LabelPressure[kTireRightRear]);
}

TEST(TireColorsTest, PressuresRankAgainstTheFullestTire) {
    struct Case {
        const char* name;
        double lf, rf, lr, rr;
        std::vector<std::string> expected;
    };
    // Each pressure is divided by the highest of the four. A full share is green, half is yellow
    // and zero is red, with one channel changing in between. For 8 of 32 the share is 0.25, so
    // green is 0.25 x 2 x 255 = 127.5, cut to 127; for 30 of 40 it is red that falls to 127. If
    // the highest pressure is zero or less there is no share to compute, and all four are red.
    const Case cases[] = {
        {"four equal", 32, 32, 32, 32, {kGreen, kGreen, kGreen, kGreen}},
        {"32 32 16 8", 32, 32, 16, 8, {kGreen, kGreen, kYellow, "255,127,0,255"}},
        {"fullest at the right rear",
         30,
         20,
         10,
         40,
         {"127,255,0,255", kYellow, "255,127,0,255", kGreen}},
        {"all zero", 0, 0, 0, 0, {kRed, kRed, kRed, kRed}},
        {"all below zero", -3, -5, -1, -2, {kRed, kRed, kRed, kRed}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, ColoursLfRfLrRr(RoadPressures(c.lf, c.rf, c.lr, c.rr))) << c.name;
    }
}

TEST(TireColorsTest, OneRoadPressureMissingMakesAllFourGreyAndTheSpareNeverCounts) {
    TireValueTable table = RoadPressures(30, 30, 30, 30);
    // The spare is far above the others on purpose: if it counted, 30 of 90 would no longer be
    // green.
    table.Merge(Result({{"TIRE_PRES_SPR", true, 90}}));
    EXPECT_EQ(std::vector<std::string>(4, kGreen), ColoursLfRfLrRr(table));

    // This result names only one tire, so the other three keep the values from the earlier merges.
    table.Merge(Result({{"TIRE_PRES_LR", false}}));
    EXPECT_EQ(std::vector<std::string>(4, kGrey), ColoursLfRfLrRr(table));
    // The three still read show as text.
    const TireDisplayTexts texts = BuildTireDisplayTexts(table);
    EXPECT_EQ("30 psi", texts.LabelPressure[kTireLeftFront]);
    EXPECT_EQ("30 psi", texts.LabelPressure[kTireRightFront]);
    EXPECT_EQ("N/A", texts.LabelPressure[kTireLeftRear]);
    EXPECT_EQ("30 psi", texts.LabelPressure[kTireRightRear]);
}

}  // namespace
