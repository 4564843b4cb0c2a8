/*
 * Runs a calculator as a state machine driven by key presses. Press sends digits and the point to
 * the display text, and the other keys to operations that first turn that text into value_ and
 * afterwards write value_ back as text. A binary key leaves its left side in operand_ and its kind
 * in operation_, and Evaluate later combines them with the number then displayed. The flag
 * entering_ decides whether the next character extends the text or starts a new number. Code that
 * changes value_ has to write the display too, because an unchanged text is taken to stand for the
 * current value_.
 */
#include "tools/core/calculator_engine.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <locale.h>
#include <stdlib.h>

#include <wx/intl.h>

#include "base/numeric_helpers.h"

namespace {

constexpr double kCalcDegreesToRadians = 0.017453292519943295;
constexpr double kCalcRadiansToDegrees = 57.29577951308232;
constexpr double kCalcNan = std::numeric_limits<double>::quiet_NaN();
// Has more digits than a double can hold: the key shows them all, while the value read from them
// is the nearest double.
constexpr const char* kCalcPiText = "3.1415926535897932384626433832795";

using K = CalcKey;
using C = CalcKeyColour;

// clang-format off
const CalcKeyInfo kCalcKeys[kCalcKeyCount] = {
    {K::kBackspace, wxTRANSLATE("Backspace"), C::kDefault, false},
    {K::kAllClear, wxTRANSLATE("AC"), C::kDefault, true},
    {K::kClear, wxTRANSLATE("C"), C::kDefault, false},
    {K::kSin, wxTRANSLATE("sin"), C::kMagenta, true},
    {K::kCos, wxTRANSLATE("cos"), C::kMagenta, true},
    {K::kTan, wxTRANSLATE("tan"), C::kMagenta, true},
    {K::kMemoryStore, wxTRANSLATE("M"), C::kRed, true},
    {K::kLog, wxTRANSLATE("log"), C::kMagenta, true},
    {K::kLn, wxTRANSLATE("ln"), C::kMagenta, true},
    {K::kFactorial, wxTRANSLATE("n!"), C::kMagenta, true},
    {K::kMemoryAdd, wxTRANSLATE("M+"), C::kRed, true},
    {K::kPower, wxTRANSLATE("x^y"), C::kMagenta, true},
    {K::kSquare, wxTRANSLATE("x^2"), C::kMagenta, true},
    {K::kCube, wxTRANSLATE("x^3"), C::kMagenta, true},
    {K::kMemoryRecall, wxTRANSLATE("MR"), C::kRed, true},
    {K::kRoot, wxTRANSLATE("root"), C::kMagenta, false},
    {K::kNthRoot, wxTRANSLATE("n root"), C::kMagenta, true},
    {K::kReciprocal, wxTRANSLATE("1/x"), C::kMagenta, true},
    {K::kMemoryClear, wxTRANSLATE("MC"), C::kRed, true},
    {K::k7, "7", C::kBlue, false},
    {K::k8, "8", C::kBlue, false},
    {K::k9, "9", C::kBlue, false},
    {K::kDivide, "/", C::kRed, true},
    {K::k4, "4", C::kBlue, false},
    {K::k5, "5", C::kBlue, false},
    {K::k6, "6", C::kBlue, false},
    {K::kMultiply, "*", C::kRed, true},
    {K::k1, "1", C::kBlue, false},
    {K::k2, "2", C::kBlue, false},
    {K::k3, "3", C::kBlue, false},
    {K::kSubtract, "-", C::kRed, true},
    {K::k0, "0", C::kBlue, false},
    {K::kNegate, "+/-", C::kBlue, false},
    {K::kPoint, ".", C::kBlue, false},
    {K::kAdd, "+", C::kRed, true},
    {K::kMod, wxTRANSLATE("Mod"), C::kRed, true},
    {K::kAnd, wxTRANSLATE("And"), C::kRed, true},
    {K::kOr, wxTRANSLATE("Or"), C::kRed, true},
    {K::kXor, wxTRANSLATE("Xor"), C::kRed, true},
    {K::kCompl, wxTRANSLATE("Compl"), C::kRed, false},
    {K::kPi, wxTRANSLATE("pi"), C::kBlue, true},
    {K::kEquals, "=", C::kRed, true},
};
// clang-format on

// The value truncated toward zero to a 64-bit integer; false for NaN, infinities and values
// outside the 64-bit range, which have no integer.
bool CalcTruncate(double value, int64_t& out) {
    if (!std::isfinite(value)) return false;
    const double truncated = std::trunc(value);
    // Both limits are exact doubles. The upper one is 2^63, one above the largest int64_t, so it
    // is excluded, while -2^63 itself fits. Casting a value outside this range would be undefined
    // behaviour.
    if (truncated < -9223372036854775808.0 || truncated >= 9223372036854775808.0) return false;
    out = static_cast<int64_t>(truncated);
    return true;
}

// The low 32 bits of the 64-bit truncation, as a signed number.
bool CalcTruncate32(double value, int32_t& out) {
    int64_t wide = 0;
    if (!CalcTruncate(value, wide)) return false;
    // Goes through unsigned types to drop the upper half: 4294967298 (2^32 + 2) becomes 2, and
    // 4294967295 becomes -1.
    out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
    return true;
}

// Multiplies downward from v: 5 gives 5 * 4 * 3 * 2 * 1 = 120. Zero needs its own case, as the
// loop would not run and the product would stay 0.
double CalcFactorial(double v) {
    if (v == 0) return 1;
    double product = v;
    // Each step takes the next lower factor; an infinite product stops the walk, which bounds
    // it for values whose factors no longer get smaller.
    for (double factor = v; factor > 1 && !std::isinf(product);) {
        factor -= 1;
        product *= factor;
    }
    return product;
}

// Lists the digits one by one because they are not contiguous in CalcKey, where operator keys
// stand between the rows of digits.
bool CalcIsDigit(CalcKey key) {
    switch (key) {
        case K::k0:
        case K::k1:
        case K::k2:
        case K::k3:
        case K::k4:
        case K::k5:
        case K::k6:
        case K::k7:
        case K::k8:
        case K::k9: return true;
        default: return false;
    }
}

}  // namespace

// The key's number is the index, without a range check, so kCalcKeys must keep exactly the order
// of CalcKey.
const CalcKeyInfo& GetCalcKeyInfo(CalcKey key) { return kCalcKeys[static_cast<size_t>(key)]; }

// Fifteen significant digits hide the usual binary rounding, so 0.1 + 0.2 shows as 0.3; large
// values switch to an exponent, as in 1e+20. The longest result has 22 characters, well within the
// buffer. NaN is handled first so that its sign or payload never shows.
std::string FormatCalcValue(double value) {
    if (std::isnan(value)) return "nan";
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 15);
    // to_chars writes no terminating null, so the end pointer sets the length.
    return std::string(buffer, end.ptr);
}

double ParseCalcText(const std::string& text) {
    // The C locale's reading, whatever locale the program runs in.
    return strtod_l(text.c_str(), nullptr, CNumericLocale());
}

// The flags are copied before the early return, so a changed box counts even when the text did not
// change. Keeping the unrounded value matters for chains: 1/3 shows as 0.333333333333333, yet
// times 3 it gives 1 and not 0.999999999999999.
void CalculatorEngine::ReadDisplay() {
    inverse_ = inverseBox_;
    hyperbolic_ = hyperbolicBox_;
    if (displayWritten_ && display_ == written_) return;  // the value itself, unrounded
    value_ = ParseCalcText(display_);
    // From here the text is the user's own. Even if it is edited back to equal written_, it is
    // parsed as typed.
    displayWritten_ = false;
}

// The flags already equal the boxes except after AC, which clears the flags first, so only then
// does this change a box.
void CalculatorEngine::WriteDisplay() {
    inverseBox_ = inverse_;
    hyperbolicBox_ = hyperbolic_;
    display_ = FormatCalcValue(value_);
    written_ = display_;
    displayWritten_ = true;
}

// A lone "0" is replaced even in the middle of an entry, so 0 then 5 gives "5" and not "05". A
// point after it gives ".", and a following 5 makes ".5", which reads as 0.5.
void CalculatorEngine::EnterCharacter(char c) {
    if (display_ != "0" && entering_) {
        display_ += c;
    } else {
        display_ = std::string(1, c);
    }
    entering_ = true;
}

// The left side is the stored operand and the right side the displayed value. Division by zero
// follows floating-point rules and gives an infinity or NaN. As an example of the root, 8 and 3
// give 8^(1/3) = 2.
double CalculatorEngine::Apply(Operation operation, double left, double right) const {
    switch (operation) {
        case Operation::kAdd: return left + right;
        case Operation::kSubtract: return left - right;
        case Operation::kDivide: return left / right;
        case Operation::kMultiply: return left * right;
        case Operation::kPower: return std::pow(left, right);
        case Operation::kNthRoot: return std::pow(left, 1 / right);
        case Operation::kOr:
        case Operation::kAnd:
        case Operation::kXor:
        case Operation::kModulo: {
            int32_t a = 0, b = 0;
            // The logic keys and Mod work on 32-bit integers: 7.9 And 3 is 7 & 3 = 3. The
            // remainder takes the sign of the left side, so -7 Mod 3 is -1.
            if (!CalcTruncate32(left, a) || !CalcTruncate32(right, b)) return kCalcNan;
            if (operation == Operation::kOr) return a | b;
            if (operation == Operation::kAnd) return a & b;
            if (operation == Operation::kXor) return a ^ b;
            // No remainder of a division by 0, nor of the one quotient that overflows.
            if (b == 0 || (a == std::numeric_limits<int32_t>::min() && b == -1)) return kCalcNan;
            return a % b;
        }
        // The state before the first binary key and after AC: the last result is given back.
        case Operation::kNone: break;
    }
    return result_;
}

// The result also becomes the next left operand and operation_ stays set, so "=" can be repeated:
// 2 + 3 = shows 5, and another "=" computes 5 + 5 = 10.
void CalculatorEngine::Evaluate() {
    ReadDisplay();
    result_ = Apply(operation_, operand_, value_);
    value_ = result_;
    operand_ = result_;
    entering_ = false;
    pointTyped_ = false;
    WriteDisplay();
}

// With pending_ set, the key finishes the waiting pair and leaves it set for the next one: 2 + 3 +
// shows 5 and keeps 5 as the operand, so 4 = then gives 9.
void CalculatorEngine::ArithmeticKey(Operation operation) {
    ReadDisplay();
    operation_ = operation;
    if (pending_) {
        Evaluate();
        return;
    }
    operand_ = value_;
    pending_ = true;
    entering_ = false;
    pointTyped_ = false;
}

// Nothing is evaluated here; an operand stored earlier is simply replaced. A false argument leaves
// pending_ as it stands instead of clearing it.
void CalculatorEngine::StoreOperand(Operation operation, bool pending) {
    ReadDisplay();
    operand_ = value_;
    operation_ = operation;
    if (pending) pending_ = true;
    entering_ = false;
    pointTyped_ = false;
}

void CalculatorEngine::UnaryKey(CalcKey key) {
    ReadDisplay();
    const double v = value_;
    bool clearPoint = true;
    switch (key) {
        case K::kSin:
        case K::kCos:
        case K::kTan: {
            operand_ = v;
            const int which = key == K::kSin ? 0 : key == K::kCos ? 1 : 2;
            if (inverse_ && hyperbolic_) {
                // The area functions in logarithmic form, which involve no angle and so no
                // degrees. All three are computed and one is picked; an argument outside the
                // domain of another one only puts a NaN or infinity in an unused slot. The picked
                // one shows such a value too, as for an area cosine below 1.
                const double area[3] = {std::log(v + std::sqrt(v * v + 1)),
                                        std::log(v + std::sqrt(v * v - 1)),
                                        0.5 * std::log((1 + v) / (1 - v))};
                value_ = area[which];
            } else if (inverse_) {
                const double arc[3] = {std::asin(v), std::acos(v), std::atan(v)};
                // The arc functions return radians: the arc sine of 1 is pi/2, shown as 90.
                value_ = arc[which] * kCalcRadiansToDegrees;
            } else if (hyperbolic_) {
                const double hyp[3] = {std::sinh(v), std::cosh(v), std::tanh(v)};
                value_ = hyp[which];
            } else {
                // Degrees become radians before the call: 30 becomes about 0.5236, whose sine is
                // 0.5. Since pi/2 has no exact double, the tangent of 90 is a huge finite number,
                // not an infinity.
                const double angle = v * kCalcDegreesToRadians;
                const double plain[3] = {std::sin(angle), std::cos(angle), std::tan(angle)};
                value_ = plain[which];
                operand_ = angle;
            }
            if (key == K::kSin) pending_ = false;
            break;
        }
        case K::kLog:
            operand_ = v;
            value_ = std::log10(v);
            clearPoint = false;
            break;
        case K::kLn:
            operand_ = v;
            // "Inv" turns the logarithm into the exponential, so 1 gives 2.71828182845905.
            value_ = inverse_ ? std::exp(v) : std::log(v);
            break;
        case K::kFactorial:
            operand_ = v;
            value_ = CalcFactorial(v);
            break;
        case K::kSquare: value_ = std::pow(v, 2); break;
        case K::kCube:
            value_ = std::pow(v, 3);
            clearPoint = false;
            break;
        // A negative finite number has no real root here; pow returns NaN, which shows as "nan".
        case K::kRoot: value_ = std::pow(v, 0.5); break;
        case K::kReciprocal: value_ = 1 / v; break;
        case K::kCompl: {
            int64_t wide = 0;
            // Inverts all 64 bits, unlike the 32-bit logic keys: 5 gives -6. Results beyond 2^53
            // may be rounded when they become a double again.
            value_ = CalcTruncate(v, wide) ? static_cast<double>(~wide) : kCalcNan;
            break;
        }
        case K::kNegate:
            value_ = -v;
            clearPoint = false;
            break;
        default: return;
    }
    // The result is a finished number, so the next digit starts a new one instead of extending it.
    entering_ = false;
    if (clearPoint) pointTyped_ = false;
    WriteDisplay();
}

void CalculatorEngine::Press(CalcKey key) {
    if (CalcIsDigit(key)) {
        // The label's first character is what gets typed, so the digit labels in the table must
        // stay plain digits.
        EnterCharacter(GetCalcKeyInfo(key).Label[0]);
        return;
    }
    switch (key) {
        case K::kPoint:
            // Allows one point per number; another press in the same entry changes nothing.
            if (!pointTyped_) EnterCharacter('.');
            pointTyped_ = true;
            return;
        case K::kBackspace:
            // pop_back on an empty string is undefined, hence the test. Reading at once keeps
            // value_ in step with the shortened text, and an empty text reads as 0.
            if (!display_.empty()) display_.pop_back();
            ReadDisplay();
            return;
        case K::kPi:
            display_ = kCalcPiText;
            // Reads the constant at once so that value_ follows the text. With entering_ off, a
            // digit typed next replaces the long text.
            ReadDisplay();
            entering_ = false;
            pointTyped_ = false;
            return;
        case K::kAllClear:
            value_ = operand_ = result_ = 0;
            operation_ = Operation::kNone;
            // Cleared before the display is written, because writing copies the flags to the boxes
            // and so unchecks both. The memory survives this key.
            inverse_ = hyperbolic_ = false;
            WriteDisplay();
            entering_ = pointTyped_ = pending_ = false;
            return;
        case K::kClear:
            // Only the displayed number goes; the stored operand and operation stay, so 2 + 5 C 3
            // = gives 5.
            value_ = 0;
            WriteDisplay();
            entering_ = pointTyped_ = false;
            return;
        case K::kMemoryStore:
            ReadDisplay();
            memory_ = value_;
            // Rewrites typed text in standard form, so "1.50" becomes "1.5".
            WriteDisplay();
            entering_ = pointTyped_ = false;
            return;
        case K::kMemoryAdd:
            ReadDisplay();
            memory_ += value_;
            // The display returns to 0, ready for the next number to add: from an empty memory, 5
            // M+ 7 M+ MR shows 12.
            value_ = 0;
            WriteDisplay();
            entering_ = false;
            return;
        case K::kMemoryRecall:
            value_ = memory_;
            WriteDisplay();
            entering_ = pointTyped_ = false;
            return;
        case K::kMemoryClear:
            // The display keeps its number, but the next digit starts a new one.
            memory_ = 0;
            entering_ = pointTyped_ = false;
            return;
        case K::kEquals:
            Evaluate();
            // Ends the chain: a "+" after "=" stores the result as a new left operand instead of
            // evaluating again.
            pending_ = false;
            return;
        case K::kAdd: ArithmeticKey(Operation::kAdd); return;
        case K::kSubtract: ArithmeticKey(Operation::kSubtract); return;
        case K::kMultiply: ArithmeticKey(Operation::kMultiply); return;
        case K::kDivide: StoreOperand(Operation::kDivide, true); return;
        case K::kPower: StoreOperand(Operation::kPower, false); return;
        case K::kNthRoot: StoreOperand(Operation::kNthRoot, false); return;
        case K::kMod: StoreOperand(Operation::kModulo, false); return;
        case K::kAnd: StoreOperand(Operation::kAnd, false); return;
        case K::kOr: StoreOperand(Operation::kOr, false); return;
        case K::kXor: StoreOperand(Operation::kXor, false); return;
        default: UnaryKey(key); return;
    }
}

void CalculatorEngine::SetInverseBox(bool checked) {
    inverseBox_ = checked;
    // Copies the box into the flag at once. Keys such as C and MR write the display without
    // reading it first, and would otherwise set the box back to the old flag.
    ReadDisplay();
}

void CalculatorEngine::SetHyperbolicBox(bool checked) {
    hyperbolicBox_ = checked;
    ReadDisplay();
}
