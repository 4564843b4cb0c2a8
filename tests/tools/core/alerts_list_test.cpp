// The alerts_list element: through a real configuration file saved and opened again (every
// field, the sound bytes byte for byte, the order of alerts and conditions), the reading
// rules for unknown and missing elements, and the sound blob decoded within its bounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/global_accessors.h"
#include "app/core/obdii_worker.h"
#include "base/xml/xml_helper_api.h"
#include "settings/config/configuration_file.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/session/core/session_core_fixture.h"
#include "tests/settings/config/settings_config_fixture.h"
#include "tests/storage/storage_fixture.h"
#include "tests/tools/core/alert_sound_fixture.h"
#include "tools/core/alerts_list.h"

namespace {

using sessiontest::XmlDoc;
using Strings = std::vector<std::string>;

// Every field of the record that the file keeps, as one line.
std::string ListAlertLine(const AlertRecord& r) {
    // The three flags stand together as digits: "A|110||0" is alert A with sound and loop but no
    // bookmark, no file name and 0 sound bytes. The bytes themselves are compared separately
    // through ListBytes.
    return r.name.utf8_string() + "|" + std::to_string(r.playSound) + std::to_string(r.loopSound) +
           std::to_string(r.addBookmark) + "|" + r.soundFileName.utf8_string() + "|" +
           std::to_string(r.GetSoundBytes().Size());
}
std::string ListConditionLine(const AlertRecord& r) {
    return r.pid.utf8_string() + "|" + std::to_string(r.metric) + "|" +
           std::to_string(r.conditionOperator) + "|" + r.value.utf8_string();
}
Strings ListSummary(const std::vector<AlertListEntry>& entries) {
    Strings lines;
    for (const AlertListEntry& entry : entries) {
        lines.push_back(ListAlertLine(*entry.alert));
        for (const auto& condition : entry.conditions) {
            // The indent tells a condition from an alert, so one comparison of the lines covers
            // the nesting and the order too.
            lines.push_back("  " + ListConditionLine(*condition));
        }
    }
    return lines;
}
std::vector<uint8_t> ListBytes(const AlertRecord& r) {
    const DataBuffer& b = r.GetSoundBytes();
    return std::vector<uint8_t>(b.Data(), b.Data() + b.Size());
}

// The configuration's main frame, whose alerts are read and written by the alerts_list
// functions as the alerts tab does.
class AlertsConfigurationFrame : public configtest::FakeFrame {
public:
    // Replaces the entries rather than adding to them.
    void ReadAlerts(XmlElementHandle alertsData) override { entries = ReadAlertsList(alertsData); }
    XmlElementHandle WriteAlerts() override {
        XmlElementHandle list = CreateAlertsListElement();
        for (const AlertListEntry& entry : entries) {
            // The writer takes plain pointers; the entries go on owning their conditions.
            std::vector<const AlertRecord*> conditions;
            for (const auto& condition : entry.conditions) conditions.push_back(condition.get());
            WriteAlertElement(list, *entry.alert, conditions);
        }
        return list;
    }
    void DeleteAllAlerts() override { entries.clear(); }
    std::vector<AlertListEntry> entries;
};

// The entry starts without conditions and without sound bytes. The file name is just text here,
// and no file is opened for it.
AlertListEntry ListMakeAlert(const char* name, bool play, bool loop, bool bookmark,
                             const char* file) {
    AlertListEntry entry;
    entry.alert = std::make_unique<AlertRecord>();
    entry.alert->name = wxString::FromUTF8(name);
    entry.alert->playSound = play;
    entry.alert->loopSound = loop;
    entry.alert->addBookmark = bookmark;
    entry.alert->soundFileName = file;
    return entry;
}

// The condition is appended, so the order of the calls is the order in the file.
void ListAddCondition(AlertListEntry& entry, const char* pid, bool metric, uint32_t op,
                      const char* value) {
    entry.conditions.push_back(std::make_unique<AlertRecord>());
    AlertRecord& c = *entry.conditions.back();
    c.pid = pid;
    c.metric = metric;
    c.conditionOperator = op;
    c.value = wxString::FromUTF8(value);
}

class AlertsListFileTest : public ::testing::Test {
protected:
    // The toolkit is started before the objects that may need it, and the main frame is set before
    // the configuration file is made. The file gets the addresses of frame_ and prompts_, which
    // must therefore outlive it.
    void SetUp() override {
        apptest::StartToolkit();
        SetMainFrame(&events_);
        file_ = std::make_unique<ConfigurationFile>(&frame_, &prompts_);
    }
    void TearDown() override {
        // The configuration file goes first, while the main frame is still set. The global pointer
        // is then cleared, because events_ dies with this fixture, and the commands still queued
        // are taken and dropped so that they do not reach the next test.
        file_.reset();
        SetMainFrame(nullptr);
        apptest::TakeQueuedCommands();
    }

    apptest::EventRecorder events_;
    AlertsConfigurationFrame frame_;
    configtest::ScriptedPrompts prompts_;
    std::unique_ptr<ConfigurationFile> file_;
    storagetest::TempFolder folder_;
};

TEST_F(AlertsListFileTest, AlertsComeBackFromASavedConfigurationByteForByte) {
    // About 2 KB of sound: 1,000 frames of 16-bit mono.
    const std::vector<uint8_t> wave = alerttest::MakeWave(22050, 1, 16, 1000, 7);
    // The image has 44 + 2000 = 2044 bytes. Its samples run through all 256 byte values several
    // times, so a byte that the blob's text form cannot carry would show.
    ASSERT_GT(wave.size(), 2000u);
    // The ü checks that a name outside ASCII survives the file.
    AlertListEntry first = ListMakeAlert("Over Rev ü", true, false, true, "/sounds/horn.wav");
    first.alert->SetSoundBytes(wave.data(), static_cast<uint32_t>(wave.size()));
    ASSERT_NE(nullptr, first.alert->GetSound());
    ListAddCondition(first, "SAE.RPM", true, kAlertGreater, "2500");
    // The value "80 mph" must come back as the whole text, not cut down to its leading number.
    ListAddCondition(first, "SAE.VSS", false, kAlertLessOrEqual, "80 mph");
    AlertListEntry second = ListMakeAlert("Hot", false, true, false, "");
    // The second alert has the opposite flags, no sound and a single condition, so mixed-up alerts
    // or flags would change the summary.
    ListAddCondition(second, "SAE.ECT", true, kAlertGreaterOrEqual, "110");
    frame_.entries.push_back(std::move(first));
    frame_.entries.push_back(std::move(second));
    // Taken before New, which empties the entries.
    const Strings summary = ListSummary(frame_.entries);

    const std::string path = folder_.Path("alerts.cfg");
    ASSERT_TRUE(file_->Save(path));
    // Without this step the entries found after Open could be the ones still in memory.
    ASSERT_TRUE(file_->New());
    ASSERT_TRUE(frame_.entries.empty()) << "a new configuration deletes the alerts";
    ASSERT_TRUE(file_->Open(path));

    ASSERT_EQ(2u, frame_.entries.size());
    EXPECT_EQ(summary, ListSummary(frame_.entries));
    EXPECT_EQ(wave, ListBytes(*frame_.entries[0].alert));
    // The test creates no file at the stored sound path, so the clip can come from the saved bytes
    // alone.
    ASSERT_NE(nullptr, frame_.entries[0].alert->GetSound()) << "playable without the file";
    EXPECT_EQ(1000u, frame_.entries[0].alert->GetSound()->FrameCount());
    EXPECT_EQ(0u, frame_.entries[1].alert->GetSoundBytes().Size());
}

TEST(AlertsListTest, EveryChildOfTheListIsAnAlertAndOnlyConditionsCountBelowIt) {
    // The element named warning is read as alert B, since the list does not look at the names of
    // its children, while criterion below an alert is skipped. "Yes" with a capital letter is not
    // "yes", so the bookmark flag of A stays 0. The second condition has no operator and gets 0.
    XmlDoc doc("<alerts_data><alerts_list>"
               "<alert><alert_name>A</alert_name><play_sound>yes</play_sound>"
               "<loop_sound>yes</loop_sound><add_bookmark>Yes</add_bookmark>"
               "<condition><pid>SAE.RPM</pid><metric>yes</metric>"
               "<condition_operator>3</condition_operator><condition_value>9</condition_value>"
               "</condition>"
               "<criterion><pid>SAE.MAF</pid></criterion>"
               "<condition><metric>no</metric><condition_value>x</condition_value></condition>"
               "</alert>"
               "<warning><alert_name>B</alert_name></warning>"
               "</alerts_list></alerts_data>");
    const std::vector<AlertListEntry> entries = ReadAlertsList(doc.Root());
    // Missing elements read as the XML rules say: loop_sound false, pid empty.
    EXPECT_EQ(ListSummary(entries),
              (Strings{"A|110||0", "  SAE.RPM|1|3|9", "  |0|0|x", "B|000||0"}));
}

TEST(AlertsListTest, NoAlertsWithoutTheListOrTheData) {
    // The list is looked up by its exact name: alert_list without the s is not found.
    XmlDoc other("<alerts_data><alert_list><alert/></alert_list></alerts_data>");
    EXPECT_TRUE(ReadAlertsList(other.Root()).empty());
    EXPECT_TRUE(ReadAlertsList(nullptr).empty());
}

TEST(AlertsListTest, TheWrittenElementHoldsTheChildrenInOrder) {
    // The one condition is written after the alert's own fields, which is why it stands last in
    // the expected names.
    AlertListEntry entry = ListMakeAlert("N", true, true, false, "f.wav");
    ListAddCondition(entry, "SAE.RPM", true, 0, "0");
    XmlElementHandle list = CreateAlertsListElement();
    WriteAlertElement(list, *entry.alert, {entry.conditions[0].get()});
    XmlElementHandle alert = XmlFindChildElement(list, "alert");
    Strings names;
    // The next sibling is looked up from the parent and the current child, and null ends the walk.
    for (XmlElementHandle c = XmlGetChildElement(alert, 0); c != nullptr;
         c = XmlGetNextSiblingElement(alert, c)) {
        names.push_back(XmlGetElementName(c));
    }
    EXPECT_EQ(names, (Strings{"alert_name", "play_sound", "loop_sound", "sound_file_name",
                              "add_bookmark", "sound_data", "condition"}));
    // No sound: the blob is written with size 0.
    XmlElementHandle blob = XmlFindChildElement(alert, "sound_data");
    // The element is present even without sound, so a reader finds a size of 0 rather than a
    // missing element.
    EXPECT_STREQ("0", XmlGetAttribute(blob, "data_blob_size"));
    EXPECT_STREQ("104", XmlGetAttribute(blob, "encoding_type"));
    XmlElementHandle condition = XmlFindChildElement(alert, "condition");
    EXPECT_STREQ("yes", XmlGetChildText(condition, "metric"));
    EXPECT_STREQ("0", XmlGetChildText(condition, "condition_operator"));
    // The list was never attached to a document, so the test has to delete it; that also ends the
    // handles taken from it above.
    XmlDeleteElement(list);
}

// The sound blob's declared size against what its text decodes to: the bytes kept are the
// decoded ones, never more than declared.
TEST(AlertsListTest, TheSoundBlobKeepsOnlyTheDecodedBytes) {
    const std::vector<uint8_t> wave = alerttest::MakeWave(8000, 1, 8, 2000, 1);
    // The image has 44 + 2000 = 2044 bytes. Declared as 4000000000 it still gives 2044, declared
    // as 100 it is cut to its first 100, and a size of 0 or no size at all gives nothing.
    const struct {
        const char* declared;
        size_t kept;
    } cases[] = {
        {"4000000000", wave.size()}, {"100", 100}, {"0", 0}, {nullptr, 0},  // no attribute
    };
    for (const auto& c : cases) {
        XmlDoc doc("<alerts_data><alerts_list><alert/></alerts_list></alerts_data>");
        XmlElementHandle alert =
            XmlFindChildElement(XmlFindChildElement(doc.Root(), "alerts_list"), "alert");
        XmlElementHandle blob =
            XmlWriteBlob(alert, "sound_data", wave.data(), static_cast<uint32_t>(wave.size()));
        if (c.declared != nullptr) {
            // Overwrites the size that XmlWriteBlob has just stored, while the encoded text still
            // holds the full image.
            XmlSetAttribute(blob, "data_blob_size", c.declared);
        } else {
            // The written blob already has the attribute, so it is replaced by a plain element of
            // the same name that never had one.
            XmlDeleteElement(blob);
            XmlAddChildElementWithText(alert, "sound_data", "");
        }
        const std::vector<AlertListEntry> entries = ReadAlertsList(doc.Root());
        ASSERT_EQ(1u, entries.size());
        const std::vector<uint8_t> kept = ListBytes(*entries[0].alert);
        // What is kept must be the start of the image, not merely the right number of bytes.
        EXPECT_EQ(std::vector<uint8_t>(wave.begin(), wave.begin() + static_cast<long>(c.kept)),
                  kept)
            << (c.declared ? c.declared : "none");
    }
}

TEST(AlertsListTest, ABlobThatDoesNotDecodeOrDecodesBeyondTheLimitGivesNoSound) {
    // One byte above the limit, the smallest size that must be refused. It is refused as a whole,
    // not cut down to the limit.
    const std::vector<uint8_t> large(kAlertSoundByteLimit + 1, 0);
    for (bool tooLarge : {false, true}) {
        XmlDoc doc("<alerts_data><alerts_list><alert/></alerts_list></alerts_data>");
        XmlElementHandle alert =
            XmlFindChildElement(XmlFindChildElement(doc.Root(), "alerts_list"), "alert");
        if (tooLarge) {
            XmlWriteBlob(alert, "sound_data", large.data(), static_cast<uint32_t>(large.size()));
        } else {
            XmlElementHandle blob = XmlAddChildElement(alert, "sound_data");
            // The asterisk is not in the base64 alphabet, so the text cannot be decoded. The
            // declared 2048 must not produce a buffer of that size.
            XmlSetElementText(blob, "not*base64*at*all");
            XmlSetAttribute(blob, "data_blob_size", "2048");
            XmlSetAttribute(blob, "encoding_type", "104");
        }
        const std::vector<AlertListEntry> entries = ReadAlertsList(doc.Root());
        // The alert itself is still read; a bad blob costs it just its sound.
        ASSERT_EQ(1u, entries.size());
        EXPECT_EQ(0u, entries[0].alert->GetSoundBytes().Size()) << tooLarge;
        EXPECT_EQ(nullptr, entries[0].alert->GetSound()) << tooLarge;
    }
}

}  // namespace
