// The tab's zoom entries and the factor each stands for.
#include "vector/core/vector_tab_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The factor times ten is truncated toward zero and then held to the entries: 1.25 gives 12 and so
// 120%, 0.25 gives 2 and is raised to 50%, -0.05 gives 0 and so Auto, while -3.0 is raised to 50%.
// Not-a-number falls back to 100%.
TEST(GaugixZoomRules, FactorsSelectTheEntryTheirTenthsTruncateTo) {
    const struct {
        double factor;
        const char* entry;
    } cases[] = {
        {1.0, "100%"},
        {1.5, "150%"},
        {0.25, "50%"},
        {2.5, "200%"},
        {0.0, "Auto"},
        {1.25, "120%"},
        {0.09, "Auto"},
        {-0.05, "Auto"},
        {-3.0, "50%"},
        {0.59, "50%"},
        {1.99, "190%"},
        {1e300, "200%"},
        {-1e300, "50%"},
        {std::numeric_limits<double>::quiet_NaN(), "100%"},
        {std::numeric_limits<double>::infinity(), "200%"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.entry, GaugixZoomEntryText(GaugixZoomIndexOf(c.factor))) << c.factor;
    }
}

TEST(GaugixZoomRules, EveryEntryReadsBackAsItsOwnFactor) {
    EXPECT_EQ("50%", GaugixZoomEntryText(1));
    EXPECT_EQ("200%", GaugixZoomEntryText(kGaugixZoomEntryCount - 1));
    for (int i = 0; i < kGaugixZoomEntryCount; ++i) {
        const double factor = GaugixZoomFactorOfText(GaugixZoomEntryText(i), "Auto");
        // Truncation would drop a factor whose product lands just under its whole tenth to the
        // entry below, so the check adds a billionth first.
        EXPECT_EQ(i, GaugixZoomIndexOf(factor + 1e-9)) << GaugixZoomEntryText(i);
    }
    EXPECT_DOUBLE_EQ(1.2, GaugixZoomFactorOfText("120%", "Auto"));
    EXPECT_DOUBLE_EQ(0.0, GaugixZoomFactorOfText("aUTO", "Auto"));
    EXPECT_DOUBLE_EQ(0.0, GaugixZoomFactorOfText("Automatisch", "Automatisch"));
    // Unknown text reads as the automatic entry's 0.0.
    EXPECT_DOUBLE_EQ(0.0, GaugixZoomFactorOfText("junk", "Auto"));
}

}  // namespace
