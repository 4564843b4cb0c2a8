// The number text of the designer's list rows, the reading of typed numbers, the geometry
// equality, the pick's mapping into the selected object's coordinates and the image wildcard.
#include "designer/core/property_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "tests/designer/core/property_text_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_shapes.h"

namespace {

using propertytext::Utf8;

// The double n representable steps above value.
double PropertyTextStepsAbove(double value, int n) {
    // With n = 0 the value comes back unchanged, which gives the tests their exact case.
    for (int i = 0; i < n; ++i) value = std::nextafter(value, 1e300);
    return value;
}

TEST(FormatDoubleTextTest, PrintsWithThePrecisionAndRemovesZeros) {
    // Zeros are removed after rounding, and the point goes too when nothing is left behind it:
    // 0.0004 with three decimals prints "0.000" and becomes "0", while -0.0004 keeps its sign.
    // 2.25 lies exactly between 2.2 and 2.3 and goes to the even digit.
    const struct {
        double value;
        int precision;
        bool removeZeros;
        const char* text;
    } cases[] = {
        {1.2345678, -1, true, "1.234568"},
        {-0.25, -1, true, "-0.25"},
        {2.0, -1, true, "2"},
        {1.5, -1, true, "1.5"},
        {1.5, -1, false, "1.500000"},
        {0.1, -1, false, "0.100000"},
        {12.5, 3, true, "12.5"},
        {3.0, 3, true, "3"},
        {100.0, 3, true, "100"},  // only zeros after the point go
        {1.23456, 3, true, "1.235"},
        {0.0004, 3, true, "0"},
        {-0.0004, 3, true, "-0"},
        {100.0, 0, true, "100"},  // precision 0 removes nothing
        {2.25, 1, false, "2.2"},
        {0.0, -1, true, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.text, Utf8(FormatDoubleText(c.value, c.precision, c.removeZeros)))
            << c.value << " precision " << c.precision;
    }
}

TEST(FormatDoubleTextTest, KeepsAndReusesTheBuiltFormat) {
    wxString cache;
    wxString text;
    // The empty cache is filled with the format built from the precision, ready for the next call.
    FormatDoubleText(text, 1.23456, 3, false, &cache);
    EXPECT_EQ("1.235", Utf8(text));
    EXPECT_EQ("%.3f", Utf8(cache));
    // A filled cache wins over the precision asked for.
    cache = "%.1f";
    // One cache therefore serves one precision, and a caller that changes the precision has to
    // empty it first.
    FormatDoubleText(text, 1.23456, 3, false, &cache);
    EXPECT_EQ("1.2", Utf8(text));
    // A negative precision prints "%f" and leaves the cache alone.
    FormatDoubleText(text, 1.5, -1, false, &cache);
    EXPECT_EQ("1.500000", Utf8(text));
    EXPECT_EQ("%.1f", Utf8(cache));
}

TEST(PropertyNumberTest, ReadsWholeTokensAsFloatingPointNumbers) {
    // Signs, a leading point and exponents are accepted, but the token must be used up to its end.
    // A comma is not a decimal sign, so "1,5" is refused.
    const struct {
        const char* token;
        bool ok;
        double value;
    } cases[] = {
        {"1", true, 1.0},          {"-2.5e3", true, -2500.0}, {"+.5", true, 0.5},
        {"10.0", true, 10.0},      {"2x", false, 0.0},        {"1e400", false, 0.0},
        {"-1e400", false, 0.0},    {"nan", false, 0.0},       {"inf", false, 0.0},
        {"-Infinity", false, 0.0}, {"", false, 0.0},          {"1 2", false, 0.0},
        {"line_to", false, 0.0},   {"1,5", false, 0.0},
    };
    for (const auto& c : cases) {
        // A value no row expects, which shows that a refused token leaves the caller's variable
        // alone.
        double value = -7.0;
        EXPECT_EQ(c.ok, ReadPropertyDouble(c.token, value)) << c.token;
        EXPECT_EQ(c.ok ? c.value : -7.0, value) << c.token;
    }
}

TEST(PropertyNumberTest, ReadsWholeTokensAsThirtyTwoBitNumbers) {
    // Decimal digits with an optional sign, within the 32-bit range to its very ends. A number
    // outside it is refused, not clamped.
    const struct {
        const char* token;
        bool ok;
        int32_t value;
    } cases[] = {
        {"256", true, 256},
        {"-1", true, -1},
        {"+7", true, 7},
        {"2147483647", true, std::numeric_limits<int32_t>::max()},
        {"-2147483648", true, std::numeric_limits<int32_t>::min()},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
        {"1.5", false, 0},
        {"7abc", false, 0},
        {"-", false, 0},
        {"", false, 0},
        {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        int32_t value = -7;
        EXPECT_EQ(c.ok, ReadPropertyInt32(c.token, value)) << c.token;
        EXPECT_EQ(c.ok ? c.value : -7, value) << c.token;
    }
}

TEST(PropertyNumberTest, ReadsLeadingNumbersAndZeroForTheRest) {
    EXPECT_EQ(7, ReadLeadingInt32("7abc"));
    EXPECT_EQ(0, ReadLeadingInt32("abc"));
    EXPECT_EQ(-3, ReadLeadingInt32("-3"));
    // The lenient reader clamps to the nearest limit where ReadPropertyInt32 refuses. Doubles
    // behave differently: 1e400 below becomes 0, not the largest double.
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), ReadLeadingInt32("99999999999"));
    EXPECT_EQ(std::numeric_limits<int32_t>::min(), ReadLeadingInt32("-99999999999"));

    EXPECT_EQ(3.5, ReadLeadingDouble("3.5abc"));
    EXPECT_EQ(100.0, ReadLeadingDouble("1e2"));
    EXPECT_EQ(0.0, ReadLeadingDouble("x"));
    // No list holds a value that cannot be drawn.
    EXPECT_EQ(0.0, ReadLeadingDouble("inf"));
    EXPECT_EQ(0.0, ReadLeadingDouble("nan"));
    EXPECT_EQ(0.0, ReadLeadingDouble("1e400"));
}

// Numbers are read and written with a point whatever the numeric locale is.
TEST(PropertyNumberTest, IgnoresTheNumericLocale) {
    // Copied into a string, because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A failed call changes nothing, so the skip has no locale to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.utf8") == nullptr) {
        GTEST_SKIP() << "no de_DE.utf8 locale here";
    }
    double value = 0.0;
    // Both results are taken under the German locale, whose decimal sign is a comma, and checked
    // only after the old one is back, so that later tests are not affected.
    const bool read = ReadPropertyDouble("1.5", value);
    const std::string text = Utf8(FormatDoubleText(1.25, -1, true));
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(read);
    EXPECT_EQ(1.5, value);
    EXPECT_EQ("1.25", text);
}

TEST(PropertyTokensTest, CutsAtSeparatorsWithoutEmptyTokens) {
    const auto tokens = SplitPropertyTokens("[[1,,2]]  3 4]", "[], ");
    ASSERT_EQ(4u, tokens.size());
    EXPECT_EQ("1", Utf8(tokens[0]));
    EXPECT_EQ("4", Utf8(tokens[3]));
    // Tabs are not separators: they are stripped from the ends of a token.
    const auto tabbed = SplitPropertyTokens("\t1\t,\t", ", ");
    // The token that is only a tab becomes empty but still counts. This is how a point list gets a
    // 0 coordinate from it.
    ASSERT_EQ(2u, tabbed.size());
    EXPECT_EQ("1", Utf8(tabbed[0]));
    EXPECT_EQ("", Utf8(tabbed[1]));
    EXPECT_TRUE(SplitPropertyTokens(" ,[] ", "[], ").empty());
}

TEST(PropertyMessagesTest, NameTheToken) {
    EXPECT_EQ("\"x\" is not a floating-point number.", Utf8(NotFloatingPointMessage("x")));
    EXPECT_EQ("\"1.5\" is not a number.", Utf8(NotNumberMessage("1.5")));
}

// Each geometry kind compares every component within two units in the last place; the last
// component is the one that differs here.
TEST(GeometryEqualityTest, AllowsTwoUnitsInTheLastPlace) {
    const double w = 12.5;
    // Zero, one and two steps are equal; the third step, about 5e-15 above 12.5, is the first that
    // differs.
    for (int steps : {0, 1, 2}) {
        const double near = PropertyTextStepsAbove(w, steps);
        EXPECT_TRUE(PropertyValuesEqual(PGSize{1, w}, PGSize{1, near})) << steps;
        EXPECT_TRUE(PropertyValuesEqual(PGPoint{1, w}, PGPoint{1, near})) << steps;
        EXPECT_TRUE(PropertyValuesEqual(PGRect{1, 2, 3, w}, PGRect{1, 2, 3, near})) << steps;
        EXPECT_TRUE(PropertyValuesEqual(wxVector3d{1, 2, w}, wxVector3d{1, 2, near})) << steps;
    }
    const double far = PropertyTextStepsAbove(w, 3);
    EXPECT_FALSE(PropertyValuesEqual(PGSize{1, w}, PGSize{1, far}));
    // Here the first component is off, so a comparison that looks only at the last one fails.
    EXPECT_FALSE(PropertyValuesEqual(PGSize{PropertyTextStepsAbove(1, 3), w}, PGSize{1, w}));
    EXPECT_FALSE(PropertyValuesEqual(PGPoint{1, w}, PGPoint{1, far}));
    EXPECT_FALSE(PropertyValuesEqual(PGRect{1, 2, 3, w}, PGRect{1, 2, 3, far}));
    EXPECT_FALSE(PropertyValuesEqual(wxVector3d{1, 2, w}, wxVector3d{1, 2, far}));
}

// A dashboard whose foreground layer holds a container with a rectangle in it.
class PickMappingTest : public testing::Test {
protected:
    // The new objects are handed to the tree by AddChild and not deleted here. The pointers kept
    // below are for use while the dashboard lives.
    PickMappingTest() {
        layer_ = dashboard_.GetChild(1);
        container_ = new ZandelContainer;
        layer_->AddChild(container_);
        shape_ = new ZandelRectangle;
        container_->AddChild(shape_);
    }

    ZandelDashboard dashboard_;
    ZandelObject* layer_;
    ZandelContainer* container_;
    ZandelObject* shape_;
};

TEST_F(PickMappingTest, TakesTheOffsetOfTheContainerAway) {
    container_->SetOffsetX(10);
    // Only x changes: 30 - 10 = 20.
    const PGPoint mapped = PickedPointInObjectSpace(shape_, PGPoint{30, 40});
    EXPECT_DOUBLE_EQ(20.0, mapped.x);
    EXPECT_DOUBLE_EQ(40.0, mapped.y);
}

TEST_F(PickMappingTest, MapsThroughEveryAncestor) {
    container_->SetOffsetX(10);
    auto* inner = new ZandelContainer;
    container_->AddChild(inner);
    inner->SetScaleX(2);
    inner->SetScaleY(2);
    auto* deep = new ZandelEllipse;
    inner->AddChild(deep);
    // The transforms are undone from the outside in: the offset turns x 30 into 20, then the scale
    // of 2 halves (20, 40) to (10, 20).
    const PGPoint mapped = PickedPointInObjectSpace(deep, PGPoint{30, 40});
    EXPECT_DOUBLE_EQ(10.0, mapped.x);
    EXPECT_DOUBLE_EQ(20.0, mapped.y);
    // The container itself is stored in its layer's coordinates.
    const PGPoint own = PickedPointInObjectSpace(inner, PGPoint{30, 40});
    EXPECT_DOUBLE_EQ(20.0, own.x);
    EXPECT_DOUBLE_EQ(40.0, own.y);
}

TEST_F(PickMappingTest, KeepsThePointForTheRootALayerOrNoSelection) {
    container_->SetOffsetX(10);
    auto* layer = static_cast<ZandelContainer*>(layer_);
    // Both offsets are set so that a mapping applied by mistake would move the point.
    layer->SetOffsetX(25);
    const PGPoint picked{30.125, 40.5};
    for (const ZandelObject* selected :
         {static_cast<const ZandelObject*>(&dashboard_), static_cast<const ZandelObject*>(layer_),
          static_cast<const ZandelObject*>(nullptr)}) {
        const PGPoint mapped = PickedPointInObjectSpace(selected, picked);
        // Compared exactly, as the point has to come back untouched and not through a calculation.
        EXPECT_EQ(picked.x, mapped.x);
        EXPECT_EQ(picked.y, mapped.y);
    }
}

TEST_F(PickMappingTest, KeepsThePointWhenTheTransformCannotBeInverted) {
    container_->SetOffsetX(10);
    container_->SetScaleX(0);
    // A scale of 0 puts every x in the same place, so there is no way back. The whole mapping is
    // then given up: x stays 30 and does not even lose the offset of 10.
    const PGPoint mapped = PickedPointInObjectSpace(shape_, PGPoint{30, 40});
    EXPECT_EQ(30.0, mapped.x);
    EXPECT_EQ(40.0, mapped.y);
}

TEST(ImageWildcardTest, ListsEveryFormatInGtkForm) {
    // Each entry is a label and a pattern joined by a bar. The first one combines all the patterns
    // with semicolons, and it is left out when there are no formats, as the next check shows.
    EXPECT_EQ("All Image Files|*.bmp;*.png|BMP files (*.BMP)|*.bmp|PNG files (*.PNG)|*.png|"
              "All Files (*)|*",
              Utf8(BuildImageWildcard({"bmp", "png"})));
    EXPECT_EQ("All Files (*)|*", Utf8(BuildImageWildcard({})));
}

}  // namespace
