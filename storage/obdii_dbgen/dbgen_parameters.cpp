/*
 * Turns each row of the signals table into a ParameterRow, including the JavaScript that converts
 * the raw field. FieldOf works out and checks where the bits sit, ScalingOf turns the formula
 * column into a script expression plus the byte letters it reads, and the two are checked against
 * each other before any text is built. The signal's kind then selects the enumeration,
 * trouble-code or numeric branch, which sets the data type, description and script body. The
 * formula is evaluated here only to derive display precision; the script carries its text. The
 * first bad signal ends the build with an exception.
 */
#include "storage/obdii_dbgen/dbgen_parameters.h"

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "storage/obdii_dbgen/dbgen_formula.h"

namespace {

const char kReadSuccess[] = "Obdii.ScriptStatus = Obdii.Status.Success;\n";

// The whole text must be a number: "12a" converts to 12 with 2 characters used out of 3 and is
// refused. That throw, like those of stoi for empty, non-numeric or overflowing text, lands in the
// handler below and leaves as one message naming the value.
int32_t ToInt(const std::string& text, const std::string& what) {
    try {
        size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used != text.size()) throw std::invalid_argument(text);
        return value;
    } catch (const std::exception&) {
        throw std::runtime_error("bad " + what + ": '" + text + "'");
    }
}

// Decimals that show one step of a value: none for steps of 1 and more, else enough for the
// step's first significant digit, at most 3.
int32_t PrecisionForStep(double step) {
    // A formula may fall as the raw value rises, so only the size of the step counts.
    step = std::fabs(step);
    // Zero must leave here, since its logarithm is not finite.
    if (step == 0.0 || step >= 1.0) return 0;
    // A step of 0.392 gives 0.41, rounded up to 1 decimal, and 0.05 gives 1.30, so 2. The small
    // subtraction keeps an exact power of ten such as 0.01 from being pushed to one decimal more
    // by rounding error in the logarithm.
    const double digits = std::ceil(-std::log10(step) - 1e-9);
    return digits > 3 ? 3 : static_cast<int32_t>(digits);
}

// Enumeration entries are joined with '|', so a '|' inside a text gets a backslash, and a
// backslash is doubled to keep the two cases apart.
std::string EscapeEnumText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '|') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// Makes a double-quoted script literal. Quotes and backslashes are escaped; other characters pass
// through unchanged.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out + "\"";
}

// Where the signal sits in the PID's data bytes, and how a script gets its bytes back from the
// raw value, which holds only the field, least significant byte first.
struct Field {
    // Counted from 0, so 0 is data byte A and 2 is data byte C.
    int32_t startByte;
    // The field's most significant bit, with 7 as the top bit of the byte; the field runs downward
    // from it.
    int32_t startBit;
    int32_t bitLength;
    int32_t span;    // data bytes the field touches
    bool aligned;    // whole bytes
    int32_t lowPad;  // unaligned fields: bits below the field in its byte

    char Letter(int32_t k) const { return static_cast<char>('A' + startByte + k); }
    bool Holds(char letter) const { return letter >= Letter(0) && letter <= Letter(span - 1); }

    // The JavaScript that rebuilds a data byte of the response from the raw value.
    std::string ByteExpression(char letter) const {
        // Letters count from the most significant byte but the raw value starts with the least
        // significant, so the index is mirrored: in a field over A-B, A is GetByte(1) and B is
        // GetByte(0).
        if (aligned)
            return "Obdii.RawValue.GetByte(" + std::to_string(span - 1 - (letter - Letter(0))) +
                   ")";
        std::string expression = "Obdii.RawValue.GetBytesAsUint32()";
        // Multiplying moves the field back to its place in the byte, so a formula can shift and
        // mask as if it had the whole byte. A field in bits 6-4 has 4 bits below it and is
        // multiplied by 16; the byte's bits outside the field read as 0.
        if (lowPad > 0) expression += " * " + std::to_string(1 << lowPad);
        return expression;
    }
    // The same byte's value for a field value of 1 (one step of the field).
    double StepByteValue(char letter) const {
        // Raising the field by 1 raises the byte by its lowest bit's weight, 16 for bits 6-4. In
        // an aligned field only the last byte changes, by 1.
        if (!aligned) return static_cast<double>(1 << lowPad);
        return letter == Letter(span - 1) ? 1.0 : 0.0;
    }

    std::string Position() const {
        const std::string first(1, Letter(0));
        if (aligned)
            return span == 1 ? "data byte " + first
                             : "data bytes " + first + "-" + std::string(1, Letter(span - 1));
        if (bitLength == 1) return "bit " + std::to_string(startBit) + " of data byte " + first;
        return "bits " + std::to_string(startBit) + "-" + std::to_string(startBit - bitLength + 1) +
               " of data byte " + first;
    }
};

Field FieldOf(const TsvTable& table, size_t row) {
    Field field;
    field.startByte = ToInt(table.Cell(row, "start_byte"), "start_byte");
    field.startBit = ToInt(table.Cell(row, "start_bit"), "start_bit");
    field.bitLength = ToInt(table.Cell(row, "bit_length"), "bit_length");
    const int32_t dataBytes = ToInt(table.Cell(row, "data_bytes"), "data_bytes");
    if (field.startBit < 0 || field.startBit > 7 || field.bitLength <= 0 || field.bitLength > 64)
        throw std::runtime_error("field outside a raw value");
    // Adds the bits skipped above startBit and rounds up to bytes: start bit 7 with 16 bits gives
    // 23 / 8 = 2, start bit 3 with 4 bits gives 15 / 8 = 1, and start bit 3 with 8 bits gives 19 /
    // 8 = 2.
    field.span = (field.bitLength + 7 - field.startBit + 7) / 8;
    if (field.startByte < 0 || field.startByte + field.span > dataBytes)
        throw std::runtime_error("field beyond the PID's data bytes");
    field.aligned = field.startBit == 7 && field.bitLength % 8 == 0;
    // ByteExpression can rebuild either whole bytes or a piece of a single byte, so a field that
    // straddles a byte boundary is refused.
    if (!field.aligned && field.span != 1)
        throw std::runtime_error("field neither byte-aligned nor inside one byte");
    // Cannot be negative, because the check above keeps an unaligned field inside one byte. Start
    // bit 3 with 2 bits leaves 2 bits below.
    field.lowPad = field.aligned ? 0 : field.startBit + 1 - field.bitLength;
    return field;
}

// What the formula column asks for, as one JavaScript expression over the byte letters.
struct Scaling {
    enum Kind { kBitmap, kBit, kTroubleCode, kArithmetic } kind;
    std::string expression;
    // The bytes the expression reads. Each becomes a script variable through ByteLines and must
    // lie inside the field; a bitmap reads the raw value directly and leaves this empty.
    std::set<char> letters;
    std::unique_ptr<Formula> formula;  // arithmetic only
};

// The fixed notations are tried first because Formula would reject their words as unknown names.
// Whatever matches none of them must parse as arithmetic, or Formula throws.
Scaling ScalingOf(const std::string& text) {
    Scaling scaling;
    if (text.compare(0, 10, "bit-mapped") == 0) {
        scaling.kind = Scaling::kBitmap;
        scaling.expression = "Obdii.RawValue.GetBytesAsFloat64()";
        return scaling;
    }
    if (text.size() == 6 && text.compare(0, 4, "bit ") == 0 && text[4] >= 'A' && text[4] <= 'Z' &&
        text[5] >= '0' && text[5] <= '7') {
        scaling.kind = Scaling::kBit;
        // "bit A7" becomes ((A >> 7) & 1). The outer parentheses keep it whole wherever the
        // expression is inserted.
        scaling.expression = std::string("((") + text[4] + " >> " + text[5] + ") & 1)";
        scaling.letters.insert(text[4]);
        return scaling;
    }
    if (text.size() == 8 && text.compare(0, 4, "DTC(") == 0 && text[5] == ',' && text[7] == ')') {
        scaling.kind = Scaling::kTroubleCode;
        // The first byte is the high one: 1 and 51 give 256 + 51 = 307. The two characters are not
        // checked here; the caller's test against the field refuses anything that is not one of
        // its byte letters.
        scaling.expression = std::string("256 * ") + text[4] + " + " + text[6];
        scaling.letters = {text[4], text[6]};
        return scaling;
    }
    scaling.kind = Scaling::kArithmetic;
    // x is not allowed here because the script assigns this formula's result to x; only the
    // English formula may read it.
    scaling.formula.reset(new Formula(text, false));
    scaling.expression = text;
    scaling.letters = scaling.formula->Letters();
    return scaling;
}

// Declares the byte variables the expression needs, so these lines must come before it in the
// script. The set is sorted, which keeps the output the same from run to run.
std::string ByteLines(const Field& field, const std::set<char>& letters) {
    std::string lines;
    for (char letter : letters)
        lines += std::string("var ") + letter + " = " + field.ByteExpression(letter) + ";\n";
    return lines;
}

}  // namespace

std::vector<ParameterRow> BuildService01Parameters(const TsvTable& signals, const TsvTable& enums) {
    // Groups the texts by enumeration name and keeps table order within each, which becomes the
    // order in the parameter row.
    std::map<std::string, std::vector<std::pair<uint32_t, std::string>>> enumTexts;
    for (size_t i = 0; i < enums.rows.size(); ++i)
        enumTexts[enums.Cell(i, "enum")].push_back(
            {static_cast<uint32_t>(ToInt(enums.Cell(i, "value"), "enum value")),
             enums.Cell(i, "text")});

    std::vector<ParameterRow> rows;
    for (size_t i = 0; i < signals.rows.size(); ++i) {
        // Read outside the try block because the handler needs it for its message.
        const std::string& name = signals.Cell(i, "name");
        try {
            const std::string& pid = signals.Cell(i, "pid");
            const std::string& title = signals.Cell(i, "title");
            const std::string& kind = signals.Cell(i, "kind");
            const std::string& formulaText = signals.Cell(i, "formula");
            const std::string& metricUnit = signals.Cell(i, "metric_unit");
            const std::string& englishUnit = signals.Cell(i, "english_unit");
            const std::string& englishText = signals.Cell(i, "english_formula");
            const std::string& minimum = signals.Cell(i, "metric_min");
            const std::string& maximum = signals.Cell(i, "metric_max");

            const Field field = FieldOf(signals, i);
            const Scaling scaling = ScalingOf(formulaText);
            // The raw value holds nothing but the field, so a script could not recover a byte
            // outside it.
            for (char letter : scaling.letters) {
                if (!field.Holds(letter))
                    throw std::runtime_error(std::string("formula reads byte ") + letter +
                                             " outside the field");
            }

            ParameterRow row;
            row.uniqueId = "SAE." + name;
            row.name = title;
            row.category = signals.Cell(i, "category");
            row.obdiiType = "$01";
            row.parameterId = "$" + pid;
            row.pidLength = ToInt(signals.Cell(i, "data_bytes"), "data_bytes");
            row.startByte = field.startByte;
            row.startBit = field.startBit;
            row.bitLength = field.bitLength;
            row.metricUnits = metricUnit;
            row.englishUnits = englishUnit;

            const std::string where = title + ". Service $01 PID $" + pid +
                                      " (freeze frames: service $02), " + field.Position();
            // Opens the script with a comment line showing the formula; the line break keeps it
            // from swallowing the code that follows.
            std::string script = "// " + title + ": " + formulaText +
                                 (metricUnit.empty() ? "" : " " + metricUnit) + "\n";

            if (kind == "enum") {
                // A lookup needs a state number, which a single bit or an arithmetic formula
                // supplies.
                if (scaling.kind == Scaling::kTroubleCode || scaling.kind == Scaling::kBitmap)
                    throw std::runtime_error("enumeration of a bitmap or trouble code");
                auto found = enumTexts.find(signals.Cell(i, "enum"));
                if (found == enumTexts.end())
                    throw std::runtime_error("unknown enumeration '" + signals.Cell(i, "enum") +
                                             "'");
                row.dataType = "ENM";
                std::string listed;
                for (size_t k = 0; k < found->second.size(); ++k) {
                    if (k > 0) row.enumValues += "|";
                    // Builds two forms side by side: the stored list, such as 0=Off|1=On with
                    // escaping, and the readable "0 Off, 1 On" for the description, which is shown
                    // for up to four states and replaced by a count beyond that.
                    row.enumValues += std::to_string(found->second[k].first) + "=" +
                                      EscapeEnumText(found->second[k].second);
                    if (k > 0) listed += ", ";
                    listed +=
                        std::to_string(found->second[k].first) + " " + found->second[k].second;
                }
                row.description =
                    where + ": " +
                    (found->second.size() <= 4
                         ? listed
                         : "one of " + std::to_string(found->second.size()) + " listed states") +
                    ".";
                script += ByteLines(field, scaling.letters);
                script +=
                    "var text = Obdii.ThisPid.LookupEnumString(" + scaling.expression + ");\n";
                script += "Obdii.PidValue.Metric = text;\nObdii.PidValue.English = text;\n";
            } else if (kind == "dtc") {
                if (scaling.kind != Scaling::kTroubleCode)
                    throw std::runtime_error("trouble-code signal without DTC(A,B)");
                row.dataType = "OTHER";
                row.description = where + ": the trouble code, empty when none is stored.";
                script += ByteLines(field, scaling.letters);
                script += "var code = " + scaling.expression + ";\n";
                // A code of 0 means none is stored, so the script yields an empty text without
                // calling the converter.
                script +=
                    "var text = code == 0 ? " + Quoted("") + " : Obdii.DtcValueToString(code);\n";
                script += "Obdii.PidValue.Metric = text;\nObdii.PidValue.English = text;\n";
            } else if (kind == "bitmap" || kind == "number") {
                if (scaling.kind == Scaling::kTroubleCode)
                    throw std::runtime_error("number with a DTC formula");
                // A bitmap signal may still use the single-bit notation, since only arithmetic is
                // refused here.
                if (kind == "bitmap" && scaling.kind == Scaling::kArithmetic)
                    throw std::runtime_error("bitmap with an arithmetic formula");
                // The formula pointer is null for bit and bitmap scalings, so it is tested before
                // use. Reading through s16 is what makes a parameter signed.
                const bool isSigned = scaling.formula && scaling.formula->UsesS16();
                row.dataType = isSigned ? "SNM" : "UNM";
                std::unique_ptr<Formula> english;
                if (!englishText.empty()) english.reset(new Formula(englishText, true));
                if (scaling.kind == Scaling::kArithmetic) {
                    std::map<char, double> zero;
                    std::map<char, double> step;
                    for (char letter : scaling.letters) step[letter] = field.StepByteValue(letter);
                    // Compares the result at raw value 0 with that at raw value 1, so constant
                    // offsets cancel. For A*100/255 this is 0 and 0.392, giving 1 decimal. For
                    // A-40 it is -40 and -39, giving none; converted by x*9/5+32 the step is 1.8,
                    // also none.
                    const double low = scaling.formula->Evaluate(zero);
                    const double high = scaling.formula->Evaluate(step);
                    row.metricPrecision = PrecisionForStep(high - low);
                    row.englishPrecision = english ? PrecisionForStep(english->Evaluate({}, high) -
                                                                      english->Evaluate({}, low))
                                                   : row.metricPrecision;
                }
                if (kind == "bitmap") {
                    row.description = where + ", bit-mapped.";
                } else {
                    row.description = where + ": " + formulaText;
                    if (!metricUnit.empty()) row.description += " " + metricUnit;
                    if (!minimum.empty() && !maximum.empty()) {
                        row.description += ", from " + minimum + " to " + maximum;
                        if (!metricUnit.empty()) row.description += " " + metricUnit;
                    }
                    row.description += ".";
                }
                // The formula text is copied into the script as written, so a formula using s16
                // needs the function defined there. It maps 65535 to -1.
                if (isSigned) script += "function s16(v) { return v >= 32768 ? v - 65536 : v; }\n";
                script += ByteLines(field, scaling.letters);
                script += "var x = " + scaling.expression + ";\n";
                script += "Obdii.PidValue.Metric = x;\n";
                // The English formula reads the metric result as x, so it has to follow the
                // assignment of x. Without one, both values are the same.
                script += "Obdii.PidValue.English = " + (english ? englishText : std::string("x")) +
                          ";\n";
            } else {
                throw std::runtime_error("unknown kind '" + kind + "'");
            }
            // Success is set last, after both values have been assigned.
            script += kReadSuccess;
            row.conversionScript = script;
            rows.push_back(std::move(row));
        } catch (const std::exception& e) {
            // Adds the table path and signal name, so a message from Formula or FieldOf points to
            // the row that caused it.
            throw std::runtime_error(signals.path + ": signal " + name + ": " + e.what());
        }
    }
    return rows;
}
