// A diagnostic system's row: address texts, protocol names, the filter and session texts and
// the load-time summary, without a vehicle link.
#include "engine/obdii_diagnostic_system.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/obdii_library_context.h"
#include "tests/engine/core/log_capture.h"

namespace {

TEST(DiagnosticSystemRow, AddressTexts) {
    // A leading "$" selects hexadecimal, otherwise the text is decimal: "2024" equals 0x7E8.
    // Leading blanks are skipped, also after the "$", and reading stops at the first character
    // that is no digit of the base, so "$1G" gives 1 and "12x4" gives 12. Text without a usable
    // digit gives 0.
    struct Case {
        const char* text;
        uint32_t address;
    } cases[] = {
        {"$7E0", 0x7E0}, {"$7e8", 0x7E8}, {"2024", 2024}, {"", 0},    {" 16", 16},
        {"$", 0},        {"$1G", 1},      {"12x4", 12},   {"abc", 0}, {"$ 10", 0x10},
    };
    ObdiiLibraryContext context;
    for (const Case& c : cases) {
        EXPECT_EQ(c.address, ObdiiParseAddressText(c.text)) << c.text;
        // A new system for each text, so an address left from the previous case cannot make a
        // check pass.
        ObdiiDiagnosticSystem system(&context, nullptr);
        system.SetTargetAddressText(c.text);
        system.SetResponseAddressText(c.text);
        EXPECT_FALSE(system.IsFunctionalTarget());
        EXPECT_EQ(c.address, system.GetTargetAddress()) << c.text;
        EXPECT_EQ(c.address, system.GetResponseAddress()) << c.text;
    }
}

TEST(DiagnosticSystemRow, FunctionalTargetPerProtocol) {
    // The capture must be in place before the lookups, since the test relies first on the absence
    // of a message and later on its presence.
    LogCapture log(3);
    ObdiiLibraryContext context;
    ObdiiDiagnosticSystem system(&context, nullptr);
    // This text names no number; it marks the target as functional, and the address then depends
    // on the protocol.
    system.SetTargetAddressText("func");
    EXPECT_TRUE(system.IsFunctionalTarget());
    // Without an interface there is no active protocol.
    EXPECT_EQ(0u, system.GetTargetAddress());
    // The 11-bit ISO 15765 protocols use 0x7DF; the 29-bit one and the older buses listed here use
    // 0x33.
    struct Case {
        ObdiiProtocolCode protocol;
        uint32_t address;
    } cases[] = {
        {kProtocolObdiiIso15765_11Bit500, 0x7DF}, {kProtocolIso15765_11Bit125, 0x7DF},
        {kProtocolObdiiIso15765_29Bit250, 0x33},  {kProtocolObdiiIso14230FastInit, 0x33},
        {kProtocolObdiiIso9141SlowInit, 0x33},    {kProtocolObdiiJ1850Vpw, 0x33},
        {kProtocolObdiiJ1850Pwm, 0x33},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.address, system.GetTargetAddressForProtocol(c.protocol)) << c.protocol;
    // This has to come before the unsupported protocol is tried, because the capture keeps what it
    // has seen. It shows that the listed protocols were handled without the error message.
    EXPECT_FALSE(
        log.Contains("Unsupported protocol type in ObdiiDiagnosticSystem::GetTargetAddress()\n"));
    // An unsupported protocol yields address 0 along with the log line, so 0 here means no
    // address.
    EXPECT_EQ(0u, system.GetTargetAddressForProtocol(kProtocolFordIso9141));
    EXPECT_TRUE(
        log.Contains("Unsupported protocol type in ObdiiDiagnosticSystem::GetTargetAddress()\n"));
}

TEST(DiagnosticSystemRow, ProtocolNames) {
    ObdiiLibraryContext context;
    ObdiiDiagnosticSystem system(&context, nullptr);
    system.SetProtocolName("ALL_OBDII");
    // One name can stand for a group: the set holds 11 members, while the code remains the group's
    // own value.
    EXPECT_EQ(11u, system.GetProtocolSet().Count());
    EXPECT_EQ(kProtocolAllObdii, system.GetProtocolCode());
    system.SetProtocolName("OBDII_ISO15765_11BIT_500");
    ASSERT_EQ(1u, system.GetProtocolSet().Count());
    // The set stores its members as int32_t, hence the cast of the enum value.
    EXPECT_EQ(static_cast<int32_t>(kProtocolObdiiIso15765_11Bit500),
              *system.GetProtocolSet().ItemPtr(0));
    EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, system.GetProtocolCode());
    // An unknown name does not keep the previous choice: the set becomes empty and the code turns
    // to all ones.
    system.SetProtocolName("NO_SUCH_BUS");
    EXPECT_EQ(0u, system.GetProtocolSet().Count());
    EXPECT_EQ(0xFFFFFFFFu, system.GetProtocolCode());
    // Without an interface nothing is usable.
    EXPECT_FALSE(system.IsUsable());
}

TEST(DiagnosticSystemRow, FilterTexts) {
    // The kind keeps its letter case, blanks around the parts are dropped, and text after the
    // closing parenthesis is ignored. An absent or empty address becomes 0: "FLOW($7E8)" gives
    // 0x7E8 and 0. Without a parenthesis the whole text is the kind.
    struct Case {
        const char* text;
        const char* kind;
        uint32_t first;
        uint32_t second;
    } cases[] = {
        {"PASS( $7E8 , $7E0 )", "PASS", 0x7E8, 0x7E0},
        {"pass($10,$F1)", "pass", 0x10, 0xF1},
        {"PASS_MIXEDMODE($5E8,$7E0)", "PASS_MIXEDMODE", 0x5E8, 0x7E0},
        {" FLOW ( 2024 , 2016 ) trailing", "FLOW", 2024, 2016},
        {"FLOW($7E8)", "FLOW", 0x7E8, 0},
        {"PASS(,)", "PASS", 0, 0},
        {"NOPAREN", "NOPAREN", 0, 0},
    };
    for (const Case& c : cases) {
        BaseString kind;
        // Both start at 1 so that an expected 0 proves the parser wrote the output instead of
        // leaving it untouched.
        uint32_t first = 1;
        uint32_t second = 1;
        ObdiiDiagnosticSystem::ParseMessageFilter(BaseString(c.text), &kind, &first, &second);
        EXPECT_STREQ(c.kind, kind.c_str()) << c.text;
        EXPECT_EQ(c.first, first) << c.text;
        EXPECT_EQ(c.second, second) << c.text;
    }
}

TEST(DiagnosticSystemRow, SessionTexts) {
    // Both parentheses are required; if either is missing, nothing is taken. Blanks vanish even
    // inside a number, so "2 000" reads as 2000. Missing parts stay empty or 0, and a fourth part
    // is ignored.
    struct Case {
        const char* text;
        const char* init;
        const char* keepAlive;
        uint32_t interval;
    } cases[] = {
        {"(10_92,$3E,2000)", "10_92", "$3E", 2000},
        {"( 10_92 , $3E , 2 000 )", "10_92", "$3E", 2000},
        {"(10_92)", "10_92", "", 0},
        {"(10_92,$3E)", "10_92", "$3E", 0},
        {"(10_92,$3E,500,9)", "10_92", "$3E", 500},
        {"10_92,$3E,2000", "", "", 0},
        {"(10_92,$3E,2000", "", "", 0},
        {"", "", "", 0},
    };
    ObdiiLibraryContext context;
    for (const Case& c : cases) {
        ObdiiDiagnosticSystem system(&context, nullptr);
        system.SetDiagnosticSession(c.text);
        EXPECT_STREQ(c.init, system.GetSessionInitCommand().c_str()) << c.text;
        EXPECT_STREQ(c.keepAlive, system.GetSessionKeepAliveCommand().c_str()) << c.text;
        EXPECT_EQ(c.interval, system.GetSessionKeepAliveInterval()) << c.text;
    }
}

TEST(DiagnosticSystemRow, SessionWithoutInitCommandNeedsNothing) {
    ObdiiLibraryContext context;
    ObdiiDiagnosticSystem system(&context, nullptr);
    // With no init command both calls succeed although there is no interface, so a system without
    // a session text needs no special handling by its caller.
    EXPECT_EQ(kObdiiSuccess, system.InitializeDiagnosticSession());
    EXPECT_EQ(kObdiiSuccess, system.KeepAliveDiagnosticSession());
    // A session that never started is refused its keep-alives.
    system.SetDiagnosticSession("(10_92,$3E,2000)");
    // The init command is now set but InitializeDiagnosticSession has not run since, which is why
    // the keep-alive fails.
    EXPECT_EQ(kObdiiSessionInitError, system.KeepAliveDiagnosticSession());
}

TEST(DiagnosticSystemRow, SummaryLogsEveryFieldButTheFilters) {
    ObdiiLibraryContext context;
    ObdiiDiagnosticSystem system(&context, nullptr);
    system.SetSystemId("ECM");
    system.SetSystemName("Engine");
    system.SetPriority(4);
    StringArray tables;
    tables.Add(BaseString("A"));
    // The empty name in the middle shows that joining keeps empty entries: the expected text is
    // "A,,B".
    tables.Add(BaseString(""));
    tables.Add(BaseString("B"));
    system.SetParameterTables(tables);
    StringArray filters;
    // A filter is set on purpose; without one, the final search for "PASS" would prove nothing.
    filters.Add(BaseString("PASS($7E8,$7E0)"));
    system.SetMessageFilters(filters);
    system.SetDiagnosticSession("(10_92,$3E,2000)");
    // Capture starts after the setters, so the line count below covers LogSummary alone.
    LogCapture log(3);
    system.LogSummary();
    EXPECT_TRUE(log.Contains("Loaded diagnostic system: ECM"));
    EXPECT_TRUE(log.Contains("\t System Name: Engine"));
    EXPECT_TRUE(log.Contains("\t System Priority: 4"));
    EXPECT_TRUE(log.Contains("\t Parameter Tables: A,,B"));
    EXPECT_TRUE(log.Contains("\t Diagnostic Session: Init: 10_92 KeepAlive: $3E Interval: 2000"));
    // The exact count catches a line added or lost, so it must change along with the summary's
    // fields.
    EXPECT_EQ(19u, log.Lines().size());
    for (const LogLine& line : log.Lines()) EXPECT_EQ(std::string::npos, line.text.find("PASS"));
}

}  // namespace
