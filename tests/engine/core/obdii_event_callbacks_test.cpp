/*
 * Checks how ObdiiEventCallbacks forwards calls to functions installed in its numbered slots. Each
 * stub below writes its own slot number and its input arguments into the shared gSeen and returns
 * a fixed answer; the main test calls an invoker, then compares gSeen and the answer. gSeen is not
 * reset between calls, so the checks must directly follow the call they belong to. The other tests
 * cover empty slots, slot numbers out of range and emptying a slot again.
 */
#include "engine/core/obdii_event_callbacks.h"

#include <gtest/gtest.h>

#include "base/arrays.h"
#include "base/base_string.h"

namespace {

// What the last called function saw.
struct Seen {
    // -1 is no slot's number, so the initial value cannot pass for a recorded call.
    int slot = -1;
    const void* p1 = nullptr;
    const void* p2 = nullptr;
    const void* p3 = nullptr;
    double number = 0.0;
    uint32_t u1 = 0, u2 = 0;
    int32_t i1 = 0, i2 = 0;
} gSeen;

int32_t ChooseDevice(const BaseString* message, const BaseString* caption,
                     const StringArray* choices) {
    gSeen.slot = 0;
    gSeen.p1 = message;
    gSeen.p2 = caption;
    gSeen.p3 = choices;
    // An empty slot answers -1, so 2 can only have come from this function.
    return 2;
}
int32_t NotifyLogging(uint32_t flags, void* record) {
    gSeen.slot = 1;
    gSeen.u1 = flags;
    gSeen.p1 = record;
    // 17 differs from the empty slot's 0, so the test can tell that the invoker passes the return
    // value through and does not reduce it to a success flag.
    return 17;
}
int32_t NotifyTerminalData(uint32_t length, const uint8_t* bytes) {
    gSeen.slot = 2;
    gSeen.u1 = length;
    gSeen.p1 = bytes;
    return 0;
}
int32_t ReportValidationProgress(const BaseString* id, double percent, void* user) {
    gSeen.slot = 3;
    gSeen.p1 = id;
    gSeen.number = percent;
    gSeen.p2 = user;
    return 0;
}
int32_t RequestScriptData(int32_t kind, const BaseString* id, int32_t frame, uint32_t* outKind,
                          int32_t* outInteger, double* outNumber, BaseString* outText) {
    gSeen.slot = 4;
    gSeen.i1 = kind;
    gSeen.p1 = id;
    gSeen.i2 = frame;
    *outKind = ObdiiEventCallbacks::kScriptDataText;
    *outInteger = 12;
    *outNumber = 1.5;
    // Every out gets a value the test did not start with, so a pointer passed in the wrong place
    // or not at all shows up in the caller's variables.
    outText->AssignText("answer");
    return 1;
}
int32_t SetPluginSetting(const BaseString* plugin, const BaseString* setting,
                         const BaseString* text, double number, int32_t isText) {
    gSeen.slot = 5;
    gSeen.p1 = plugin;
    gSeen.p2 = setting;
    gSeen.p3 = text;
    gSeen.number = number;
    gSeen.i1 = isText;
    return 1;
}
int32_t GetPluginSetting(const BaseString* plugin, const BaseString* setting, BaseString* text,
                         double* number, int32_t isText) {
    gSeen.slot = 6;
    gSeen.p1 = plugin;
    gSeen.p2 = setting;
    gSeen.i1 = isText;
    // Both outs are written whatever isText says, so the test can read text and number after a
    // single call.
    text->AssignText("stored");
    *number = 42.0;
    return 1;
}
int32_t NotifyConnectionState(uint32_t mask, uint32_t state) {
    gSeen.slot = 7;
    gSeen.u1 = mask;
    gSeen.u2 = state;
    return 0;
}
int32_t ReportProgress(double percent, void* user) {
    gSeen.slot = 8;
    gSeen.number = percent;
    gSeen.p1 = user;
    return 0;
}

TEST(ObdiiEventCallbacks, EmptySlotsGiveTheNeutralAnswers) {
    ObdiiEventCallbacks callbacks;
    BaseString text;
    StringArray list;
    // The 99s are sentinels: an invoker that wrote its outs although no function is installed
    // would change them.
    uint32_t kind = 99;
    int32_t integer = 99;
    double number = 99.0;
    for (uint32_t slot = 0; slot < ObdiiEventCallbacks::kSlotCount; ++slot)
        EXPECT_EQ(nullptr, callbacks.GetCallback(slot)) << slot;
    EXPECT_EQ(-1, callbacks.ChooseDevice(&text, &text, &list));  // no device
    EXPECT_EQ(0, callbacks.NotifyLogging(ObdiiEventCallbacks::kLoggingFrameStart, nullptr));
    EXPECT_EQ(0, callbacks.NotifyTerminalData(3, reinterpret_cast<const uint8_t*>("abc")));
    // The neutral answer differs between slots: 1 here means carry on, while 0 for the script data
    // and plugin settings means that nothing was supplied.
    EXPECT_EQ(1, callbacks.ReportValidationProgress(&text, 50.0, nullptr));  // go on
    EXPECT_EQ(0, callbacks.RequestScriptData(1, &text, -1, &kind, &integer, &number, &text));
    EXPECT_EQ(99u, kind);  // outs untouched
    EXPECT_EQ(0, callbacks.SetPluginSetting(&text, &text, &text, 1.0, 1));
    EXPECT_EQ(0, callbacks.GetPluginSetting(&text, &text, &text, &number, 0));  // no such setting
    EXPECT_EQ(1, callbacks.NotifyConnectionState(7, 5));  // reconnect without asking
    EXPECT_EQ(1, callbacks.ReportProgress(-1.0, nullptr));
}

TEST(ObdiiEventCallbacks, EachInvokerCallsItsSlotWithItsArgumentsAndPassesTheAnswerBack) {
    ObdiiEventCallbacks callbacks;
    // Slot n gets the stub that records n, which the gSeen.slot checks below rely on.
    ASSERT_EQ(0u, SetObdiiCallback(callbacks, 0, &ChooseDevice));
    ASSERT_EQ(0u, SetObdiiCallback(callbacks, 1, &NotifyLogging));
    ASSERT_EQ(0u, SetObdiiCallback(callbacks, 2, &NotifyTerminalData));
    ASSERT_EQ(0u, SetObdiiCallback(callbacks, 3, &ReportValidationProgress));
    ASSERT_EQ(0u, SetObdiiCallback(callbacks, 4, &RequestScriptData));
    ASSERT_EQ(0u, SetObdiiCallback(callbacks, 5, &SetPluginSetting));
    ASSERT_EQ(0u, SetObdiiCallback(callbacks, 6, &GetPluginSetting));
    ASSERT_EQ(0u, SetObdiiCallback(callbacks, 7, &NotifyConnectionState));
    ASSERT_EQ(0u, SetObdiiCallback(callbacks, 8, &ReportProgress));

    BaseString a("a"), b("b"), c("c");
    StringArray list;
    int marker = 0;

    EXPECT_EQ(2, callbacks.ChooseDevice(&a, &b, &list));
    EXPECT_EQ(0, gSeen.slot);
    EXPECT_EQ(&a, gSeen.p1);
    EXPECT_EQ(&b, gSeen.p2);
    EXPECT_EQ(&list, gSeen.p3);

    EXPECT_EQ(17, callbacks.NotifyLogging(ObdiiEventCallbacks::kLoggingPidValue, &marker));
    EXPECT_EQ(1, gSeen.slot);
    EXPECT_EQ(4u, gSeen.u1);
    EXPECT_EQ(&marker, gSeen.p1);

    const uint8_t bytes[300] = {};
    EXPECT_EQ(0, callbacks.NotifyTerminalData(260, bytes));  // header and full data: > 255
    EXPECT_EQ(2, gSeen.slot);
    // A length narrowed to a byte would arrive as 260 - 256 = 4.
    EXPECT_EQ(260u, gSeen.u1);
    EXPECT_EQ(bytes, gSeen.p1);

    EXPECT_EQ(0, callbacks.ReportValidationProgress(&a, 37.5, &marker));  // cancel
    EXPECT_EQ(3, gSeen.slot);
    EXPECT_EQ(&a, gSeen.p1);
    EXPECT_EQ(37.5, gSeen.number);
    EXPECT_EQ(&marker, gSeen.p2);

    uint32_t kind = 0;
    int32_t integer = 0;
    double number = 0.0;
    BaseString out;
    // The incoming kind and the outgoing one are separate arguments: the stub records the first,
    // 3, in i1 and stores kScriptDataText, also 3, in the second.
    EXPECT_EQ(1, callbacks.RequestScriptData(3, &a, -1, &kind, &integer, &number, &out));
    EXPECT_EQ(4, gSeen.slot);
    EXPECT_EQ(3, gSeen.i1);
    EXPECT_EQ(-1, gSeen.i2);
    EXPECT_EQ(3u, kind);
    EXPECT_EQ(12, integer);
    EXPECT_EQ(1.5, number);
    EXPECT_STREQ("answer", out.c_str());

    EXPECT_EQ(1, callbacks.SetPluginSetting(&a, &b, &c, 2.25, 0));
    EXPECT_EQ(5, gSeen.slot);
    EXPECT_EQ(&c, gSeen.p3);
    EXPECT_EQ(2.25, gSeen.number);
    EXPECT_EQ(0, gSeen.i1);

    EXPECT_EQ(1, callbacks.GetPluginSetting(&a, &b, &out, &number, 1));
    EXPECT_EQ(6, gSeen.slot);
    EXPECT_STREQ("stored", out.c_str());
    EXPECT_EQ(42.0, number);

    // An empty slot would answer 1 here, so 0 shows that the function was reached.
    EXPECT_EQ(0, callbacks.NotifyConnectionState(7, 5));
    EXPECT_EQ(7, gSeen.slot);
    EXPECT_EQ(7u, gSeen.u1);
    EXPECT_EQ(5u, gSeen.u2);

    EXPECT_EQ(0, callbacks.ReportProgress(-1.0, &marker));
    EXPECT_EQ(8, gSeen.slot);
    EXPECT_EQ(-1.0, gSeen.number);
}

TEST(ObdiiEventCallbacks, SetCallbackRefusesASlotAboveEight) {
    ObdiiEventCallbacks callbacks;
    EXPECT_EQ(kObdiiIndexOutOfRange, SetObdiiCallback(callbacks, 9, &NotifyConnectionState));
    // The largest uint32_t would turn into slot -1 if the range test were done on a signed number.
    EXPECT_EQ(kObdiiIndexOutOfRange, SetObdiiCallback(callbacks, 0xFFFFFFFFu, &ReportProgress));
    EXPECT_EQ(nullptr, callbacks.GetCallback(9));
    for (uint32_t slot = 0; slot < ObdiiEventCallbacks::kSlotCount; ++slot)
        EXPECT_EQ(nullptr, callbacks.GetCallback(slot)) << slot;
}

TEST(ObdiiEventCallbacks, ANullFunctionEmptiesTheSlot) {
    ObdiiEventCallbacks callbacks;
    SetObdiiCallback(callbacks, 7, &NotifyConnectionState);
    // The stub answers 0 and the empty slot 1, so the two calls tell whether slot 7 is still
    // filled.
    EXPECT_EQ(0, callbacks.NotifyConnectionState(3, 0));
    EXPECT_EQ(0u, callbacks.SetCallback(7, nullptr));
    EXPECT_EQ(1, callbacks.NotifyConnectionState(3, 0));
}

}  // namespace
