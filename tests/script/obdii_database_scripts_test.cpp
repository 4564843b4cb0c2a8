// Database PIDs the way the engine gets them: rows of a definition database loaded into the
// parameter set as PIDs, scanned over a fake vehicle link, scaled by their CONVERSION scripts
// in the real script host.
//
// The table test takes every signal of the service $01 source table, answers its request with
// several responses, and compares the value the PID's script gives with the value the table's
// formula gives, evaluated here on the response's data bytes; freeze-frame requests (service
// $02) must give the same value. The parameter-row tests use small databases made here.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "adaptors/interface_base.h"
#include "engine/obdii_database_pid.h"
#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_vehicle.h"
#include "tests/script/script_fixture.h"
#include "engine/obdii_database.h"
#include "storage/pass_phrases.h"
#include "storage/psql.h"

namespace {

typedef std::vector<uint8_t> Bytes;
typedef std::map<std::string, std::string> Row;

std::string SourceFolder() {
    return std::string(ORV_TEST_SOURCE_DIR) + "/../../storage/obdii_dbgen/data";
}

// Reads a tab-separated table into rows keyed by column name. Blank lines and lines starting with
// # are skipped only until the header line is found; after it every line becomes a row. A file
// that cannot be opened gives an empty result and no error, so callers have to check the size.
std::vector<Row> ReadSource(const std::string& name) {
    std::ifstream in(SourceFolder() + "/" + name);
    std::vector<Row> rows;
    std::vector<std::string> header;
    std::string line;
    while (std::getline(in, line)) {
        if (header.empty() && (line.empty() || line[0] == '#')) continue;
        std::vector<std::string> cells;
        size_t start = 0;
        for (;;) {
            const size_t tab = line.find('\t', start);
            // An empty cell is kept as an empty string, also after a trailing tab, because a cell
            // is pushed before the search for the next tab ends the loop. "a<tab><tab>b" therefore
            // gives the cells a, empty and b, and the columns stay aligned with the header.
            cells.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        if (header.empty()) {
            header = cells;
            continue;
        }
        Row row;
        // A line with fewer cells than the header leaves its last columns out of the row, so a
        // later at() on such a column throws instead of reading an empty text.
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

// ---- The source table's formula notation, evaluated on a response's data bytes ----

class Evaluator {
public:
    Evaluator(const std::string& text, const Bytes& data, double x)
        : text_(text), data_(data), x_(x) {}

    // Parses from the loosest operator level down and evaluates while parsing. Text left over
    // after a complete expression throws, so a mistyped formula fails the test instead of giving
    // the value of its first part.
    double Run() {
        const double value = And();
        Skip();
        if (at_ != text_.size()) throw std::runtime_error("trailing text in " + text_);
        return value;
    }

private:
    void Skip() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }
    // Consumes the token only when it comes next. On a mismatch only blanks have been passed, so
    // the caller can try another token from the same place.
    bool Take(const char* token) {
        Skip();
        const std::string t(token);
        if (text_.compare(at_, t.size(), t) != 0) return false;
        at_ += t.size();
        return true;
    }
    // The levels nest as in C: & binds loosest, then >>, then + and -, then * and /, then the
    // sign. With A=3 and B=4, "A+B>>1&1" is 7, shifted to 3, masked to 1. Both operands lose their
    // fraction here, since the bit operators work on integers.
    double And() {
        double v = Shift();
        while (Take("&"))
            v = static_cast<double>(static_cast<int64_t>(v) & static_cast<int64_t>(Shift()));
        return v;
    }
    // The left operand is cut to an integer before the shift: "7/2>>1" takes 3.5 as 3 and gives 1.
    // The loop makes repeated shifts group from the left.
    double Shift() {
        double v = Sum();
        while (Take(">>"))
            v = static_cast<double>(static_cast<int64_t>(v) >> static_cast<int64_t>(Sum()));
        return v;
    }
    // Loops instead of recursing on the right side, so that "10-3-2" groups from the left and
    // gives 5, not 9.
    double Sum() {
        double v = Product();
        for (;;) {
            if (Take("+"))
                v += Product();
            else if (Take("-"))
                v -= Product();
            else
                return v;
        }
    }
    // Division is done in doubles and keeps the fraction, unlike C division of two bytes; the
    // scaling formulas depend on this.
    double Product() {
        double v = Unary();
        for (;;) {
            if (Take("*"))
                v *= Unary();
            else if (Take("/"))
                v /= Unary();
            else
                return v;
        }
    }
    // Being called for each operand of Product, it accepts a sign after an operator, as in "A*-2",
    // and the recursion accepts repeated signs.
    double Unary() { return Take("-") ? -Unary() : Primary(); }
    // Tries the bracketed forms first, then x, then a byte letter, then a number. Brackets restart
    // at And, so every operator may stand inside them.
    double Primary() {
        Skip();
        if (Take("(")) {
            const double v = And();
            if (!Take(")")) throw std::runtime_error("missing ) in " + text_);
            return v;
        }
        if (Take("s16(")) {
            // Reads the low 16 bits as a two's complement number. The bytes 0xFF and 0xFC combined
            // to 65532 are at least 0x8000, so 65536 is subtracted and the result is -4.
            const int64_t v = static_cast<int64_t>(And()) & 0xFFFF;
            if (!Take(")")) throw std::runtime_error("missing ) in " + text_);
            return static_cast<double>(v >= 0x8000 ? v - 0x10000 : v);
        }
        if (at_ >= text_.size()) throw std::runtime_error("formula ends early: " + text_);
        const char c = text_[at_];
        if (c == 'x') {
            ++at_;
            return x_;
        }
        if (c >= 'A' && c <= 'Z') {
            ++at_;
            const size_t index = static_cast<size_t>(c - 'A');
            // A is the first data byte after the PID, B the second, and so on. A letter past the
            // response throws; this also covers English formulas, which are evaluated with no data
            // at all and can use only x.
            if (index >= data_.size()) throw std::runtime_error("byte beyond the response");
            return data_[index];
        }
        size_t used = 0;
        // The conversion reports in used how many characters it took, the 0x prefix included, and
        // at_ moves on by that much. A character that starts no number makes std::stod throw, so
        // unknown notation is not skipped silently.
        const double v = text_.compare(at_, 2, "0x") == 0
                             ? static_cast<double>(std::stoll(text_.substr(at_), &used, 16))
                             : std::stod(text_.substr(at_), &used);
        at_ += used;
        return v;
    }

    // Both references must outlive the evaluator. Evaluate meets this by building and running it
    // within one expression, where even a temporary passed by the caller is still alive.
    const std::string& text_;
    const Bytes& data_;
    double x_;
    size_t at_ = 0;
};

double Evaluate(const std::string& formula, const Bytes& data, double x = 0.0) {
    return Evaluator(formula, data, x).Run();
}

// The field of a signal as an unsigned number: bit_length bits from start_bit of start_byte
// downwards.
double FieldValue(const Row& signal, const Bytes& data) {
    // Bits are taken from the most significant one down, and the field may run on into the next
    // byte. With start byte 1, start bit 2 and length 5, it reads bits 2 to 0 of byte 1 and then
    // bits 7 and 6 of byte 2; the bytes 0x05 and 0x80 give 10110 in binary, which is 22.
    const int byte = std::stoi(signal.at("start_byte"));
    int bit = std::stoi(signal.at("start_bit"));
    double value = 0;
    for (int n = 0, at = byte; n < std::stoi(signal.at("bit_length")); ++n) {
        // Doubling the value before adding makes the first bit read the highest one. at() throws
        // when the field runs past the response.
        value = value * 2 + ((data.at(static_cast<size_t>(at)) >> bit) & 1);
        if (--bit < 0) {
            bit = 7;
            ++at;
        }
    }
    return value;
}

// The top two bits choose the letter, the next two the first digit, and the rest are three
// hexadecimal digits. 0x0143 gives P0143; 0xC100 has letter index 3 and gives U0100. Code 0 stands
// for no stored code and gives an empty text, not P0000.
std::string TroubleCodeText(int code) {
    if (code == 0) return "";
    static const char kLetters[] = "PCBU";
    char text[8];
    std::snprintf(text, sizeof text, "%c%X%X%X%X", kLetters[(code >> 14) & 3], (code >> 12) & 3,
                  (code >> 8) & 0xF, (code >> 4) & 0xF, code & 0xF);
    return text;
}

// Either text or the two numbers count, as isText says; ExpectValue does not look at the other
// part.
struct ScriptsExpected {
    bool isText = false;
    double metric = 0;
    double english = 0;
    std::string text;
};

// Computes what a signal's script should give, independently of the script. The kind dtc is
// settled first and ignores the formula column. Otherwise the raw value comes from the field
// columns, from a single bit or from an arithmetic formula, and an enum then turns that value into
// its text.
ScriptsExpected ScriptsExpectedValue(
    const Row& signal, const Bytes& data,
    const std::map<std::string, std::map<int, std::string>>& enums) {
    const std::string& formula = signal.at("formula");
    const std::string& kind = signal.at("kind");
    ScriptsExpected e;
    if (kind == "dtc") {
        e.isText = true;
        e.text = TroubleCodeText(static_cast<int>(Evaluate("256*A+B", data)) & 0xFFFF);
        return e;
    }
    double value;
    // Only the first ten characters are compared, so a formula may carry more text after
    // "bit-mapped"; the position then comes from the start_byte, start_bit and bit_length columns.
    if (formula.compare(0, 10, "bit-mapped") == 0) {
        value = FieldValue(signal, data);
    } else if (formula.compare(0, 4, "bit ") == 0) {
        // The notation is a byte letter directly followed by a bit digit. "bit A7" picks byte 0
        // and bit 7, so a first byte of 0x83 gives 1.
        value = (data.at(static_cast<size_t>(formula[4] - 'A')) >> (formula[5] - '0')) & 1;
    } else {
        value = Evaluate(formula, data);
    }
    if (kind == "enum") {
        e.isText = true;
        const auto& texts = enums.at(signal.at("enum"));
        // A value without a text in the table must show the engine's own fallback, the same one
        // EnumerationTexts expects from LookupEnumString.
        auto found = texts.find(static_cast<int>(value));
        e.text = found == texts.end() ? "Unknown ENM Value" : found->second;
        return e;
    }
    e.metric = value;
    // An English formula works on the metric result through x, not on the response bytes. Without
    // one, the English value must equal the metric value.
    e.english = signal.at("english_formula").empty()
                    ? value
                    : Evaluate(signal.at("english_formula"), {}, value);
    return e;
}

// ---- A vehicle that answers services $01 and $02 from a table of data bytes ----

class FakeVehicle : public ObdiiInterface {
public:
    FakeVehicle() : ObdiiInterface(BaseString("fake vehicle")) {}

    ObdiiResultCode OpenConnection(ObdiiProtocolCode p) override {
        protocol = p;
        return kObdiiSuccess;
    }
    ObdiiResultCode CloseConnection() override { return kObdiiSuccess; }
    ObdiiProtocolCode GetCurrentProtocol() override { return protocol; }
    ObdiiResultCode PingInterface() override { return kObdiiSuccess; }
    ObdiiResultCode ReEstablishVehicleCommunications() override { return kObdiiSuccess; }
    // Records every request, then queues an answer only for a known PID in a well-formed service
    // $01 or $02 request. Otherwise it still returns 1 and queues nothing, so the engine sees a
    // vehicle that took the request and stayed silent.
    int RealSendObdiiMessage(const ObdiiMessage& request) override {
        requests.push_back(
            Bytes(request.GetDataBytes(), request.GetDataBytes() + request.GetDataLength()));
        const Bytes& r = requests.back();
        if (r.size() < 2) return 1;
        auto found = answers.find(r[1]);
        if (found == answers.end()) return 1;
        Bytes data;
        // A positive response repeats the service number plus 0x40 and the PID. Service $02
        // requests carry a frame number as third byte, which is repeated as well, so the data
        // bytes start one place later than in a service $01 answer.
        if (r[0] == 0x01 && r.size() == 2) {
            data = {0x41, r[1]};
        } else if (r[0] == 0x02 && r.size() == 3) {
            data = {0x42, r[1], r[2]};
        } else {
            return 1;
        }
        data.insert(data.end(), found->second.begin(), found->second.end());
        ObdiiMessage answer;
        // 0x7E8 is the identifier with which the first ECU answers on 11-bit CAN. The header stays
        // the same when a test opens another protocol.
        const uint8_t header[4] = {0x00, 0x00, 0x07, 0xE8};
        answer.SetHeaderBytes(4, header);
        answer.SetDataBytes(static_cast<uint32_t>(data.size()), data.data());
        pending.push_back(answer);
        return 1;
    }
    // Hands over at most one queued answer per call, in the order of the requests. The answer is
    // copied before pop_front, which destroys the queued element.
    int RealReceivePendingObdiiMessages(uint32_t) override {
        if (pending.empty()) return 0;
        ObdiiMessage answer = pending.front();
        pending.pop_front();
        answer.SetProtocol(protocol);
        OnMessageReceived(answer);
        return 1;
    }

    ObdiiProtocolCode protocol = kProtocolObdiiIso15765_11Bit500;
    std::map<uint8_t, Bytes> answers;  // data bytes after the PID (and frame) byte
    // Grows over the whole test and is not cleared between scans, so checks on it look at the
    // entries counted from the end.
    std::vector<Bytes> requests;
    std::deque<ObdiiMessage> pending;
};

class DatabasePidTest : public ::testing::Test {
protected:
    // The fake vehicle gets its protocol and library context before it becomes the library's
    // interface. The protocol matters to later loads, since the functional address follows it.
    void SetUp() override {
        ASSERT_EQ(kObdiiSuccess, engine_.CreateResult());
        library_ = engine_.Library();
        vehicle_.OpenConnection(kProtocolObdiiIso15765_11Bit500);
        vehicle_.SetContext(library_);
        library_->SetInterface(&vehicle_);
    }
    void TearDown() override {
        // The PIDs release their compiled scripts while the script engine still exists.
        library_->GetParameterSet()->Clear();
        // The library must let go of vehicle_ here: engine_ is declared first and so destroyed
        // last, after the vehicle it would still point to.
        library_->SetInterface(nullptr);
        databases_.clear();
    }

    // Returns null when the file does not open. Otherwise databases_ owns the object and the
    // pointer stays valid until TearDown, also when the vector grows, because only the unique_ptr
    // moves.
    ObdiiDatabase* OpenDatabase(const std::string& path, const char* passPhrase) {
        std::unique_ptr<ObdiiDatabase> db(new ObdiiDatabase(library_));
        if (!db->Open(path.c_str(), passPhrase)) return nullptr;
        db->SetVehicle(&selected_);
        databases_.push_back(std::move(db));
        return databases_.back().get();
    }

    // Opens the built files, selects the generic vehicle and loads its system's parameters
    // from every file, as the engine does after a vehicle selection.
    ObdiiDiagnosticSystem* LoadBuiltFiles() {
        selected_.SetVehicle("", "", "", "", "NO_OBDII_KEY", ObdiiDatabase::kVehicleFlagGeneric);
        // Every file is opened and its systems loaded before the first parameter is read, because
        // the parameters of one system are spread over the files and the later loop needs that
        // system from selected_.
        for (const char* file : {"pobdii.000", "pobdii.001", "pobdii.002", "pobdii.003"}) {
            ObdiiDatabase* db = OpenDatabase(std::string(ORV_DATA_DIR) + "/" + file,
                                             GetDefinitionDatabasePassPhrase().c_str());
            if (db == nullptr) return nullptr;
            if (!db->LoadDiagnosticSystems() || !db->LoadVehicleInformation()) return nullptr;
        }
        ObdiiDiagnosticSystem* system = selected_.FindDiagnosticSystem("OBDII_GENERIC");
        if (system == nullptr) return nullptr;
        for (auto& db : databases_) db->LoadParameterSet(system);
        return system;
    }

    // Declared first so that it is destroyed after the vehicle, the selection and the databases,
    // which all work with its library.
    ScriptTestEngine engine_;
    ObdiiLibraryContext* library_ = nullptr;
    FakeVehicle vehicle_;
    ObdiiVehicle selected_;
    std::vector<std::unique_ptr<ObdiiDatabase>> databases_;
};

// Response data bytes for a PID: all clear, all set and two mixed patterns.
std::vector<Bytes> ResponsePatterns(uint8_t pid, size_t length) {
    // The two mixed patterns depend on the byte index and the PID, so a script that swaps bytes or
    // reads the wrong one is likely to show. For PID 0x0C and two bytes they are 0xD3 0x0A and
    // 0xB1 0xC4, after the cast keeps the low eight bits.
    std::vector<Bytes> patterns(4, Bytes(length));
    for (size_t i = 0; i < length; ++i) {
        patterns[0][i] = 0x00;
        patterns[1][i] = 0xFF;
        patterns[2][i] = static_cast<uint8_t>(0x37 * (i + 1) + pid * 13);
        patterns[3][i] = static_cast<uint8_t>((0xA5 ^ (i * 0x1D)) + pid);
    }
    return patterns;
}

// Texts must match exactly in both unit systems. Numbers may differ by one part in 1e9 of the
// expected value, with 1e-9 as the smallest margin, so 1726 allows about 1.7e-6 and an expected 0
// does not demand bit equality.
void ExpectValue(const ScriptsExpected& e, const ObdiiPidValue& value, const std::string& what) {
    SCOPED_TRACE(what);
    if (e.isText) {
        EXPECT_EQ(ObdiiPidValue::kTypeText, value.PidValueType);
        EXPECT_EQ(e.text, value.MetricValueString.c_str());
        EXPECT_EQ(e.text, value.EnglishValueString.c_str());
        return;
    }
    EXPECT_EQ(ObdiiPidValue::kTypeNumber, value.PidValueType);
    EXPECT_NEAR(e.metric, value.MetricValue, 1e-9 * std::fmax(1.0, std::fabs(e.metric)));
    EXPECT_NEAR(e.english, value.EnglishValue, 1e-9 * std::fmax(1.0, std::fabs(e.english)));
}

// Drives each signal through four response patterns and both services. The expected value is
// computed from the source table alone, so the table's formulas and the scripts in the built
// databases check each other.
TEST_F(DatabasePidTest, EveryServiceOneScriptGivesTheFormulaValue) {
    ObdiiDiagnosticSystem* system = LoadBuiltFiles();
    ASSERT_NE(nullptr, system);
    EXPECT_EQ(0x7DFu, system->GetTargetAddress());

    const std::vector<Row> signals = ReadSource("service01.tsv");
    std::map<std::string, std::map<int, std::string>> enums;
    for (const Row& row : ReadSource("service01_enums.tsv"))
        enums[row.at("enum")][std::stoi(row.at("value"))] = row.at("text");
    // Catches a missing or unreadable source file, for which ReadSource returns no rows; without
    // it the loop below could pass without testing a signal.
    ASSERT_GT(signals.size(), 380u);
    ObdiiParameterSet* set = library_->GetParameterSet();
    EXPECT_EQ(signals.size(), set->GetCount());

    std::map<std::string, int> pidsSeen;
    for (const Row& signal : signals) {
        const std::string id = "SAE." + signal.at("name");
        SCOPED_TRACE(id);
        ObdiiPid* pid = set->Find(id.c_str());
        ASSERT_NE(nullptr, pid);
        const uint8_t number = static_cast<uint8_t>(std::stoi(signal.at("pid"), nullptr, 16));
        // Several signals share one PID, so the map counts distinct PIDs; its size is checked
        // after the loop.
        ++pidsSeen[signal.at("pid")];
        EXPECT_EQ(ObdiiPid::kRequestJ1979, pid->GetRequestType());
        EXPECT_EQ(number, pid->GetParameterId());
        EXPECT_TRUE(pid->IsFunctional());
        EXPECT_EQ(0x7DFu, pid->GetTargetAddress());
        EXPECT_EQ(11u, pid->ProtocolSet().Count());
        EXPECT_STREQ("SAE", pid->GetManufacturer().c_str());
        EXPECT_EQ(signal.at("title"), pid->GetName().c_str());
        EXPECT_EQ(signal.at("metric_unit"), pid->GetMetricUnits().c_str());
        EXPECT_EQ(signal.at("english_unit"), pid->GetEnglishUnits().c_str());
        EXPECT_FALSE(pid->GetDescription().IsEmpty());
        EXPECT_FALSE(pid->GetScriptText(ObdiiScriptPid::kConversionScript).IsEmpty());

        const size_t length = static_cast<size_t>(std::stoi(signal.at("data_bytes")));
        for (const Bytes& data : ResponsePatterns(number, length)) {
            // Both scans read these same bytes. The flag of ScanValue chooses the service: false
            // asks for live data with $01, true for the freeze frame with $02.
            vehicle_.answers[number] = data;
            const ScriptsExpected expected = ScriptsExpectedValue(signal, data, enums);
            ASSERT_EQ(kObdiiSuccess, pid->ScanValue(false, 0));
            ExpectValue(expected, pid->PidValue(), "service $01");
            ASSERT_EQ(kObdiiSuccess, pid->ScanValue(true, 0));
            ExpectValue(expected, pid->PidValue(), "service $02");
        }
        // The last scan of the loop above was a freeze-frame one, so the last request must be
        // service $02 with frame 0 and the one before it service $01 without a frame byte. This
        // holds only while one scan sends one request.
        const Bytes& freezeRequest = vehicle_.requests.back();
        EXPECT_EQ((Bytes{0x02, number, 0x00}), freezeRequest);
        EXPECT_EQ((Bytes{0x01, number}), vehicle_.requests[vehicle_.requests.size() - 2]);
    }
    EXPECT_EQ(165u, pidsSeen.size());
}

TEST_F(DatabasePidTest, RecordedResponsesGiveTheirKnownValues) {
    ASSERT_NE(nullptr, LoadBuiltFiles());
    struct Case {
        const char* id;
        Bytes response;  // data bytes of the service $01 answer after the PID byte
        double metric;
        double english;
        const char* text;
    } cases[] = {
        {"SAE.RPM", {0x1A, 0xF8}, 1726, 1726, nullptr},
        {"SAE.VSS", {0x32}, 50, 50 * 0.621371, nullptr},
        {"SAE.ECT", {0x7B}, 83, 181.4, nullptr},
        {"SAE.IAT", {0x44}, 28, 82.4, nullptr},
        {"SAE.MAP", {0x65}, 101, 101 * 0.2953, nullptr},
        {"SAE.BARO", {0x64}, 100, 29.53, nullptr},
        {"SAE.MAF", {0x01, 0xF4}, 5, 5 * 0.132277, nullptr},
        {"SAE.LAMBDA", {0x80, 0x00}, 1, 1, nullptr},
        {"SAE.MIL", {0x83, 0x07, 0x65, 0x04}, 0, 0, "On"},
        {"SAE.DTC_CNT", {0x83, 0x07, 0x65, 0x04}, 3, 3, nullptr},
        {"SAE.MIL", {0x00, 0x07, 0x65, 0x04}, 0, 0, "Off"},
        {"SAE.DTCFRZF", {0x01, 0x43}, 0, 0, "P0143"},
        {"SAE.DTCFRZF", {0xC1, 0x00}, 0, 0, "U0100"},
        {"SAE.DTCFRZF", {0x00, 0x00}, 0, 0, ""},
        {"SAE.MIL_DIST", {0x00, 0x2A}, 42, 42 * 0.621371, nullptr},
        {"SAE.WARM_UPS", {0x05}, 5, 5, nullptr},
        {"SAE.CLR_DIST", {0x01, 0x00}, 256, 256 * 0.621371, nullptr},
        {"SAE.MIL_TIME", {0x00, 0x3C}, 60, 60, nullptr},
        {"SAE.CLR_TIME", {0x01, 0x2C}, 300, 300, nullptr},
        {"SAE.EVAP_VP", {0xFF, 0xFC}, -1, -1 * 0.00401463, nullptr},
        {"SAE.SHRTFT1", {0x80}, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ObdiiPid* pid = library_->GetParameterSet()->Find(c.id);
        ASSERT_NE(nullptr, pid);
        // Overwrites the answer of the previous case, which lets one PID such as SAE.DTCFRZF
        // appear several times with different bytes.
        vehicle_.answers[static_cast<uint8_t>(pid->GetParameterId())] = c.response;
        ASSERT_EQ(kObdiiSuccess, pid->ScanValue(false, 0));
        ScriptsExpected e;
        e.isText = c.text != nullptr;
        e.text = c.text ? c.text : "";
        e.metric = c.metric;
        e.english = c.english;
        ExpectValue(e, pid->PidValue(), "recorded");
        EXPECT_STREQ(c.id, pid->PidValue().UniqueId.c_str());
    }
}

// Replaces the CAN protocol that SetUp opened before anything is loaded. The same database rows
// must then resolve to 0x33, the functional address of ISO 14230, instead of 0x7DF.
TEST_F(DatabasePidTest, FunctionalTargetFollowsTheActiveProtocol) {
    vehicle_.OpenConnection(kProtocolObdiiIso14230FastInit);
    ObdiiDiagnosticSystem* system = LoadBuiltFiles();
    ASSERT_NE(nullptr, system);
    EXPECT_EQ(0x33u, system->GetTargetAddress());
    ObdiiPid* rpm = library_->GetParameterSet()->Find("SAE.RPM");
    ASSERT_NE(nullptr, rpm);
    EXPECT_EQ(0x33u, rpm->GetTargetAddress());
    EXPECT_TRUE(system->SupportsActiveProtocol());
}

// ---- Parameter rows of small databases made here ----

const char kPass[] = "tests";
// MakeDatabase runs this ahead of each test's own statements, so every small database carries the
// master list.
const char kMaster[] =
    "CREATE TABLE _OBDII_MASTER_LIST_ (COMPATIBILITY_LEVEL INTEGER, DATABASE_REVISION INTEGER);"
    "INSERT INTO _OBDII_MASTER_LIST_ VALUES (1, 1);";
// InsertFull names no columns in its INSERT, so the order and number of columns here must match
// the values there.
const char kFullColumns[] =
    "(TYPE INTEGER, DATA_ID TEXT, UNIQUE_ID TEXT, NAME TEXT, NAME_DE TEXT, DESCRIPTION TEXT, "
    "CATEGORY TEXT, OBDII_TYPE TEXT, PARAMETER_ID TEXT, PID_LENGTH INTEGER, START_BYTE INTEGER, "
    "START_BIT INTEGER, BIT_LENGTH INTEGER, DATA_TYPE TEXT, ENGLISH_UNITS TEXT, METRIC_UNITS "
    "TEXT, ENGLISH_PRECISION INTEGER, METRIC_PRECISION INTEGER, PRIORITY INTEGER, PRESCAN_SCRIPT "
    "TEXT, POSTSCAN_SCRIPT TEXT, PRIMARY_VALIDATE_SCRIPT TEXT, SECONDARY_VALIDATE_SCRIPT TEXT, "
    "CONVERSION_SCRIPT TEXT, ECU_VARIANT TEXT, ENUM_VALUES TEXT)";

struct ParamRow {
    // The defaults describe a plain one-byte row that loads, so a test row spells out only the
    // fields it is about. An empty ecuVariant_ or enumValues_ is stored as NULL.
    ParamRow(int type_, std::string id_, std::string obdiiType_ = "$01", int startBit_ = 7,
             int bitLength_ = 8, std::string dataType_ = "UNM", std::string ecuVariant_ = "",
             std::string enumValues_ = "")
        : type(type_),
          id(id_),
          obdiiType(obdiiType_),
          startBit(startBit_),
          bitLength(bitLength_),
          dataType(dataType_),
          ecuVariant(ecuVariant_),
          enumValues(enumValues_) {}
    int type;
    std::string id;
    std::string obdiiType;
    int startBit;
    int bitLength;
    std::string dataType;
    std::string ecuVariant;
    std::string enumValues;
};

// Doubles each apostrophe, as SQL requires inside a quoted text: it's becomes 'it''s'.
std::string Quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out.push_back(c);
        if (c == '\'') out.push_back('\'');
    }
    return out + "'";
}

std::string InsertFull(const std::string& table, const ParamRow& r) {
    return "INSERT INTO " + table + " VALUES (" + std::to_string(r.type) + ", 'D', " + Quote(r.id) +
           ", 'Name', 'Name DE', 'Desc', 'Cat', " + Quote(r.obdiiType) + ", '$0C', 2, 0, " +
           std::to_string(r.startBit) + ", " + std::to_string(r.bitLength) + ", " +
           Quote(r.dataType) + ", 'E', 'M', 1, 2, 3, '', '', '', '', 'Obdii.ScriptStatus = 0;', " +
           (r.ecuVariant.empty() ? "NULL" : Quote(r.ecuVariant)) + ", " +
           (r.enumValues.empty() ? "NULL" : Quote(r.enumValues)) + ");";
}

class ParameterRowTest : public DatabasePidTest {
protected:
    // Writes an encrypted database file, closes it and opens it again through the engine's own
    // class. The number of open databases makes the file name, so two databases of one test do not
    // collide, and a leftover file of that name is removed first.
    ObdiiDatabase* MakeDatabase(const std::string& sql) {
        const std::string path = folder_ + "/params" + std::to_string(databases_.size());
        std::remove(path.c_str());
        PSqlDatabase db;
        db.Open(path.c_str(), 0x02 | 0x04, PSqlDatabase::kEncryptionAes128, kPass);
        db.ExecuteUpdate((std::string(kMaster) + sql).c_str());
        db.Close();
        return OpenDatabase(path, kPass);
    }
    void SetUp() override {
        DatabasePidTest::SetUp();
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal. folder_ keeps a copy, as the array ends with SetUp.
        char pattern[] = "/tmp/orv-dbpid-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
    }
    void TearDown() override {
        // The base class closes the databases, so it has to run before their folder is deleted.
        DatabasePidTest::TearDown();
        std::system(("rm -rf '" + folder_ + "'").c_str());
    }
    // A functional system on every legislated protocol, of the database.
    std::unique_ptr<ObdiiDiagnosticSystem> System(ObdiiDatabase* db, const char* tables) {
        std::unique_ptr<ObdiiDiagnosticSystem> system(new ObdiiDiagnosticSystem(db));
        system->SetSystemId("S1");
        system->SetManufacturerName("Maker");
        // "FUNC" is resolved against the active protocol, to 0x7DF on the CAN protocol of SetUp,
        // and "ALL_OBDII" gives the PIDs their 11 protocols.
        system->SetTargetAddressText("FUNC");
        system->SetProtocolName("ALL_OBDII");
        system->SetParameterTables(ObdiiDatabase::SplitList(tables, ','));
        return system;
    }
    ObdiiPid* Find(const char* id) { return library_->GetParameterSet()->Find(id); }

    std::string folder_;
};

// Tests both sides of each limit: types 100, 150 and 200 load while 99 and 201 do not, start bit 7
// loads and 8 does not, length 64 loads and 65 does not. Four of the eleven rows are refused,
// which leaves the 7 in the log.
TEST_F(ParameterRowTest, LoadsOnlyDatabaseTypesAndFieldsARawValueHolds) {
    const ParamRow rows[] = {
        {99, "T.99"},
        {100, "T.100"},
        {200, "T.200"},
        {201, "T.201"},
        {150, "T.BIT8", "$01", 8},
        {150, "T.LEN65", "$01", 7, 65},
        {150, "T.LEN64", "$01", 7, 64},
        {150, "T.REQ0C", "$0C"},
        {150, "T.REQ22", "22"},
        {150, "T.REQSUB", "$22_XX_01"},
        {150, "T.ENM", "$01", 7, 8, "enm", "", "0=Off|1=On|*=Unknown"},
    };
    std::string sql = std::string("CREATE TABLE P ") + kFullColumns + ";";
    for (const ParamRow& r : rows) sql += InsertFull("P", r);
    ObdiiDatabase* db = MakeDatabase(sql);
    ASSERT_NE(nullptr, db);
    // The second table does not exist; the load must still succeed with the rows of the first.
    std::unique_ptr<ObdiiDiagnosticSystem> system = System(db, "P,NO_SUCH_TABLE");
    ScriptLogCapture log;
    EXPECT_TRUE(db->LoadParameterSet(system.get()));
    EXPECT_TRUE(log.Contains(3, "Loading parameter set for diagnostic system: S1 ()"));
    EXPECT_TRUE(log.Contains(3, "Loaded 7 OBD-II parameters."));
    EXPECT_TRUE(log.Contains(
        3, "ObdiiDatabase::LoadParameterFromCurrentRow(): Unknown parameter type: 99\n"));
    EXPECT_TRUE(log.Contains(
        3, "ObdiiDatabase::LoadParameterFromCurrentRow(): Unknown parameter type: 201\n"));
    EXPECT_TRUE(log.Contains(
        3, "ObdiiDatabase::LoadParametersFromTable(): Failed to load parameter: T.BIT8\n"));
    EXPECT_TRUE(log.Contains(
        3, "ObdiiDatabase::LoadParametersFromTable(): Failed to load parameter: T.LEN65\n"));
    for (const char* refused : {"T.99", "T.201", "T.BIT8", "T.LEN65"})
        EXPECT_EQ(nullptr, Find(refused)) << refused;

    ObdiiPid* full = Find("T.100");
    ASSERT_NE(nullptr, full);
    EXPECT_STREQ("D", full->GetDataId().c_str());
    EXPECT_STREQ("Name", full->GetName().c_str());
    EXPECT_STREQ("Desc", full->GetDescription().c_str());
    EXPECT_STREQ("Cat", full->GetCategory().c_str());
    EXPECT_STREQ("Maker", full->GetManufacturer().c_str());
    EXPECT_EQ(100u, full->GetParameterType());
    EXPECT_EQ(12, full->GetParameterId());
    EXPECT_TRUE(full->IsFunctional());
    EXPECT_EQ(0x7DFu, full->GetTargetAddress());
    EXPECT_EQ(2u, full->GetPidLength());
    EXPECT_EQ(0u, full->GetStartByte());
    EXPECT_EQ(ObdiiPid::kDataTypeUnm, full->GetDataType());
    EXPECT_STREQ("E", full->GetEnglishUnits().c_str());
    EXPECT_STREQ("M", full->GetMetricUnits().c_str());
    EXPECT_EQ(1u, full->GetEnglishPrecision());
    EXPECT_EQ(2u, full->GetMetricPrecision());
    EXPECT_EQ(3u, full->GetPriority());
    EXPECT_STREQ("Obdii.ScriptStatus = 0;",
                 full->GetScriptText(ObdiiScriptPid::kConversionScript).c_str());
    EXPECT_EQ(11u, full->ProtocolSet().Count());
    EXPECT_NE(nullptr, Find("T.200"));
    ASSERT_NE(nullptr, Find("T.LEN64"));
    EXPECT_EQ(64u, Find("T.LEN64")->GetBitLength());

    // The $ marks hexadecimal: "$0C" is 12, while "22" without it is decimal 22. In "$22_XX_01"
    // each part fills one byte and XX counts as 0, which gives 0x220001.
    EXPECT_EQ(12u, Find("T.REQ0C")->GetRequestType());
    EXPECT_EQ(22u, Find("T.REQ22")->GetRequestType());
    EXPECT_EQ(0x220001u, Find("T.REQSUB")->GetRequestType());
    EXPECT_EQ(ObdiiPid::kDataTypeEnm, Find("T.ENM")->GetDataType());
    EXPECT_STREQ("On", Find("T.ENM")->LookupEnumString(1).c_str());

    // The translated name follows the language.
    library_->GetParameterSet()->Clear();
    library_->SetLanguage("DE");
    db->LoadParametersFromTable(system.get(), "P");
    EXPECT_STREQ("Name DE", Find("T.100")->GetName().c_str());
}

// A row without variants always loads. A row with a list needs a match, without regard to case,
// and an excluded name such as -AT overrides the match wherever it stands in the vehicle's list. A
// list of exclusions alone, as in V.NOT_V6, selects nothing, not even for a vehicle without
// variants.
TEST_F(ParameterRowTest, EcuVariantsSelectRows) {
    std::string sql = std::string("CREATE TABLE P ") + kFullColumns + ";";
    const ParamRow rows[] = {
        {150, "V.ANY"},
        {150, "V.NOT_V6", "$01", 7, 8, "UNM", "-V6"},
        {150, "V.V8_NOT_AT", "$01", 7, 8, "UNM", "V8,-AT"},
        {150, "V.LOWER", "$01", 7, 8, "UNM", "v8"},
        {150, "V.OTHER", "$01", 7, 8, "UNM", "V10"},
    };
    for (const ParamRow& r : rows) sql += InsertFull("P", r);
    ObdiiDatabase* db = MakeDatabase(sql);
    ASSERT_NE(nullptr, db);
    std::unique_ptr<ObdiiDiagnosticSystem> system = System(db, "P");
    struct Case {
        std::vector<const char*> variants;
        std::vector<std::string> loaded;
    } cases[] = {
        {{}, {"V.ANY"}},
        {{"V8", "MT"}, {"V.ANY", "V.V8_NOT_AT", "V.LOWER"}},
        {{"V8", "AT"}, {"V.ANY", "V.LOWER"}},
        {{"AT", "V8"}, {"V.ANY", "V.LOWER"}},
        {{"V6"}, {"V.ANY"}},
        {{"V10"}, {"V.ANY", "V.OTHER"}},
    };
    for (const Case& c : cases) {
        // Selecting the vehicle anew drops the variants of the previous case; a V8 left over would
        // make V.LOWER load in the V6 case.
        selected_.SetVehicle("", "", "", "", "K", 0);
        std::string trace;
        for (const char* v : c.variants) {
            selected_.AddEcuVariant(v);
            trace += std::string(v) + " ";
        }
        SCOPED_TRACE(trace);
        library_->GetParameterSet()->Clear();
        EXPECT_EQ(c.loaded.size(), db->LoadParametersFromTable(system.get(), "P"));
        // Collected in the order of the parameter set, so the comparison also checks that rows
        // keep their table order.
        std::vector<std::string> ids;
        for (uint32_t i = 0; i < library_->GetParameterSet()->GetCount(); ++i)
            ids.push_back(library_->GetParameterSet()->GetAt(i)->GetUniqueId().c_str());
        EXPECT_EQ(c.loaded, ids);
    }
}

// Ranges include both ends, so $10-$1F covers 16 to 31. The first matching entry wins: 5 gives
// Digit although 5=Never follows. A backslash protects | and itself, \n is a line break, and
// before another letter it just disappears. An entry without = logs an error and leaves an empty
// text for its value.
TEST_F(ParameterRowTest, EnumerationTexts) {
    struct Case {
        const char* text;
        std::vector<std::pair<uint32_t, const char*>> lookups;
        bool logsError;
    } cases[] = {
        {"0=Off|1=On|*=Unknown", {{0, "Off"}, {1, "On"}, {7, "Unknown"}}, false},
        {"$10-$1F=Low|32=High",
         {{15, "Unknown ENM Value"}, {16, "Low"}, {31, "Low"}, {32, "High"}},
         false},
        {"1=a\\|b|2=c\\\\d\\n\\q", {{1, "a|b"}, {2, "c\\d\nq"}}, false},
        {"0-9=Digit|*=Other|5=Never", {{5, "Digit"}, {10, "Other"}}, false},
        {"5", {{5, ""}, {6, "Unknown ENM Value"}}, true},
        {"", {{0, "Unknown ENM Value"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new PID for each case keeps the texts of earlier cases out of the lookups. Its unique
        // id is part of the error line checked below.
        ObdiiPidObdii pid(library_);
        pid.SetUniqueId("T.ENUM");
        ScriptLogCapture log;
        ObdiiDatabase::ParseEnumValues(&pid, c.text);
        for (const auto& lookup : c.lookups)
            EXPECT_STREQ(lookup.second, pid.LookupEnumString(lookup.first).c_str()) << lookup.first;
        EXPECT_EQ(c.logsError, log.Contains(1, "Error in ENM values for PID: T.ENUM!!!!!"));
    }

    // Type names are matched without regard to case; an empty or unknown name gives 0.
    struct DataType {
        const char* text;
        uint32_t type;
    } types[] = {{"UNM", 1}, {"snm", 2},   {"Bcd", 3}, {"BLN", 4},  {"ascii", 5},
                 {"ENM", 6}, {"other", 7}, {"", 0},    {"FLOAT", 0}};
    for (const DataType& t : types)
        EXPECT_EQ(t.type, ObdiiDatabase::ParseDataType(t.text)) << t.text;
}

TEST_F(ParameterRowTest, MissingColumns) {
    const std::string sql =
        // No DATA_ID, NAME, ECU_VARIANT or ENUM_VALUES: loads, with an empty name.
        "CREATE TABLE LEAN (TYPE INTEGER, UNIQUE_ID TEXT, DESCRIPTION TEXT, CATEGORY TEXT, "
        "OBDII_TYPE TEXT, PARAMETER_ID TEXT, PID_LENGTH INTEGER, START_BYTE INTEGER, START_BIT "
        "INTEGER, BIT_LENGTH INTEGER, DATA_TYPE TEXT, ENGLISH_UNITS TEXT, METRIC_UNITS TEXT, "
        "ENGLISH_PRECISION INTEGER, METRIC_PRECISION INTEGER, PRIORITY INTEGER, PRESCAN_SCRIPT "
        "TEXT, POSTSCAN_SCRIPT TEXT, PRIMARY_VALIDATE_SCRIPT TEXT, SECONDARY_VALIDATE_SCRIPT TEXT, "
        "CONVERSION_SCRIPT TEXT);"
        "INSERT INTO LEAN VALUES (100, 'L.UNM', '', '', '$01', '$05', 1, 0, 7, 8, 'UNM', '', '', "
        "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
        // An ENM row needs ENUM_VALUES.
        "INSERT INTO LEAN VALUES (100, 'L.ENM', '', '', '$01', '$05', 1, 0, 7, 8, 'ENM', '', '', "
        "0, 0, 0, '', '', '', '', '');"
        // No CONVERSION_SCRIPT: every row fails.
        "CREATE TABLE NOSCRIPT (TYPE INTEGER, UNIQUE_ID TEXT, NAME TEXT, DESCRIPTION TEXT, "
        "CATEGORY TEXT, OBDII_TYPE TEXT, PARAMETER_ID TEXT, PID_LENGTH INTEGER, START_BYTE "
        "INTEGER, START_BIT INTEGER, BIT_LENGTH INTEGER, DATA_TYPE TEXT, ENGLISH_UNITS TEXT, "
        "METRIC_UNITS TEXT, ENGLISH_PRECISION INTEGER, METRIC_PRECISION INTEGER, PRIORITY "
        "INTEGER, PRESCAN_SCRIPT TEXT, POSTSCAN_SCRIPT TEXT, PRIMARY_VALIDATE_SCRIPT TEXT, "
        "SECONDARY_VALIDATE_SCRIPT TEXT);"
        "INSERT INTO NOSCRIPT VALUES (100, 'N.1', 'n', '', '', '$01', '$05', 1, 0, 7, 8, 'UNM', "
        "'', '', 0, 0, 0, '', '', '', '');";
    ObdiiDatabase* db = MakeDatabase(sql);
    ASSERT_NE(nullptr, db);
    std::unique_ptr<ObdiiDiagnosticSystem> system = System(db, "LEAN,NOSCRIPT");
    ScriptLogCapture log;
    EXPECT_TRUE(db->LoadParameterSet(system.get()));
    EXPECT_TRUE(log.Contains(3, "Loaded 1 OBD-II parameters."));
    ObdiiPid* lean = Find("L.UNM");
    ASSERT_NE(nullptr, lean);
    EXPECT_STREQ("", lean->GetName().c_str());
    EXPECT_STREQ("", lean->GetDataId().c_str());
    EXPECT_EQ(0u, lean->GetPriority());
    EXPECT_EQ(5, lean->GetParameterId());
    EXPECT_EQ(nullptr, Find("L.ENM"));
    EXPECT_EQ(nullptr, Find("N.1"));
    EXPECT_TRUE(log.Contains(
        3, "ObdiiDatabase::LoadParametersFromTable(): Failed to load parameter: L.ENM\n"));
    EXPECT_TRUE(log.Contains(
        3, "ObdiiDatabase::LoadParametersFromTable(): Failed to load parameter: N.1\n"));
    // A missing name column is logged but leaves the row usable, while a missing script column
    // makes the whole row fail. Each path logs from a different function, so both messages must
    // appear; only their fixed beginnings are searched for.
    bool nameLogged = false;
    bool exceptionLogged = false;
    for (const CapturedLine& line : log.Lines()) {
        nameLogged |= line.text.find("GetTableTranslatedColumnString(): Unhandled SQL Exception") !=
                      std::string::npos;
        exceptionLogged |=
            line.text.find("LoadParameterFromCurrentRow(): Unhandled SQL Exception") !=
            std::string::npos;
    }
    EXPECT_TRUE(nameLogged);
    EXPECT_TRUE(exceptionLogged);
}

}  // namespace
