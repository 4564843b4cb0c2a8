// Arithmetic formulas of the service $01 source table: data-byte letters A, B, ..., the metric
// value x (in English conversions), decimal and 0x hexadecimal numbers, + - * / & >> with the
// usual precedence, parentheses, unary minus, and s16(v) (v read as a 16-bit two's-complement
// number). Every token is also valid JavaScript with the same meaning, so a checked formula
// goes into a conversion script as it is written.
#ifndef ORV_STORAGE_OBDII_DBGEN_DBGEN_FORMULA_H
#define ORV_STORAGE_OBDII_DBGEN_DBGEN_FORMULA_H

#include <map>
#include <set>
#include <string>
#include <vector>

class Formula {
public:
    // Throws std::runtime_error for a text outside the notation; allowX permits the variable x.
    Formula(const std::string& text, bool allowX);

    const std::string& Text() const { return text_; }
    const std::set<char>& Letters() const { return letters_; }
    bool UsesS16() const { return usesS16_; }
    // Missing letters count as 0.
    double Evaluate(const std::map<char, double>& letters, double x = 0.0) const;

private:
    struct Token {
        enum Kind { kNumber, kLetter, kX, kS16, kOperator } kind;
        double number;
        char name;  // letter, or the operator's first character ('>' for >>)
    };
    class Parser;

    std::string text_;
    std::vector<Token> tokens_;
    std::set<char> letters_;
    bool usesS16_ = false;
};

#endif
