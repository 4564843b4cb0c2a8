/*
 * Checks LogPidInfoList, an ordered list of PID descriptions looked up by unique id. Entries
 * arrive in three ways: one by one through Set, from the values of a frame, or from XML, which
 * replaces what the list held. The tests look at the order as well as the content, since callers
 * reach entries by index too.
 */
#include "storage/log_pid_info.h"

#include <gtest/gtest.h>

#include <memory>

#include "storage/log_frame.h"

namespace {

// The data id is derived from the id, as in D.SAE.VSS, so descriptions mixed up between entries
// would differ in it. The units are the same for each.
LogPidInfo Info(const char* id, const char* name, uint32_t englishPrecision,
                uint32_t metricPrecision) {
    LogPidInfo info;
    info.unique_id = id;
    info.data_id = BaseString::Formatted("D.%s", id);
    info.name = name;
    info.english_units = "mph";
    info.metric_units = "km/h";
    info.english_precision = englishPrecision;
    info.metric_precision = metricPrecision;
    return info;
}

TEST(LogPidInfoListTest, SetAddsOrOverwritesByExactId) {
    LogPidInfoList list;
    list.Set("SAE.VSS", Info("SAE.VSS", "Speed", 1, 2));
    list.Set("SAE.RPM", Info("SAE.RPM", "Revs", 0, 0));
    // Overwriting keeps the entry's place, so SAE.VSS stays at index 0 although it was set last.
    list.Set("SAE.VSS", Info("SAE.VSS", "Vehicle speed", 3, 4));
    // Case counts here, so this is a third entry, unlike the lookup of values in a LogFrame, which
    // ignores case.
    list.Set("sae.vss", Info("sae.vss", "lower", 6, 6));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.IndexOf("SAE.VSS"), 0);
    EXPECT_EQ(list.IndexOf("SAE.RPM"), 1);
    EXPECT_EQ(list.IndexOf("sae.vss"), 2);
    EXPECT_EQ(list.IndexOf("Sae.Vss"), -1);
    EXPECT_EQ(list.IndexOf(nullptr), -1);
    LogPidInfo out;
    ASSERT_TRUE(list.Get("SAE.VSS", out));
    EXPECT_STREQ(out.name.c_str(), "Vehicle speed");
    EXPECT_EQ(out.english_precision, 3u);
    EXPECT_EQ(out.metric_precision, 4u);
    EXPECT_FALSE(list.Get("SAE.MAF", out));
    EXPECT_EQ(list.GetAt(3), nullptr);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_FALSE(list.Contains("SAE.VSS"));
}

TEST(LogPidInfoListTest, AddMissingFromFrameDescribesNewIdsOnly) {
    LogPidInfoList list;
    list.Set("SAE.RPM", Info("SAE.RPM", "Revs", 0, 0));
    LogFrame frame;
    for (const char* id : {"SAE.RPM", "SAE.VSS", "AUX.LM1"}) {
        ObdiiPidValue v;
        v.UniqueId = id;
        v.DataId = BaseString::Formatted("data-%s", id);
        frame.AddValue(&v, false);
    }
    // An id already listed keeps its description. A new one takes its unique and data id from the
    // frame's value, with empty name and units and both precisions at 6.
    list.AddMissingFromFrame(frame);
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_STREQ(list.GetAt(0)->name.c_str(), "Revs");
    const LogPidInfo* added = list.GetAt(1);
    EXPECT_STREQ(added->unique_id.c_str(), "SAE.VSS");
    EXPECT_STREQ(added->data_id.c_str(), "data-SAE.VSS");
    EXPECT_STREQ(added->name.c_str(), "");
    EXPECT_STREQ(added->english_units.c_str(), "");
    EXPECT_EQ(added->english_precision, 6u);
    EXPECT_EQ(added->metric_precision, 6u);
    EXPECT_EQ(list.IndexOf("AUX.LM1"), 2);
}

TEST(LogPidInfoListTest, XmlRoundTripKeepsOrderAndFields) {
    LogPidInfoList list;
    // The markup characters must be escaped on writing and restored on reading, and the name also
    // holds a non-ASCII letter.
    list.Set("SAE.VSS", Info("SAE.VSS", "Vehicle speed <&> \xC3\xBC", 1, 2));
    // An empty name and the two limits of the precision range, 0 and 6.
    list.Set("SAE.RPM", Info("SAE.RPM", "", 0, 6));
    BaseString xml = list.ToXml();
    EXPECT_GE(xml.FindText("<log_file_pid_info major_version=\"1\" minor_version=\"0\">"), 0)
        << xml.c_str();
    // Child elements in their fixed order.
    int32_t last = -1;
    // Each element must start after the one before it. A missing one gives a negative position and
    // fails as well, because the comparison begins at -1.
    for (const char* element : {"<unique_id>", "<data_id>", "<name>", "<english_units>",
                                "<metric_units>", "<english_precision>", "<metric_precision>"}) {
        int32_t at = xml.FindText(element);
        EXPECT_GT(at, last) << element;
        last = at;
    }
    LogPidInfoList back;
    // An entry from before the call, to show that FromXml replaces the list instead of adding to
    // it.
    back.Set("OLD", Info("OLD", "dropped", 1, 1));
    back.FromXml(xml);
    ASSERT_EQ(back.GetCount(), 2u);
    EXPECT_FALSE(back.Contains("OLD"));
    for (uint32_t i = 0; i < 2; ++i) {
        const LogPidInfo* a = list.GetAt(i);
        const LogPidInfo* b = back.GetAt(i);
        EXPECT_STREQ(a->unique_id.c_str(), b->unique_id.c_str());
        EXPECT_STREQ(a->data_id.c_str(), b->data_id.c_str());
        EXPECT_STREQ(a->name.c_str(), b->name.c_str());
        EXPECT_STREQ(a->english_units.c_str(), b->english_units.c_str());
        EXPECT_STREQ(a->metric_units.c_str(), b->metric_units.c_str());
        EXPECT_EQ(a->english_precision, b->english_precision);
        EXPECT_EQ(a->metric_precision, b->metric_precision);
    }
}

TEST(LogPidInfoListTest, EmptyListWritesTheRootOnly) {
    LogPidInfoList list;
    BaseString xml = list.ToXml();
    EXPECT_GE(xml.FindText("log_file_pid_info"), 0);
    // A closing root tag would contain this text too, so the check asks for a root written as one
    // self-closing element as well as for no entries.
    EXPECT_LT(xml.FindText("pid_info>"), 0);
    LogPidInfoList back;
    back.FromXml(xml);
    EXPECT_EQ(back.GetCount(), 0u);
}

struct PrecisionCase {
    const char* element;  // inside <english_precision>, or null for none
    uint32_t expected;
};

TEST(LogPidInfoListTest, PrecisionsAboveSixOrMissingBecomeSix) {
    // Covers both sides of the limit: 6 stays 6 and 7 becomes 6. The largest 32-bit number must be
    // cut down as well, and null leaves the element out.
    const PrecisionCase cases[] = {{"0", 0}, {"3", 3},          {"6", 6},    {"7", 6},
                                   {"9", 6}, {"4294967295", 6}, {nullptr, 6}};
    for (const PrecisionCase& c : cases) {
        BaseString xml = "<log_file_pid_info major_version=\"1\" minor_version=\"0\"><pid_info>"
                         "<unique_id>SAE.RPM</unique_id>";
        if (c.element) {
            xml += BaseString::Formatted("<english_precision>%s</english_precision>", c.element);
        }
        xml += "<metric_precision>2</metric_precision></pid_info></log_file_pid_info>";
        LogPidInfoList list;
        list.FromXml(xml);
        ASSERT_EQ(list.GetCount(), 1u) << xml.c_str();
        EXPECT_EQ(list.GetAt(0)->english_precision, c.expected) << xml.c_str();
        // The metric precision stays 2 in each case, so limiting one field does not touch the
        // other.
        EXPECT_EQ(list.GetAt(0)->metric_precision, 2u);
        EXPECT_STREQ(list.GetAt(0)->name.c_str(), "");  // absent texts are empty
    }
}

TEST(LogPidInfoListTest, FromXmlTakesEveryChildElementAndIgnoresText) {
    LogPidInfoList list;
    // Neither the root's name nor the child's decides what is read: the element called other
    // counts as an entry. The second A overwrites the first in place, which leaves two entries
    // with A still at index 0.
    list.FromXml("<root>stray text<pid_info><unique_id>A</unique_id></pid_info>"
                 "<other><unique_id>B</unique_id><name>Bee</name></other>"
                 "<pid_info><unique_id>A</unique_id><name>again</name></pid_info></root>");
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_STREQ(list.GetAt(0)->unique_id.c_str(), "A");
    EXPECT_STREQ(list.GetAt(0)->name.c_str(), "again");  // a repeated id overwrites
    EXPECT_STREQ(list.GetAt(1)->name.c_str(), "Bee");
}

TEST(LogPidInfoListTest, TextThatIsNotXmlLeavesTheListEmpty) {
    for (const char* text : {"", "not xml at all", "<open><unclosed>", "\x01\x02"}) {
        LogPidInfoList list;
        // Without an entry beforehand, an empty list would not show that FromXml clears it even
        // when the text cannot be parsed.
        list.Set("X", LogPidInfo());
        list.FromXml(text);
        EXPECT_EQ(list.GetCount(), 0u) << text;
    }
}

TEST(LogPidInfoListTest, CopyAndSwap) {
    LogPidInfoList a;
    a.Set("A1", Info("A1", "a", 1, 1));
    a.Set("A2", Info("A2", "a", 1, 1));
    LogPidInfoList b;
    b.Set("B1", Info("B1", "b", 2, 2));
    // Swapping exchanges the whole contents, so lists of different length trade their counts too.
    a.Swap(b);
    ASSERT_EQ(a.GetCount(), 1u);
    EXPECT_EQ(a.IndexOf("B1"), 0);
    ASSERT_EQ(b.GetCount(), 2u);
    EXPECT_EQ(b.IndexOf("A2"), 1);
    LogPidInfoList c;
    c.CopyFrom(b);
    // The source is emptied after the copy, so c passes only if it holds its own entries.
    b.Clear();
    EXPECT_EQ(c.IndexOf("A2"), 1);
    EXPECT_STREQ(c.GetAt(0)->name.c_str(), "a");
}

}  // namespace
