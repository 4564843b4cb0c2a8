/*
 * Checks a store of numeric options addressed by id, which can be read as double, uint32_t or
 * bool. The tests build an ObdiiOptions, change it through SetOptionValue or DefineOption, then
 * read it back through getters that return a result code and write the value through a pointer. Id
 * 2 has no value of its own to set: it reads option 6, so several tests treat it apart.
 */
#include "engine/core/obdii_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ObdiiOptions, Defaults) {
    // Indexed by option id. Entry 2 repeats entry 6 because the alias reads that record, so a new
    // default for option 6 has to be entered twice here.
    const double defaults[ObdiiOptions::kOptionCount] = {
        34, 2500, 300 /* option 2 reads 6 */, 10, 5, 0, 300, 0, 0, 0, 3, 0, 0};
    ObdiiOptions options;
    for (uint32_t id = 0; id < ObdiiOptions::kOptionCount; ++id) {
        // No default is -1, so a getter that reports success without writing fails the next check.
        double value = -1;
        EXPECT_EQ(0u, options.GetOptionFloat64(id, &value)) << id;
        EXPECT_EQ(defaults[id], value) << id;
    }
    uint32_t timeout = 0;
    EXPECT_EQ(0u, options.GetOptionUint32(ObdiiOptions::kResponseTimeout, &timeout));
    EXPECT_EQ(300u, timeout);
}

TEST(ObdiiOptions, OptionTwoIsAnAliasOfOptionSix) {
    ObdiiOptions options;
    // The alias can be read but not set; a caller has to write through id 6.
    EXPECT_EQ(kObdiiUnknownOption, options.SetOptionValue(2, 600));
    EXPECT_EQ(kObdiiUnknownOption, options.SetOptionValue(2, 500));
    double d = 0;
    uint32_t u = 0;
    bool b = false;
    EXPECT_EQ(0u, options.GetOptionFloat64(2, &d));
    EXPECT_EQ(300.0, d);  // option 6's default, not the refused values
    EXPECT_EQ(0u, options.SetOptionValue(6, 450));
    EXPECT_EQ(0u, options.GetOptionFloat64(2, &d));
    EXPECT_EQ(450.0, d);
    EXPECT_EQ(0u, options.GetOptionUint32(2, &u));
    EXPECT_EQ(450u, u);
    EXPECT_EQ(0u, options.GetOptionBool(2, &b));
    EXPECT_TRUE(b);
}

TEST(ObdiiOptions, UnknownIdsAndNonNumberRecords) {
    ObdiiOptions options;
    // Start values that differ from a cleared result: a refused read must leave the caller's
    // variable alone.
    double d = 7;
    uint32_t u = 7;
    bool b = true;
    EXPECT_EQ(kObdiiUnknownOption, options.GetOptionFloat64(13, &d));
    EXPECT_EQ(kObdiiUnknownOption, options.GetOptionUint32(0xFFFFFFFFu, &u));
    EXPECT_EQ(kObdiiUnknownOption, options.GetOptionBool(13, &b));
    EXPECT_EQ(kObdiiUnknownOption, options.SetOptionValue(13, 1));
    EXPECT_EQ(kObdiiUnknownOption, options.DefineOption(13, 1, "x", "", 0));
    EXPECT_EQ(7.0, d);
    EXPECT_EQ(7u, u);
    EXPECT_TRUE(b);

    // With 2 as the second argument the record is not a number, so reads and sets are refused even
    // though 5 is passed as well.
    ASSERT_EQ(0u, options.DefineOption(8, 2, "text option", "abc", 5));
    EXPECT_EQ(kObdiiOptionNotNumber, options.GetOptionFloat64(8, &d));
    EXPECT_EQ(kObdiiOptionNotNumber, options.GetOptionUint32(8, &u));
    EXPECT_EQ(kObdiiOptionNotNumber, options.GetOptionBool(8, &b));
    EXPECT_EQ(kObdiiOptionNotNumber, options.SetOptionValue(8, 1));
    EXPECT_EQ(7.0, d);
    EXPECT_EQ(7u, u);
    EXPECT_TRUE(b);
    ASSERT_EQ(0u, options.DefineOption(8, 1, "number again", "", 5));
    EXPECT_EQ(0u, options.GetOptionFloat64(8, &d));
    EXPECT_EQ(5.0, d);  // the refused set changed nothing
}

TEST(ObdiiOptions, Uint32ReadingTruncatesAndHoldsToTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double stored;
        // The bool reading follows this truncated number, not the stored double: 0.999 reads 0 and
        // is therefore false.
        uint32_t read;
        bool asBool;
    } cases[] = {
        {2500.0, 2500, true},
        {std::nextafter(2501.0, 0.0), 2500, true},  // just below 2501
        {0.999, 0, false},
        {0.0, 0, false},
        {-0.5, 0, false},
        {-1.0, 0, false},
        {-1e300, 0, false},
        {4294967295.0, 4294967295u, true},
        {4294967295.5, 4294967295u, true},
        {4294967296.0, 4294967295u, true},  // would be 0 if wrapped
        {1e19, 4294967295u, true},
        {inf, 4294967295u, true},
        {-inf, 0, false},
        {std::nan(""), 0, false},
    };
    for (const auto& c : cases) {
        ObdiiOptions options;
        ASSERT_EQ(0u, options.SetOptionValue(ObdiiOptions::kKeepAliveInterval, c.stored));
        uint32_t u = 12345;
        // Starts as the opposite of the expected answer, so a result left unwritten fails.
        bool b = !c.asBool;
        EXPECT_EQ(0u, options.GetOptionUint32(ObdiiOptions::kKeepAliveInterval, &u));
        EXPECT_EQ(c.read, u) << c.stored;
        EXPECT_EQ(0u, options.GetOptionBool(ObdiiOptions::kKeepAliveInterval, &b));
        EXPECT_EQ(c.asBool, b) << c.stored;
    }
}

TEST(ObdiiOptions, SetValuesReadBack) {
    ObdiiOptions options;
    for (uint32_t id = 0; id < ObdiiOptions::kOptionCount; ++id) {
        if (id == ObdiiOptions::kTessoldResponseTimeout) continue;
        // Adding the id gives each record its own value, which exposes a set that lands in a
        // neighbouring record.
        EXPECT_EQ(0u, options.SetOptionValue(id, 1000.0 + id)) << id;
    }
    for (uint32_t id = 0; id < ObdiiOptions::kOptionCount; ++id) {
        double d = 0;
        options.GetOptionFloat64(id, &d);
        // The alias must show 1006, the value set through id 6, and not 1002.
        const uint32_t source = id == ObdiiOptions::kTessoldResponseTimeout ? 6 : id;
        EXPECT_EQ(1000.0 + source, d) << id;
    }
}

}  // namespace
