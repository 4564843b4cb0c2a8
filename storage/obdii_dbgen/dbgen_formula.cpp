/*
 * Splits a formula text into tokens once and then computes its value from them by recursive
 * descent. The Formula constructor fills the token list, the set of letters used and the s16 flag,
 * and ends with a trial evaluation so that a bad structure throws there. Evaluate makes a new
 * Parser for each call, which walks the shared token list with its own position and leaves the
 * Formula unchanged. Precedence lies in the call chain And, Shift, Sum, Product, Unary, Primary,
 * where the later functions bind tighter.
 */
#include "storage/obdii_dbgen/dbgen_formula.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

// Holds references to the formula and the letter map, so both must outlive it. The position is not
// reset, so one Parser serves one Run.
class Formula::Parser {
public:
    Parser(const Formula& formula, const std::map<char, double>& letters, double x)
        : formula_(formula), letters_(letters), x_(x) {}

    double Run() {
        const double value = And();
        // Tokens left over after a complete expression are an error: in "A B" the parse stops
        // after A and fails here.
        if (position_ != formula_.tokens_.size()) Fail();
        return value;
    }

private:
    const Token* Peek() const {
        return position_ < formula_.tokens_.size() ? &formula_.tokens_[position_] : nullptr;
    }
    bool TakeOperator(char op) {
        const Token* token = Peek();
        if (token == nullptr || token->kind != Token::kOperator || token->name != op) return false;
        ++position_;
        return true;
    }
    [[noreturn]] void Fail() const {
        throw std::runtime_error("malformed formula: " + formula_.text_);
    }

    // The bit operators work on integers, so both sides lose their fraction toward zero first: 6.9
    // & 3 gives 2.
    double And() {
        double value = Shift();
        while (TakeOperator('&')) {
            const int64_t right = static_cast<int64_t>(Shift());
            value = static_cast<double>(static_cast<int64_t>(value) & right);
        }
        return value;
    }
    double Shift() {
        double value = Sum();
        while (TakeOperator('>')) {
            const int64_t right = static_cast<int64_t>(Sum());
            value = static_cast<double>(static_cast<int64_t>(value) >> right);
        }
        return value;
    }
    // Looping instead of recursing groups from the left: 10 - 3 - 2 is (10 - 3) - 2 = 5.
    double Sum() {
        double value = Product();
        for (;;) {
            if (TakeOperator('+'))
                value += Product();
            else if (TakeOperator('-'))
                value -= Product();
            else
                return value;
        }
    }
    double Product() {
        double value = Unary();
        for (;;) {
            if (TakeOperator('*'))
                value *= Unary();
            else if (TakeOperator('/'))
                value /= Unary();
            else
                return value;
        }
    }
    double Unary() {
        if (TakeOperator('-')) return -Unary();
        return Primary();
    }
    double Primary() {
        const Token* token = Peek();
        if (token == nullptr) Fail();
        ++position_;
        switch (token->kind) {
            case Token::kNumber: return token->number;
            case Token::kLetter: {
                auto found = letters_.find(token->name);
                // A letter without a value reads as 0, which lets the constructor check the
                // structure with an empty map.
                return found == letters_.end() ? 0.0 : found->second;
            }
            case Token::kX: return x_;
            case Token::kS16: {
                if (!TakeOperator('(')) Fail();
                const double inner = And();
                if (!TakeOperator(')')) Fail();
                // Keeps the low 16 bits and then folds the upper half down to negatives: 65535
                // becomes -1, 32768 becomes -32768 and 32767 stays.
                const int64_t raw = static_cast<int64_t>(inner) & 0xFFFF;
                return static_cast<double>(raw >= 0x8000 ? raw - 0x10000 : raw);
            }
            case Token::kOperator:
                if (token->name != '(') Fail();
                {
                    const double inner = And();
                    if (!TakeOperator(')')) Fail();
                    return inner;
                }
        }
        // The cases above either return or throw; this call closes the path after the switch,
        // where there is no value to return.
        Fail();
    }

    const Formula& formula_;
    const std::map<char, double>& letters_;
    double x_;
    size_t position_ = 0;
};

Formula::Formula(const std::string& text, bool allowX) : text_(text) {
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ') {
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t end = i;
            Token token{Token::kNumber, 0.0, 0};
            if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
                end = i + 2;
                while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])))
                    ++end;
                token.number = static_cast<double>(std::strtoll(text.c_str() + i, nullptr, 16));
            } else {
                while (end < text.size() &&
                       (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
                    ++end;
                token.number = std::strtod(text.substr(i, end - i).c_str(), nullptr);
            }
            tokens_.push_back(token);
            i = end;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            size_t end = i;
            while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
            const std::string word = text.substr(i, end - i);
            // Only a single capital is a data byte, so "AB" falls through to the unknown-name
            // error, as does "x" when allowX is false.
            if (word.size() == 1 && c >= 'A' && c <= 'Z') {
                tokens_.push_back({Token::kLetter, 0.0, c});
                letters_.insert(c);
            } else if (word == "x" && allowX) {
                tokens_.push_back({Token::kX, 0.0, 'x'});
            } else if (word == "s16") {
                tokens_.push_back({Token::kS16, 0.0, 's'});
                usesS16_ = true;
            } else {
                throw std::runtime_error("unknown name '" + word + "' in formula: " + text);
            }
            i = end;
        } else if (c == '>' && i + 1 < text.size() && text[i + 1] == '>') {
            // The pair >> is stored as one '>' token, the name Shift looks for. A lone '>' matches
            // no branch and is rejected below.
            tokens_.push_back({Token::kOperator, 0.0, '>'});
            i += 2;
        } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '&' || c == '(' ||
                   c == ')') {
            tokens_.push_back({Token::kOperator, 0.0, c});
            ++i;
        } else {
            throw std::runtime_error(std::string("unexpected '") + c + "' in formula: " + text);
        }
    }
    // Parsing once checks the structure.
    Evaluate({}, 0.0);
}

double Formula::Evaluate(const std::map<char, double>& letters, double x) const {
    Parser parser(*this, letters, x);
    return parser.Run();
}
