// Live-value bindings and the smoother: what a refresh fetches and when it reports a change,
// the test setters, the stored element, and the smoother on a clock the test sets.
#include "vector/core/vector_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vector_live_fixture.h"
#include "vector_test_fixture.h"

namespace {

using vectortest::PropertyDoc;
using vectortest::RecordingCallbacks;
using vectortest::TestClock;

// The printed document without its declaration and layout.
std::string ValueCompactXml(const std::string& text) {
    std::string out;
    // Drops the line breaks and the spaces that open a line, the indentation. Spaces after the
    // first other character of a line are kept, so a text such as "812 " would still show its
    // trailing space.
    bool lineStart = true;
    // The text must hold a declaration. Without "?>", find gives npos, and npos + 2 wraps to 1, so
    // the copy would start at the second character.
    for (char c : text.substr(text.find("?>") + 2)) {
        if (c == '\n') {
            lineStart = true;
        } else if (!(lineStart && c == ' ')) {
            lineStart = false;
            out += c;
        }
    }
    return out;
}

// Playback lags one interval behind. The sample of 100 comes at time 100 with an interval of 100,
// so at 150 half the way is done, 0 + (150 - 100) / 100 * 100 = 50, and at 200 the newer value is
// reached.
TEST(VectorSmoother, MovesFromTheOlderSampleToTheNewerDuringTheIntervalAfterIt) {
    TestClock clock;
    ZandelValueSmoother smoother;
    EXPECT_EQ(0.0, smoother.GetValue());
    smoother.AddSample(0.0);
    clock.Set(100);
    smoother.AddSample(100.0);
    EXPECT_EQ(100u, smoother.GetInterval());
    EXPECT_EQ(0.0, smoother.GetValue());  // the newer sample has just arrived
    clock.Set(150);
    EXPECT_DOUBLE_EQ(50.0, smoother.GetValue());
    EXPECT_EQ(2u, smoother.GetValues().Count());
    clock.Set(200);
    EXPECT_EQ(100.0, smoother.GetValue());
    // Reading the value also trims the queue. Once the interval has passed, the older sample and
    // its time are gone and the last value stays, however late the next read comes.
    ASSERT_EQ(1u, smoother.GetValues().Count());
    EXPECT_EQ(100.0, *smoother.GetValues().ItemPtr(0));
    EXPECT_EQ(1u, smoother.GetTimes().Count());
    clock.Set(5000);
    EXPECT_EQ(100.0, smoother.GetValue());
    smoother.Clear();
    EXPECT_EQ(0.0, smoother.GetValue());
}

TEST(VectorSmoother, LongGapsRaiseTheIntervalAFifthOfTheWayUpToTheMaximum) {
    TestClock clock;
    ZandelValueSmoother smoother;
    smoother.AddSample(0.0);
    // Each gap is 1000 and the estimate starts at 100, so it goes 100 + 900 / 5 = 280, then 280 +
    // 720 / 5 = 424, then 424 + 576 / 5 = 539, which the maximum cuts to 500.
    const uint64_t expected[] = {280, 424, 500, 500};
    for (int i = 0; i < 4; ++i) {
        clock.Set(1000 * (i + 1));
        smoother.AddSample(i + 1.0);
        EXPECT_EQ(expected[i], smoother.GetInterval()) << "sample " << i + 2;
    }
    // A lower maximum leaves the estimate where it is until the next gap.
    smoother.SetOptions(true, 200);
    EXPECT_EQ(500u, smoother.GetInterval());
    // The gap of 1010 would move the estimate from 500 to 602. The new maximum of 200 is applied
    // at this point, so the estimate drops below where it stood.
    clock.Set(5010);
    smoother.AddSample(9.0);
    EXPECT_EQ(200u, smoother.GetInterval());
    // Not adaptive: gaps leave it alone.
    smoother.SetOptions(false, 200);
    clock.Set(9000);
    smoother.AddSample(10.0);
    EXPECT_EQ(200u, smoother.GetInterval());
}

TEST(VectorSmoother, ARepeatedValueAddsNoSampleAndNoTime) {
    TestClock clock;
    ZandelValueSmoother smoother;
    smoother.AddSample(5.0);
    clock.Set(1000);
    smoother.AddSample(5.0);
    // The comparison has a tolerance: the next double above 5.0 counts as the same value.
    smoother.AddSample(std::nextafter(5.0, 6.0));
    EXPECT_EQ(1u, smoother.GetValues().Count());
    EXPECT_EQ(1u, smoother.GetTimes().Count());
    EXPECT_EQ(100u, smoother.GetInterval());
    // The clock still stands at 1000, but the repeats left no time behind, so the gap is counted
    // from the first sample: 100 + (1000 - 100) / 5 = 280. Had a repeat stored its time, the gap
    // here would be 0.
    smoother.AddSample(6.0);
    EXPECT_EQ(2u, smoother.GetValues().Count());
    EXPECT_EQ(280u, smoother.GetInterval());
}

TEST(VectorBinding, ANumberChangesOnlyByMoreThanTwoUnitsInTheLastPlace) {
    RecordingCallbacks host;
    ZandelObdiiValue value;
    host.number = 1.0;
    EXPECT_TRUE(value.Refresh());
    host.number = 1.0000000000000002;  // one ULP above
    EXPECT_FALSE(value.Refresh());
    EXPECT_FALSE(value.Refresh());
    host.number = 1.5;
    EXPECT_TRUE(value.Refresh());
    EXPECT_EQ(1.5, value.GetNumber());
    EXPECT_STREQ("", value.GetText().c_str());  // the default text goes with the first number
    // All four refreshes asked the host, also the two that reported no change: the comparison
    // comes after the fetch and does not save a call.
    ASSERT_EQ(4u, host.calls.size());
    EXPECT_EQ("SAE.RPM", host.calls[0].pid);
    // Type 4 and unit system 1 are the defaults of a new value, as is the pid above.
    EXPECT_EQ(4, host.calls[0].valueType);
    EXPECT_EQ(1, host.calls[0].unitSystem);
    EXPECT_FALSE(host.calls[0].text);
}

TEST(VectorBinding, TextTypesUseTheTextCallbackAndChangeOnAnyDifference) {
    RecordingCallbacks host;
    ZandelObdiiValue value;
    value.SetValueType(3);
    // Gives the number something to lose: the first text fetched sets it back to 0.
    value.SetNumber(7.0);
    host.text = "812";
    EXPECT_TRUE(value.Refresh());
    EXPECT_FALSE(value.Refresh());
    EXPECT_STREQ("812", value.GetText().c_str());
    EXPECT_EQ(0.0, value.GetNumber());
    // Texts are compared without trimming, so one trailing space is a change.
    host.text = "812 ";
    EXPECT_TRUE(value.Refresh());
    ASSERT_EQ(3u, host.calls.size());
    EXPECT_TRUE(host.calls[0].text);
    EXPECT_EQ(3, host.calls[0].valueType);

    // Which callback each type uses; an unknown type is fetched as a number.
    const struct {
        int32_t type;
        bool text, isText, isNumber;
    } types[] = {{1, true, true, false},   {2, true, true, false},  {3, true, true, false},
                 {4, false, false, true},  {5, false, false, true}, {7, false, false, true},
                 {0, false, false, false}, {8, false, false, false}};
    // Each pass clears the record and refreshes once, so exactly one callback runs per refresh.
    // Types 0 and 8 are neither text nor number by the two queries, yet they go to the number
    // callback with their type unchanged.
    for (const auto& t : types) {
        host.calls.clear();
        value.SetValueType(t.type);
        value.Refresh();
        ASSERT_EQ(1u, host.calls.size());
        EXPECT_EQ(t.text, host.calls[0].text) << t.type;
        EXPECT_EQ(t.type, host.calls[0].valueType);
        EXPECT_EQ(t.isText, value.IsTextType()) << t.type;
        EXPECT_EQ(t.isNumber, value.IsNumberType()) << t.type;
    }
}

// The setters return whether the value changed. The wrong kind gives false and leaves both parts
// alone, and setting the same value again gives false as well.
TEST(VectorBinding, TestSettersTakeOnlyTheirOwnKind) {
    ZandelObdiiValue text;
    text.SetValueType(1);
    EXPECT_TRUE(text.SetTestText("Engine"));
    EXPECT_FALSE(text.SetTestNumber(42.0));
    EXPECT_STREQ("Engine", text.GetText().c_str());
    EXPECT_EQ(0.0, text.GetNumber());
    EXPECT_FALSE(text.SetTestText("Engine"));

    ZandelObdiiValue number;
    EXPECT_FALSE(number.SetTestText("x"));
    // The refused text leaves the default text of a new value in place, which equals the default
    // pid.
    EXPECT_STREQ("SAE.RPM", number.GetText().c_str());
    EXPECT_TRUE(number.SetTestNumber(42.0));
    EXPECT_FALSE(number.SetTestNumber(42.0));
    EXPECT_EQ(42.0, number.GetNumber());
}

TEST(VectorBinding, SwitchingFromTextToNumberKeepsTheTextUntilTheNextRefresh) {
    RecordingCallbacks host;
    ZandelObdiiValue value;
    value.SetValueType(2);
    host.text = "rpm";
    value.Refresh();
    // Changing the type converts and clears nothing. The old text stands until the fetch for the
    // new type replaces it.
    value.SetValueType(4);
    EXPECT_STREQ("rpm", value.GetText().c_str());
    host.number = 900.0;
    EXPECT_TRUE(value.Refresh());
    EXPECT_STREQ("", value.GetText().c_str());
    EXPECT_EQ(900.0, value.GetNumber());
}

TEST(VectorBinding, WithoutCallbacksTextsAreEmptyAndNumbersZero) {
    ZandelObdiiValue value;
    // Starts away from 0, so that the fallback to 0 counts as a change in the refresh below.
    value.SetTestNumber(3.0);
    EXPECT_TRUE(value.Refresh());
    EXPECT_EQ(0.0, value.GetNumber());
    value.SetValueType(1);
    EXPECT_FALSE(value.Refresh());  // "" after the number emptied the text
    EXPECT_STREQ("", value.GetText().c_str());
}

TEST(VectorBinding, SmoothedNumbersTrailTheFetchedOnes) {
    TestClock clock;
    RecordingCallbacks host;
    ZandelObdiiValue value;
    value.SetSmoothing(true, true, 500);
    // Also puts the first sample, 0, into the smoother, from which the later values start.
    EXPECT_FALSE(value.Refresh());  // 0 fetched, 0 shown
    clock.Set(100);
    host.number = 100.0;
    EXPECT_FALSE(value.Refresh());  // still at 0 as the new sample arrives
    // The host still gives 100, so no sample is added. The shown number changes because the clock
    // moved, 50 of 100 along, and Refresh reports the shown number, not the fetched one.
    clock.Set(150);
    EXPECT_TRUE(value.Refresh());
    EXPECT_DOUBLE_EQ(50.0, value.GetNumber());
    clock.Set(250);
    EXPECT_TRUE(value.Refresh());
    EXPECT_EQ(100.0, value.GetNumber());
    // A copy takes the queue and the estimate.
    value.SetSmoothing(true, false, 50);
    ZandelObdiiValue copy = value;
    EXPECT_TRUE(copy.GetSmoothing());
    EXPECT_FALSE(copy.GetSmoother().GetAdaptive());
    EXPECT_EQ(50u, copy.GetSmoother().GetMaxInterval());
    EXPECT_EQ(100u, copy.GetSmoother().GetInterval());
    EXPECT_EQ(1u, copy.GetSmoother().GetValues().Count());
}

TEST(VectorBinding, TheElementHoldsPidTypeAndUnitSystemAndMissingPartsReadAsZero) {
    PropertyDoc doc;
    ZandelObdiiValue value;
    value.SetPid("SAE.VSS");
    value.SetValueType(6);
    value.SetUnitSystem(2);
    value.SaveXml(doc.Root(), "needle_obdii_value");
    EXPECT_EQ("<properties><needle_obdii_value><pid>SAE.VSS</pid><value_type>6</value_type>"
              "<unit_system>2</unit_system></needle_obdii_value></properties>",
              ValueCompactXml(doc.Text()));
    XmlElementHandle root = doc.Reparse();
    ZandelObdiiValue read;
    // Set before the load, to show that LoadXml replaces the binding and leaves the current number
    // as it is.
    read.SetTestNumber(5.0);
    read.LoadXml(doc.Node(), root, "needle_obdii_value");
    EXPECT_STREQ("SAE.VSS", read.GetPid().c_str());
    EXPECT_EQ(6, read.GetValueType());
    EXPECT_EQ(2, read.GetUnitSystem());
    EXPECT_EQ(5.0, read.GetNumber());  // values wait for the next refresh

    // A missing element does not keep the defaults: the pid "SAE.RPM" and the type 4 of a new
    // value become "" and 0.
    ZandelObdiiValue missing;
    missing.LoadXml(doc.Node(), root, "other");
    EXPECT_STREQ("", missing.GetPid().c_str());
    EXPECT_EQ(0, missing.GetValueType());

    // Without "unit_system" the host is asked with 0.
    root =
        doc.Parse("<properties><v><pid>SAE.MAP</pid><value_type>4</value_type></v></properties>");
    // A new value has unit system 1. The load puts 0 in its place, and that 0 is what reaches the
    // host.
    ZandelObdiiValue partial;
    partial.LoadXml(doc.Node(), root, "v");
    RecordingCallbacks host;
    partial.Refresh();
    ASSERT_EQ(1u, host.calls.size());
    EXPECT_EQ("SAE.MAP", host.calls[0].pid);
    EXPECT_EQ(0, host.calls[0].unitSystem);
}

}  // namespace
