// The calculator without its window: the keys in, the display text and the "Inv" and "Hyp"
// boxes out. Arithmetic on doubles by immediate execution: unary keys act at once on the
// displayed value, binary keys store it as the first operand until "=" (or, for "+", "-" and
// "*", the next of them) applies the operation. Angles are degrees; values show in decimal.
#ifndef ORV_TOOLS_CORE_CALCULATOR_ENGINE_H
#define ORV_TOOLS_CORE_CALCULATOR_ENGINE_H

#include <cstddef>
#include <string>

// In window order: the top row, the function grid, the digit grid and the logic grid (the
// window's ids run on in this order).
enum class CalcKey {
    kBackspace,
    kAllClear,
    kClear,
    kSin,
    kCos,
    kTan,
    kMemoryStore,
    kLog,
    kLn,
    kFactorial,
    kMemoryAdd,
    kPower,
    kSquare,
    kCube,
    kMemoryRecall,
    kRoot,
    kNthRoot,
    kReciprocal,
    kMemoryClear,
    k7,
    k8,
    k9,
    kDivide,
    k4,
    k5,
    k6,
    kMultiply,
    k1,
    k2,
    k3,
    kSubtract,
    k0,
    kNegate,
    kPoint,
    kAdd,
    kMod,
    kAnd,
    kOr,
    kXor,
    kCompl,
    kPi,
    kEquals,
};
constexpr size_t kCalcKeyCount = static_cast<size_t>(CalcKey::kEquals) + 1;

enum class CalcKeyColour { kDefault, kMagenta, kRed, kBlue };

struct CalcKeyInfo {
    CalcKey Key;
    const char* Label;  // English; translated by the window
    CalcKeyColour Colour;
    bool TakesFocus;  // the display takes the keyboard focus after the key
};
// The key's entry of the key table (indexed by the key's number).
const CalcKeyInfo& GetCalcKeyInfo(CalcKey key);

// The value as the display writes it: "%.15g" of the C locale; every NaN as "nan".
std::string FormatCalcValue(double value);
// The text read as a decimal number from its start (leading white space skipped, reading
// stopped at the first character that does not fit); 0 for an empty or unreadable text.
double ParseCalcText(const std::string& text);

class CalculatorEngine {
public:
    void Press(CalcKey key);
    // A click on "Inv" or "Hyp": the box's new state, then the display is read.
    void SetInverseBox(bool checked);
    void SetHyperbolicBox(bool checked);

    const std::string& Display() const { return display_; }
    bool InverseBox() const { return inverseBox_; }
    bool HyperbolicBox() const { return hyperbolicBox_; }
    double Value() const { return value_; }
    double Memory() const { return memory_; }

private:
    enum class Operation {
        kNone,
        kAdd,
        kSubtract,
        kDivide,
        kMultiply,
        kPower,
        kNthRoot,
        kOr,
        kAnd,
        kXor,
        kModulo
    };

    // From the display: the flags from the boxes, the value from the text (unrounded while the
    // text is still as written from the value).
    void ReadDisplay();
    // To the display: the boxes from the flags, the text from the value.
    void WriteDisplay();
    void EnterCharacter(char c);
    void Evaluate();
    double Apply(Operation operation, double left, double right) const;
    // "+", "-", "*": the first stores the operand, a later one evaluates.
    void ArithmeticKey(Operation operation);
    // "/", "x^y", "n root" and the logic keys: store the operand; "/" also marks it pending.
    void StoreOperand(Operation operation, bool pending);
    void UnaryKey(CalcKey key);

    std::string display_;
    std::string written_;  // the text last written from the value
    bool displayWritten_ = false;
    double value_ = 0;
    double operand_ = 0;
    double result_ = 0;
    double memory_ = 0;
    Operation operation_ = Operation::kNone;
    bool inverse_ = false;
    bool hyperbolic_ = false;
    bool inverseBox_ = false;
    bool hyperbolicBox_ = false;
    bool pending_ = false;
    bool entering_ = false;
    bool pointTyped_ = false;
};

#endif
