// The calculator's keys in, its display out: entry, the order in which binary keys apply,
// the unary keys, memory and clearing, and the cases that have no number as their result.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/core/calculator_engine.h"

namespace {

// Presses the keys named by their labels, separated by blanks ("n root" is "nroot" here,
// "Inv" and "Hyp" click the boxes, and a number such as "2.5" its digit and point keys one by
// one); the displays after each word.
std::vector<std::string> CalcPressAll(CalculatorEngine& calc, const std::string& keys) {
    // Built once, from the engine's own key table, so the words in the tests are the labels of the
    // keys. "n root" is renamed because its blank would split it into two words.
    static const std::map<std::string, CalcKey> byLabel = [] {
        std::map<std::string, CalcKey> labels;
        for (size_t i = 0; i < kCalcKeyCount; ++i) {
            const CalcKeyInfo& info = GetCalcKeyInfo(static_cast<CalcKey>(i));
            std::string label = info.Label;
            if (label == "n root") label = "nroot";
            labels[label] = info.Key;
        }
        return labels;
    }();
    std::vector<std::string> displays;
    std::istringstream words(keys);
    for (std::string word; words >> word;) {
        if (word == "Inv") {
            // Clicking flips the box, so a second "Inv" in the same sequence unchecks it again.
            calc.SetInverseBox(!calc.InverseBox());
        } else if (word == "Hyp") {
            // Words of one character, such as "5" or ".", go through the label table below.
            calc.SetHyperbolicBox(!calc.HyperbolicBox());
        } else if (word.size() > 1 && word.find_first_not_of("0123456789.") == std::string::npos) {
            for (char c : word) calc.Press(byLabel.at(std::string(1, c)));
        } else {
            const auto found = byLabel.find(word);
            // An unknown word fails the test, but it is then skipped so that the remaining keys
            // still run.
            EXPECT_NE(byLabel.end(), found) << word;
            if (found != byLabel.end()) calc.Press(found->second);
        }
        // One display per word, not per key: "27" presses two keys and adds one entry.
        displays.push_back(calc.Display());
    }
    return displays;
}

// Each call starts with a new engine, so memory, boxes and pending keys do not leak between table
// rows. An empty sequence gives the display of an untouched calculator.
std::string CalcRun(const std::string& keys) {
    CalculatorEngine calc;
    const std::vector<std::string> displays = CalcPressAll(calc, keys);
    return displays.empty() ? calc.Display() : displays.back();
}

TEST(CalculatorEngineTest, KeyTableMatchesTheWindowsLayout) {
    // The table is indexed by the key's number, so an entry out of place would give a key the
    // label and colour of another.
    for (size_t i = 0; i < kCalcKeyCount; ++i)
        EXPECT_EQ(i, static_cast<size_t>(GetCalcKeyInfo(static_cast<CalcKey>(i)).Key)) << i;
    EXPECT_STREQ("Backspace", GetCalcKeyInfo(CalcKey::kBackspace).Label);
    EXPECT_STREQ("MC", GetCalcKeyInfo(CalcKey::kMemoryClear).Label);
    EXPECT_STREQ("+", GetCalcKeyInfo(CalcKey::kAdd).Label);
    EXPECT_STREQ("pi", GetCalcKeyInfo(CalcKey::kPi).Label);
    EXPECT_STREQ("=", GetCalcKeyInfo(CalcKey::kEquals).Label);
    const struct {
        CalcKey key;
        CalcKeyColour colour;
        bool focus;
    } cases[] = {
        {CalcKey::kClear, CalcKeyColour::kDefault, false},
        {CalcKey::kAllClear, CalcKeyColour::kDefault, true},
        {CalcKey::kSin, CalcKeyColour::kMagenta, true},
        {CalcKey::kRoot, CalcKeyColour::kMagenta, false},
        {CalcKey::kMemoryAdd, CalcKeyColour::kRed, true},
        {CalcKey::kCompl, CalcKeyColour::kRed, false},
        {CalcKey::k5, CalcKeyColour::kBlue, false},
        {CalcKey::kNegate, CalcKeyColour::kBlue, false},
        {CalcKey::kPoint, CalcKeyColour::kBlue, false},
        {CalcKey::kPi, CalcKeyColour::kBlue, true},
        {CalcKey::kEquals, CalcKeyColour::kRed, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.colour, GetCalcKeyInfo(c.key).Colour) << GetCalcKeyInfo(c.key).Label;
        EXPECT_EQ(c.focus, GetCalcKeyInfo(c.key).TakesFocus) << GetCalcKeyInfo(c.key).Label;
    }
}

TEST(CalculatorEngineTest, KeySequencesShowTheirResults) {
    // Some rows show rules that are easy to break. "2 + 3 -" gives 2 - 3 = -1, by the key just
    // pressed, and 4 less is -5. C drops the 3 but keeps "2 +", hence 6. Angles are in degrees. "2
    // . 5 n!" is 2.5 * 1.5 * 0.5 = 1.875. "1 / 3 = * 3 =" gives 1 because the value behind the 15
    // digits shown is used.
    const struct {
        const char* keys;
        const char* display;
    } cases[] = {
        {"0 5", "5"},
        {"1 . 5 . 2", "1.52"},
        {"2 + 3 =", "5"},
        {"2 + 3 = =", "10"},
        {"2 + 3 +", "5"},
        {"2 + 3 -", "-1"},
        {"2 + 3 - 4 =", "-5"},
        {"2 * 3 + 4 =", "9"},
        {"2 / 3 / 4 =", "0.75"},
        {"2 x^y 3 =", "8"},
        {"27 nroot 3 =", "3"},
        {"7 Mod 3 =", "1"},
        {"7 +/- Mod 3 =", "-1"},
        {"12 And 10 =", "8"},
        {"12 Or 10 =", "14"},
        {"12 Xor 10 =", "6"},
        {"5 Compl", "-6"},
        {"30 sin", "0.5"},
        {"Inv 0 . 5 sin", "30"},
        {"2 + 3 0 sin =", "1.0235987755983"},
        {"AC 5 =", "0"},
        {"2 + 3 C 4 =", "6"},
        {"1 / 3 =", "0.333333333333333"},
        {"1 / 3 = * 3 =", "1"},
        {"0 . 1", ".1"},  // a display of exactly "0" is replaced, also by the point
        {"0 . 1 M", "0.1"},
        {"5 n!", "120"},
        {"2 . 5 n!", "1.875"},
        {"0 n!", "1"},
        {"1 0 0 log", "2"},
        {"1 ln", "0"},
        {"Inv 0 ln", "1"},
        {"9 root", "3"},
        {"3 x^2", "9"},
        {"3 x^3", "27"},
        {"4 1/x", "0.25"},
        {"1 2 3 Backspace", "12"},
        {"1 2 3 Backspace Backspace Backspace Backspace", ""},
        {"pi", "3.1415926535897932384626433832795"},
        {"pi +/-", "-3.14159265358979"},
        {"Hyp 0 cos", "1"},
        {"Inv Hyp 1 tan", "inf"},
        {"1 / 0 =", "inf"},
        {"1 +/- root", "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.display, CalcRun(c.keys)) << c.keys;
}

TEST(CalculatorEngineTest, ResultsWithoutANumberShowNanInsteadOfFaulting) {
    // Mod works on whole numbers, so 0.5 counts as 0. -2147483648 Mod -1 is nan because its
    // quotient does not fit a 32-bit integer, while Mod 7 leaves -2. The bit keys need a value
    // within 64 bits: 9223372036854775808 is one too large, but its negative fits, and its
    // complement is the largest 64-bit integer.
    const struct {
        const char* keys;
        const char* display;
    } cases[] = {
        {"5 Mod 0 =", "nan"},
        {"0 . 5 Mod 3 =", "0"},
        {"2 1 4 7 4 8 3 6 4 8 +/- Mod 1 +/- =", "nan"},
        {"2 1 4 7 4 8 3 6 4 8 +/- Mod 7 =", "-2"},
        {"1 0 x^y 3 0 0 = Compl", "nan"},
        {"1 0 x^y 3 0 0 = And 1 =", "nan"},
        {"1 0 x^y 3 0 0 = Or 1 =", "nan"},
        {"0 / 0 = Compl", "nan"},
        {"0 / 0 =", "nan"},
        {"9 2 2 3 3 7 2 0 3 6 8 5 4 7 7 5 8 0 8 Compl", "nan"},
        {"9 2 2 3 3 7 2 0 3 6 8 5 4 7 7 5 8 0 8 +/- Compl", "9.22337203685478e+18"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.display, CalcRun(c.keys)) << c.keys;
}

TEST(CalculatorEngineTest, FactorialOfHugeValuesEndsOnceTheProductIsInfinite) {
    // A billion factors would take long, but the product passes the range of a double early, and
    // the loop can end there.
    EXPECT_EQ("inf", CalcRun("1 0 0 0 0 0 0 0 0 0 n!"));
    EXPECT_EQ("inf", CalcRun("1 0 x^y 3 0 0 = n!"));
    // Factors past 2^53 no longer get smaller when 1 is taken away.
    EXPECT_EQ("inf", CalcRun("1 0 x^y 1 7 = n!"));
    // 170 is the largest whole number whose factorial still fits a double, so stopping early must
    // not cut it off.
    EXPECT_EQ("7.257415615308e+306", CalcRun("1 7 0 n!"));
    // Values below 1 other than 0 come back unchanged, as there is no further positive factor to
    // multiply by.
    EXPECT_EQ("-5", CalcRun("5 +/- n!"));
    EXPECT_EQ("0.5", CalcRun("0 . 5 n!"));
}

TEST(CalculatorEngineTest, MemoryKeepsItsValueThroughAllClear) {
    CalculatorEngine calc;
    // M+ adds the display to the memory and then shows 0, so the 5 after it comes from MR.
    EXPECT_EQ((std::vector<std::string>{"5", "0", "5"}), CalcPressAll(calc, "5 M+ MR"));
    EXPECT_EQ(5, calc.Memory());
    // The same calculator goes on: AC leaves the 5 in memory, and M+ adds 7 to make 12. M shows 12
    // without changing the memory.
    EXPECT_EQ((std::vector<std::string>{"0", "5", "7", "0", "12", "12"}),
              CalcPressAll(calc, "AC MR 7 M+ MR M"));
    EXPECT_EQ(12, calc.Memory());
    // MC empties the memory but leaves the display alone; the 0 appears with MR.
    EXPECT_EQ((std::vector<std::string>{"12", "0"}), CalcPressAll(calc, "MC MR"));
    EXPECT_EQ(0, calc.Memory());
}

TEST(CalculatorEngineTest, BoxesStayCheckedAfterUseAndAllClearUnchecksThem) {
    CalculatorEngine calc;
    EXPECT_EQ("30", CalcPressAll(calc, "Inv 0 . 5 sin").back());
    EXPECT_TRUE(calc.InverseBox());
    // Inv is not pressed again: the box is still checked, so this is the arc sine of 1, 90
    // degrees.
    EXPECT_EQ("90", CalcPressAll(calc, "1 sin").back());
    EXPECT_EQ("0", CalcPressAll(calc, "Hyp 0 sin").back());  // Inv and Hyp: the area sine
    EXPECT_TRUE(calc.InverseBox());
    EXPECT_TRUE(calc.HyperbolicBox());
    EXPECT_EQ("0", CalcPressAll(calc, "AC").back());
    EXPECT_FALSE(calc.InverseBox());
    EXPECT_FALSE(calc.HyperbolicBox());
    // With both boxes unchecked by AC, the key is the plain sine again.
    EXPECT_EQ("0.5", CalcPressAll(calc, "3 0 sin").back());
}

TEST(CalculatorEngineTest, ADisplayWrittenFromTheValueIsReadBackUnrounded) {
    CalculatorEngine calc;
    CalcPressAll(calc, "2 root");
    // The display is rounded to 15 significant digits, of which the last is a 0 and is left out.
    // Value must still return the unrounded root.
    EXPECT_EQ("1.4142135623731", calc.Display());
    EXPECT_EQ(std::sqrt(2.0), calc.Value());
    CalcPressAll(calc, "x^2");
    // Squaring the rounded text would give a slightly different number, so this shows that the key
    // works on the kept value.
    EXPECT_EQ(std::pow(std::sqrt(2.0), 2), calc.Value());
    // A text changed by hand is read as it stands.
    CalcPressAll(calc, "AC 2 root Backspace");
    EXPECT_EQ("1.414213562373", calc.Display());
    // Backspace makes the text differ from the one the engine wrote, so the kept root no longer
    // applies.
    EXPECT_EQ(1.414213562373, calc.Value());
}

TEST(CalculatorEngineTest, TextsReadAsDecimalNumbersFromTheirStart) {
    // Leading blanks and a sign are accepted, text after the number is dropped, and a text without
    // a number reads as 0.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"", 0},    {"abc", 0},    {"  2.5x", 2.5}, {".5", 0.5},
                 {"-3", -3}, {"1e3", 1000}, {"+4", 4},       {"1.", 1}};
    for (const auto& c : cases) EXPECT_EQ(c.value, ParseCalcText(c.text)) << c.text;
    EXPECT_TRUE(std::isinf(ParseCalcText("1e999")));
    // Formatting uses 15 significant digits, so 123456789012345678 is rounded to
    // 1.23456789012346e+17. Zero and infinity keep their minus sign, but nan is shown without one,
    // whatever its sign bit.
    const struct {
        double value;
        const char* text;
    } formats[] = {{0.1, "0.1"},        {-0.0, "-0"},
                   {1e300, "1e+300"},   {123456789012345678.0, "1.23456789012346e+17"},
                   {-INFINITY, "-inf"}, {-NAN, "nan"}};
    for (const auto& f : formats) EXPECT_EQ(f.text, FormatCalcValue(f.value)) << f.value;
}

}  // namespace
