/*
 * Checks the lookup from numeric result codes to their English texts. The codes lie in separate
 * ranges with gaps between them, and a code in a gap gets one common text for unknown errors. The
 * tests compare texts at the range edges, probe the gaps next to them, then walk all ranges to
 * show that each listed code has a text of its own.
 */
#include "engine/core/obdii_result_code.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Pairs a code with the exact text expected for it, including punctuation.
struct CodeText {
    ObdiiResultCode code;
    const char* text;
};

// A range with one entry too many or too few shifts the texts behind it, which shows at its last
// code.
TEST(ObdiiResultCode, TextsOfCodesAtTheEdgesOfEachRange) {
    const CodeText cases[] = {
        {0, "Success."},
        {1, "More processing required."},
        {10, "Error."},
        {14, "Cancelled."},
        {50, "Failed to initialize script engine."},
        {57, "Error writing data."},
        {70, "No vehicle selected."},
        {71, "Invalid vehicle."},
        {80, "Invalid diagnostic system."},
        {100, "Failed to open data port."},
        {117, "Re-establishing OBD-II connection."},
        {200, "OBD-II communication error."},
        {201, "No OBD-II response. Try increasing the OBD-II response timeout."},
        {207, "Wrong OBD-II protocol type."},
        {300, "Error loading config file."},
        {307, "Error instanciating database."},
        {312, "Error loading vehicle settings."},
        {400, "Parameter not found."},
        {410, "Invalid parameter type."},
        {600, "Unknown environment variable."},
        {601, "Error: environment variable type is not string."},
        {602, "Error: environment variable type is not number."},
        {700, "Unsupported logging mode."},
        {710, "Logging is already started."},
        {800, "Unknown aux input type."},
        {804, "Aux input data not ready."},
        {900, "Module not found."},
        {902, "Module info data type not found."},
        {1000, "Failed to load plugin file."},
        {1008, "Plugin is already loaded."},
        {1100, "Invalid O2 sensor number."},
    };
    for (const CodeText& c : cases) EXPECT_STREQ(c.text, GetResultCodeText(c.code)) << c.code;
}

TEST(ObdiiResultCode, CodesOutsideTheTableAreUnknown) {
    // Mostly the direct neighbours of the ranges, such as 9 and 15 around 10 to 14, plus the
    // largest 32-bit value.
    const ObdiiResultCode unknown[] = {2,   9,   15,  49,   58,   69,   72,         79,
                                       81,  99,  118, 199,  208,  299,  313,        399,
                                       411, 499, 599, 603,  699,  711,  799,        805,
                                       899, 903, 999, 1009, 1099, 1101, 0xFFFFFFFFu};
    for (ObdiiResultCode code : unknown)
        EXPECT_STREQ("Unknown error.", GetResultCodeText(code)) << code;
}

TEST(ObdiiResultCode, EveryListedCodeHasItsOwnText) {
    // The ranges of the table: every code in them either has a text of its own or none at all.
    const struct {
        // Both ends are included. A new result code needs its range widened here and the total
        // below raised.
        ObdiiResultCode first, last;
    } ranges[] = {{0, 1},     {10, 14},   {50, 57},   {70, 71},     {80, 80},
                  {100, 117}, {200, 207}, {300, 312}, {400, 410},   {600, 602},
                  {700, 710}, {800, 804}, {900, 902}, {1000, 1008}, {1100, 1100}};
    // Holds std::string rather than the pointers, so two entries with equal wording count as a
    // repeat even at different addresses.
    std::set<std::string> seen;
    size_t count = 0;
    for (const auto& r : ranges) {
        for (ObdiiResultCode code = r.first; code <= r.last; ++code) {
            const char* text = GetResultCodeText(code);
            EXPECT_STRNE("Unknown error.", text) << code;
            // The second member of the insert result is false when the text was already in the
            // set.
            EXPECT_TRUE(seen.insert(text).second) << "text repeated at " << code;
            ++count;
        }
    }
    // The sum of the range lengths, 2 + 5 + 8 + 2 + 1 + 18 + 8 + 13 + 11 + 3 + 11 + 5 + 3 + 9 + 1.
    // It guards the range list itself against an accidental edit.
    EXPECT_EQ(100u, count);
}

TEST(ObdiiResultCode, TextPointerStaysTheSame) {
    // Compares addresses, not wording: repeated calls must return the same pointer.
    EXPECT_EQ(GetResultCodeText(53), GetResultCodeText(53));
    // Both codes lie in a gap, and they share a single pointer as well.
    EXPECT_EQ(GetResultCodeText(3), GetResultCodeText(4));
}

}  // namespace
