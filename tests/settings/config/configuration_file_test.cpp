// The configuration file over a recording main frame and scripted prompts: the saved form, the
// round trip of records, tabs and alerts, the old file form, roots, unreadable files,
// passwords, tab items, the save prompt, the modified flag's events and failed saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "session/core/configuration_modified.h"
#include "settings/config/configuration_file.h"
#include "settings/core/edition_profile.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/session/core/session_core_fixture.h"
#include "tests/settings/config/settings_config_fixture.h"
#include "tests/storage/storage_fixture.h"

namespace {

using configtest::ChildrenText;
using configtest::ElementText;
using configtest::WriteTextFile;
using sessiontest::ChildNames;
using sessiontest::ElementLines;
using sessiontest::OwnedElement;
using sessiontest::XmlDoc;
using Answer = ConfigurationPrompts::SaveAnswer;
using Strings = std::vector<std::string>;

// The same heading is expected for an unreadable file and for a refused password. A wrong root has
// a different one.
const char* const kFailedToOpen = "Failed to open configuration file!";

// The root element's name depends on the edition, so the tests ask for it and do not spell it out.
std::string Root() { return GetEditionConfigurationRoot().utf8_string(); }

// A configuration file's text with the given root, password and content of
// kestrix_configuration_data.
std::string FileText(const std::string& root, const std::string& password,
                     const std::string& content) {
    // Nothing is escaped here, so the password and the content must already be valid XML text.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<" + root +
           " password=\"" + password + "\"><kestrix_configuration_data>" + content +
           "</kestrix_configuration_data></" + root + ">\n";
}

// Puts a ConfigurationFile between three recorders: events_ takes the events meant for the main
// frame, frame_ keeps the tabs, the alerts and a log of calls, and prompts_ gives scripted answers
// and collects the errors and warnings. Tests set the answers first, run New, Open or Save, and
// then read the recorders. Logs that a check counts have to be cleared before the step under test.
class ConfigurationFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::StartToolkit();
        // The command queue is global, so commands left by an earlier test would be counted in
        // this one.
        DrainCommands();
        // Set before the configuration file exists, so that nothing it posts is lost.
        SetMainFrame(&events_);
        file_ = std::make_unique<ConfigurationFile>(&frame_, &prompts_);
    }
    void TearDown() override {
        // The file goes first, while the frame, the prompts and the event recorder it works with
        // still exist.
        file_.reset();
        // The recorder dies with the fixture, so the global pointer must not keep its address.
        SetMainFrame(nullptr);
        DrainCommands();
    }

    // Empties the queue and returns how many commands asked for the PID information table.
    // Commands of other types are removed without being counted.
    static int DrainCommands() {
        int n = 0;
        while (wxEvent* command = PopObdiiCommand()) {
            n += command->GetEventType() == EVT_CMD_REQUEST_PID_INFO_TABLE;
            // A popped command belongs to the caller.
            delete command;
        }
        return n;
    }

    // The positions of the status events of the operation whose text starts with the prefix.
    std::vector<int> Progress(const std::string& prefix) {
        std::vector<int> positions;
        for (const auto& event : events_.Events()) {
            if (event->GetEventType() != EVT_STATUS) continue;
            const auto& status = static_cast<const StatusEvent&>(*event);
            const std::string text = status.GetStatusInfo().Text.c_str();
            // Inactive status events are left out, and the text only has to begin with the prefix,
            // so whatever follows it does not matter. The positions keep the order in which the
            // events came.
            if (status.IsActive() && text.compare(0, prefix.size(), prefix) == 0) {
                positions.push_back(status.GetStatusInfo().Position);
            }
        }
        return positions;
    }

    int ModifiedEvents() {
        // Brings posted events into the record before counting. The count covers the whole test
        // and not just the time since the last call, so the expected numbers grow.
        events_.Drain();
        int n = 0;
        for (const auto& event : events_.Events()) {
            n += event->GetEventType() == EVT_CONFIGURATION_MODIFIED;
        }
        return n;
    }

    // The three records' saved forms.
    Strings Records() {
        ConfigurationData& data = file_->GetConfigurationData();
        Strings lines;
        for (XmlElementHandle element :
             {data.GetConnectionInfo().WriteXml(), data.GetVehicleInfo().SaveXml(),
              data.GetPidConfiguration().SaveXml()}) {
            // The saved form is a new element that the caller must release; the wrapper does so at
            // the end of each round.
            OwnedElement owned(element);
            Strings part = ElementLines(element);
            // The PID selection's order is unspecified.
            std::sort(part.begin(), part.end());
            lines.insert(lines.end(), part.begin(), part.end());
        }
        return lines;
    }

    // Sets every record to values other than their defaults.
    void FillRecords() {
        ConfigurationData& data = file_->GetConfigurationData();
        // Connection values are read from XML, in the form a file would hold them.
        XmlDoc connection(
            "<connection_info_data><primary_ecu>16</primary_ecu>"
            "<iso_kwp_keep_alive_interval>2500</iso_kwp_keep_alive_interval>"
            "<disable_mode_09_support>yes</disable_mode_09_support></connection_info_data>");
        data.GetConnectionInfo().ReadXml(connection.Root());
        data.GetVehicleInfo().SetVin("1FTRX18W1XKA12345");
        // Letters outside ASCII show whether the text encoding survives saving and loading.
        data.GetVehicleInfo().SetOwnerName(wxString::FromUTF8("Zoë Ångström"));
        data.GetPidConfiguration().Reset(true);
        // A new configuration does not select this PID, so finding it later proves that the
        // selection came from the file.
        data.GetPidConfiguration().SelectPid("SCRIPT.BOOST");
        data.GetPidConfiguration().SetPidOptions({"SAE.RPM", 1, 2});
    }

    // Checks the state that New leaves behind. The caller must have cleared frame_.calls before
    // the step under test, since exactly one deletion of the alerts is expected.
    void ExpectNewConfiguration() {
        EXPECT_TRUE(file_->IsUntitled());
        EXPECT_FALSE(file_->IsModified());
        EXPECT_EQ(file_->GetFileName(), "");
        EXPECT_TRUE(frame_.tabs.empty());
        EXPECT_TRUE(file_->GetConfigurationData().GetPidConfiguration().IsPidSelected("SAE.RPM"));
        EXPECT_EQ(frame_.CountCalls("delete alerts"), 1);
    }

    apptest::EventRecorder events_;
    configtest::FakeFrame frame_;
    configtest::ScriptedPrompts prompts_;
    // Declared after the frame and the prompts it points to, so it is destroyed before them even
    // without TearDown.
    std::unique_ptr<ConfigurationFile> file_;
    storagetest::TempFolder folder_;
};

TEST_F(ConfigurationFileTest, SaveWritesTheBlockStreamWithTheChildrenInOrder) {
    const std::string path = folder_.Path("empty.cfg");
    ASSERT_TRUE(file_->Save(path));
    std::vector<uint8_t> bytes = storagetest::ReadFileBytes(path);
    ASSERT_GE(bytes.size(), 4u);
    // The first four bytes mark the block stream form, as opposed to plain XML text.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "KSTF");

    XmlDoc loaded(LoadXmlDocument(path.c_str()));
    ASSERT_NE(loaded.Root(), nullptr);
    EXPECT_EQ(XmlGetElementName(loaded.Root()), Root());
    // Looks for the attribute itself first, to tell an empty password from a missing one.
    ASSERT_NE(XmlFindAttribute(loaded.Root(), "password"), nullptr);
    EXPECT_STREQ(XmlGetAttribute(loaded.Root(), "password"), "");
    EXPECT_EQ(ChildNames(loaded.Root()), Strings{"kestrix_configuration_data"});
    XmlElementHandle data = XmlFindChildElement(loaded.Root(), "kestrix_configuration_data");
    EXPECT_EQ(ChildNames(data), (Strings{"version", "connection_info_data", "vehicle_info_data",
                                         "dynamic_tab_list", "pid_config_data", "alerts_data"}));
    XmlElementHandle version = XmlFindChildElement(data, "version");
    EXPECT_STREQ(XmlGetAttribute(version, "major"), "2");
    EXPECT_STREQ(XmlGetAttribute(version, "minor"), "0");
    // The list element is written even when there are no tabs.
    EXPECT_EQ(XmlCountChildElements(XmlFindChildElement(data, "dynamic_tab_list")), 0u);

    EXPECT_EQ(file_->GetFileName(), path);
    EXPECT_FALSE(file_->IsUntitled());
    EXPECT_FALSE(file_->IsModified());
    EXPECT_EQ(Progress("Saving Configuration File: ").back(), 100);
}

TEST_F(ConfigurationFileTest, RecordsTabsAndAlertsComeBackAfterOpenAndSave) {
    FillRecords();
    frame_.AddTab(kClassicDashboardTabType, "Boost", "<layout><box id=\"1\">rpm</box></layout>");
    frame_.AddTab(kVectorDashboardTabType, wxString::FromUTF8("Piste ü").utf8_string(),
                  "<gauges><dial max=\"8000\"/><dial max=\"260\"/></gauges>");
    // A tab without content must survive the round trip too.
    frame_.AddTab(kClassicDashboardTabType, "Empty", nullptr);
    // The escaped < and & check that special characters in the alert text come back unchanged.
    XmlDoc alerts("<alerts_data><alerts_list><alert pid=\"SAE.ECT\">&lt;110 &amp; up</alert>"
                  "<alert pid=\"SAE.RPM\"/></alerts_list></alerts_data>");
    frame_.ReadAlerts(alerts.Root());
    // Both snapshots are taken before the first save, so they do not depend on the code that reads
    // files.
    const Strings records = Records();
    const Strings tabs = frame_.TabSummary();

    const std::string first = folder_.Path("first.cfg");
    ASSERT_TRUE(file_->Save(first));
    // Without this reset the Open below could pass by leaving the old values in place. The save
    // has cleared the modified flag, so no prompt comes in between.
    ASSERT_TRUE(file_->New());
    ASSERT_NE(Records(), records) << "the new configuration has its defaults";
    ASSERT_TRUE(frame_.tabs.empty());

    ASSERT_TRUE(file_->Open(first));
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(frame_.TabSummary(), tabs);
    const std::string second = folder_.Path("second.cfg");
    ASSERT_TRUE(file_->Save(second));

    XmlDoc a(LoadXmlDocument(first.c_str()));
    XmlDoc b(LoadXmlDocument(second.c_str()));
    XmlElementHandle dataA = XmlFindChildElement(a.Root(), "kestrix_configuration_data");
    XmlElementHandle dataB = XmlFindChildElement(b.Root(), "kestrix_configuration_data");
    // The alerts are compared with the text first handed to the frame, which would reveal a loss
    // in the first save as well. The tab lists are compared file against file.
    EXPECT_EQ(ElementText(XmlFindChildElement(dataB, "alerts_data")), ElementText(alerts.Root()));
    EXPECT_EQ(ElementText(XmlFindChildElement(dataB, "dynamic_tab_list")),
              ElementText(XmlFindChildElement(dataA, "dynamic_tab_list")));
    XmlElementHandle item = XmlGetFirstChildElement(XmlFindChildElement(dataB, "dynamic_tab_list"));
    EXPECT_EQ(ChildNames(item), (Strings{"tab_title", "tab_type", "dynamic_tab_item_data"}));
    EXPECT_EQ(ElementText(a.Root()), ElementText(b.Root()));
}

TEST_F(ConfigurationFileTest, VersionOneOpensAsFourClassicDashboardsAndResavesAsTwo) {
    // This tab is open before the file is read and must be gone afterwards.
    frame_.AddTab(kVectorDashboardTabType, "Old", "<x/>");
    std::string content = "<version major=\"1\" minor=\"3\"/>";
    // Builds the elements dashboard_a to dashboard_d, each with one box named after its letter, so
    // a mix-up between them would show in the tab contents.
    for (char letter : std::string("abcd")) {
        content += std::string("<dashboard_") + letter + "><box name=\"" + letter +
                   "\"/></dashboard_" + letter + ">";
    }
    // In a version 1 file this list has no effect: its tab titled Ignored does not appear in the
    // summary below.
    content +=
        "<dynamic_tab_list><dynamic_tab_item><tab_title>Ignored</tab_title><tab_type>2</tab_type>"
        "<dynamic_tab_item_data/></dynamic_tab_item></dynamic_tab_list>";
    const std::string path = folder_.Path("v1.cfg");
    WriteTextFile(path, FileText(Root(), "", content));

    ASSERT_TRUE(file_->Open(path));
    // Loading keeps the version read from the file; the change to 2.0 shows in the file saved
    // later.
    EXPECT_EQ(file_->GetConfigurationData().GetVersionMajor(), 1);
    EXPECT_EQ(file_->GetConfigurationData().GetVersionMinor(), 3);
    // Each summary line is title, type and content. The letter of the old element becomes the
    // capital in the title, and the type is the classic one.
    EXPECT_EQ(frame_.TabSummary(),
              (Strings{"Dashboard A|1|<box name=\"a\" />", "Dashboard B|1|<box name=\"b\" />",
                       "Dashboard C|1|<box name=\"c\" />", "Dashboard D|1|<box name=\"d\" />"}));
    EXPECT_EQ(frame_.CountCalls("create 1 19500 Dashboard"), 4);
    // The tabs share the range from 20 to 60, so four of them advance it by ten each.
    EXPECT_EQ(Progress("Opening Configuration File: "),
              (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 100}));

    const std::string saved = folder_.Path("v1-saved.cfg");
    ASSERT_TRUE(file_->Save(saved));
    XmlDoc loaded(LoadXmlDocument(saved.c_str()));
    XmlElementHandle data = XmlFindChildElement(loaded.Root(), "kestrix_configuration_data");
    XmlElementHandle version = XmlFindChildElement(data, "version");
    EXPECT_STREQ(XmlGetAttribute(version, "major"), "2");
    EXPECT_STREQ(XmlGetAttribute(version, "minor"), "0");
    // Saving moves the four dashboards into the tab list and leaves none of the old elements
    // behind.
    EXPECT_EQ(XmlFindChildElement(data, "dashboard_a"), nullptr);
    XmlElementHandle list = XmlFindChildElement(data, "dynamic_tab_list");
    ASSERT_EQ(XmlCountChildElements(list), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        XmlElementHandle item = XmlGetChildElement(list, i);
        // The letter is counted up from A, so i = 2 expects Dashboard C.
        EXPECT_EQ(XmlGetChildText(item, "tab_title"), "Dashboard " + std::string(1, 'A' + i));
        EXPECT_EQ(XmlGetChildUInt32(item, "tab_type"), 1u);
    }
}

TEST_F(ConfigurationFileTest, TheRootDecidesWhetherTheFileOpens) {
    std::string upper = Root();
    // toupper() is undefined for negative values, hence the cast to unsigned char.
    for (char& c : upper) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    const std::string content = "<vehicle_info_data><vin>VIN42</vin></vehicle_info_data>";
    // The root's name decides and not the storage form: both forms open with the right root, upper
    // case is accepted, and the root of the global settings is refused in both.
    struct Case {
        std::string root;
        uint8_t saveType;  // 0 plain text, 1 block stream
        bool opens;
    } cases[] = {
        {Root(), 0, true},
        {Root(), 1, true},
        {upper, 1, true},
        {GetEditionGlobalSettingsName().utf8_string(), 0, false},
        {GetEditionGlobalSettingsName().utf8_string(), 1, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root + " " + std::to_string(c.saveType));
        // Each case gets a file of its own.
        const std::string path = folder_.Path("root" + std::to_string(n++) + ".cfg");
        XmlDoc document(LoadXmlDocumentFromText(FileText(c.root, "", content).c_str()));
        ASSERT_TRUE(SaveXmlDocument(path.c_str(), document.Handle(), c.saveType));

        file_ = std::make_unique<ConfigurationFile>(&frame_, &prompts_);
        ASSERT_TRUE(file_->New());
        frame_.AddTab(kClassicDashboardTabType, "Kept", "<s><k/></s>");
        // The setter also marks the configuration as modified, so Open will ask about saving.
        file_->GetConfigurationData().GetVehicleInfo().SetVin("BEFORE");
        ASSERT_TRUE(file_->IsModified());
        // With the answer No the changes may be dropped, so Open goes on to read the file.
        prompts_.saveAnswers = {Answer::kNo};
        prompts_.errors.clear();

        EXPECT_EQ(file_->Open(path), c.opens);
        if (c.opens) {
            EXPECT_TRUE(prompts_.errors.empty());
            EXPECT_EQ(file_->GetConfigurationData().GetVehicleInfo().GetVin(), "VIN42");
            EXPECT_EQ(file_->GetFileName(), path);
            EXPECT_FALSE(file_->IsModified());
            // The open tab is closed even though nothing replaces it.
            EXPECT_TRUE(frame_.tabs.empty()) << "the file has no tab list";
        } else {
            ASSERT_EQ(prompts_.errors.size(), 1u);
            EXPECT_EQ(prompts_.errors[0].first, "Invalid configuration file!");
            EXPECT_EQ(prompts_.errors[0].second, path);
            // A wrong root is refused before the current configuration is touched: VIN, tabs and
            // modified flag stay, although No was answered. An unreadable file, in contrast, ends
            // in a new configuration.
            EXPECT_EQ(file_->GetConfigurationData().GetVehicleInfo().GetVin(), "BEFORE");
            EXPECT_TRUE(file_->IsUntitled());
            EXPECT_TRUE(file_->IsModified());
            EXPECT_EQ(frame_.TabSummary(), Strings{"Kept|1|<k />"});
        }
        frame_.tabs.clear();
    }
}

TEST_F(ConfigurationFileTest, AnUnreadableFileEndsInANewConfiguration) {
    const std::string good = folder_.Path("good.cfg");
    FillRecords();
    ASSERT_TRUE(file_->Save(good));
    // The bytes of a valid file supply the damaged cases: the first half of it, and its four-byte
    // mark alone.
    std::vector<uint8_t> bytes = storagetest::ReadFileBytes(good);
    struct Case {
        const char* name;
        std::string content;  // null-free text written as the file; "-" for no file
    } cases[] = {
        {"missing", "-"},
        {"empty", ""},
        {"not xml", "this is no configuration <"},
        {"truncated block stream", std::string(bytes.begin(), bytes.begin() + bytes.size() / 2)},
        {"block stream header only", std::string(bytes.begin(), bytes.begin() + 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder_.Path(std::string(c.name) + ".cfg");
        // For the missing file nothing is written, so the path does not exist.
        if (c.content != "-") WriteTextFile(path, c.content);
        // Each round starts from a loaded file with values of its own, so that a later return to
        // the defaults can be seen.
        ASSERT_TRUE(file_->Open(good));
        frame_.AddTab(kClassicDashboardTabType, "Open", "<o/>");
        // The calls made by opening the good file would otherwise be counted in
        // ExpectNewConfiguration().
        frame_.calls.clear();
        prompts_.errors.clear();

        // Open reports failure, yet the configuration that was open is gone and a new one has
        // taken its place.
        EXPECT_FALSE(file_->Open(path));
        ASSERT_EQ(prompts_.errors.size(), 1u);
        EXPECT_EQ(prompts_.errors[0].first, kFailedToOpen);
        EXPECT_EQ(prompts_.errors[0].second, path);
        ExpectNewConfiguration();
        // The good file had this PID selected, so nothing of it may remain.
        EXPECT_FALSE(
            file_->GetConfigurationData().GetPidConfiguration().IsPidSelected("SCRIPT.BOOST"));
    }
}

TEST_F(ConfigurationFileTest, APasswordOpensTheFileOnlyWithTheExactText) {
    // Records the program's messages for the whole test, for the search at the end.
    apptest::MessageRecorder messages;
    const std::string path = folder_.Path("protected.cfg");
    WriteTextFile(path, FileText(Root(), "Secret7",
                                 "<vehicle_info_data><vin>LOCKED</vin></vehicle_info_data>"));
    // The refused texts differ from the password in case, in length by one character either way,
    // or in the last character, or are empty. The last case enters the right text but cancels.
    struct Case {
        const char* entered;
        bool ok;  // OK rather than Cancel
        bool opens;
    } cases[] = {
        {"Secret7", true, true}, {"secret7", true, false},  {"SECRET7", true, false},
        {"Secret", true, false}, {"Secret77", true, false}, {"Secret8", true, false},
        {"", true, false},       {"Secret7", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entered) + (c.ok ? " OK" : " Cancel"));
        ASSERT_TRUE(file_->New());
        // Cleared after New(), whose own deletion of the alerts would raise the count expected
        // below.
        frame_.calls.clear();
        prompts_.errors.clear();
        prompts_.passwordAsked = 0;
        prompts_.passwordText = c.entered;
        prompts_.passwordOk = c.ok;

        EXPECT_EQ(file_->Open(path), c.opens);
        // One question per Open: a wrong entry is not followed by a second chance.
        EXPECT_EQ(prompts_.passwordAsked, 1);
        if (c.opens) {
            EXPECT_TRUE(prompts_.errors.empty());
            EXPECT_EQ(file_->GetConfigurationData().GetVehicleInfo().GetVin(), "LOCKED");
        } else {
            ASSERT_EQ(prompts_.errors.size(), 1u);
            EXPECT_EQ(prompts_.errors[0].first, kFailedToOpen);
            EXPECT_EQ(file_->GetConfigurationData().GetVehicleInfo().GetVin(), "");
            // A refused password ends as an unreadable file does, in a new configuration.
            ExpectNewConfiguration();
        }
    }

    prompts_.passwordText = "Secret7";
    prompts_.passwordOk = true;
    ASSERT_TRUE(file_->Open(path));
    // Saving writes an empty password, so the copy opens without a question. The prompt is set to
    // cancel, so Open would fail if it asked after all.
    const std::string resaved = folder_.Path("resaved.cfg");
    ASSERT_TRUE(file_->Save(resaved));
    prompts_.passwordAsked = 0;
    prompts_.passwordOk = false;
    EXPECT_TRUE(file_->Open(resaved));
    EXPECT_EQ(prompts_.passwordAsked, 0);
    EXPECT_EQ(file_->GetConfigurationData().GetVehicleInfo().GetVin(), "LOCKED");

    for (const auto& line : messages.RawLines()) {
        // Leaving off the first letter finds the password and its lower-case form with one search.
        EXPECT_EQ(line.second.find("ecret"), std::string::npos) << line.second;
    }
}

TEST_F(ConfigurationFileTest, TabItemsLoadInOrderAndUnsupportedTypesAreReported) {
    frame_.AddTab(kVectorDashboardTabType, "Closed", "<c/>");
    // Six items, each with a purpose: one without data, the unsupported types 0 and 3, two good
    // ones, of which the second has a different element name, and one without a title.
    const std::string content =
        "<dynamic_tab_list>"
        "<dynamic_tab_item><tab_title>No data</tab_title><tab_type>1</tab_type></dynamic_tab_item>"
        "<dynamic_tab_item><tab_title>Zero</tab_title><tab_type>0</tab_type>"
        "<dynamic_tab_item_data/></dynamic_tab_item>"
        "<dynamic_tab_item><tab_title>One</tab_title><tab_type>1</tab_type>"
        "<dynamic_tab_item_data><a>1</a></dynamic_tab_item_data></dynamic_tab_item>"
        "<dynamic_tab_item><tab_title>Three</tab_title><tab_type>3</tab_type>"
        "<dynamic_tab_item_data/></dynamic_tab_item>"
        "<other_name><tab_title>Two</tab_title><tab_type>2</tab_type>"
        "<dynamic_tab_item_data><b/></dynamic_tab_item_data></other_name>"
        "<dynamic_tab_item><tab_type>1</tab_type><dynamic_tab_item_data/></dynamic_tab_item>"
        "</dynamic_tab_list>";
    const std::string path = folder_.Path("tabs.cfg");
    WriteTextFile(path, FileText(Root(), "", content));

    ASSERT_TRUE(file_->Open(path));
    // The item without data is dropped silently, the element name does not matter, and a missing
    // title becomes an empty one. The order is that of the file.
    EXPECT_EQ(frame_.TabSummary(), (Strings{"One|1|<a>1</a>", "Two|2|<b />", "|1|"}));
    EXPECT_EQ(frame_.CountCalls("create 2 20089 Gaugix"), 1);
    EXPECT_EQ(frame_.CountCalls("create 1 19500 Dashboard"), 2);
    // Unsupported types are only warnings: Open succeeds and the remaining tabs load.
    EXPECT_TRUE(prompts_.errors.empty());
    using Message = std::pair<std::string, std::string>;
    EXPECT_EQ(prompts_.warnings,
              (std::vector<Message>{{"Error: unsupported tab type 0!", "Config File Load Error"},
                                    {"Error: unsupported tab type 3!", "Config File Load Error"}}));
}

TEST_F(ConfigurationFileTest, ProgressOverThreeTabs) {
    std::string list = "<dynamic_tab_list>";
    for (int i = 0; i < 3; ++i) {
        list += "<dynamic_tab_item><tab_title>T" + std::to_string(i) +
                "</tab_title><tab_type>1</tab_type><dynamic_tab_item_data/></dynamic_tab_item>";
    }
    list += "</dynamic_tab_list>";
    const std::string path = folder_.Path("three.cfg");
    WriteTextFile(path, FileText(Root(), "", list));
    ASSERT_TRUE(file_->Open(path));
    // Three tabs divide the range from 20 to 60 with the fractions cut off: 20 + 40 / 3 gives 33,
    // 20 + 80 / 3 gives 46, and the end is 60. The position 20 is reported twice.
    EXPECT_EQ(Progress("Opening Configuration File: "),
              (std::vector<int>{0, 10, 20, 20, 33, 46, 60, 100}));
    EXPECT_EQ(frame_.tabs.size(), 3u);
}

TEST_F(ConfigurationFileTest, TheSavePromptDecidesWhetherNewAndOpenGoOn) {
    const std::string other = folder_.Path("other.cfg");
    // Saved before any changes, so opening it later must give an empty VIN and no tabs.
    ASSERT_TRUE(file_->Save(other));
    const std::string titled = folder_.Path("titled.cfg");
    struct Case {
        const char* name;
        bool untitled;
        bool open;  // Open rather than New
        Answer answer;
        const char* command;  // the menu command issued, "" none
        bool goesOn;
    } cases[] = {
        {"cancel new", false, false, Answer::kCancel, "", false},
        {"cancel open", true, true, Answer::kCancel, "", false},
        {"yes untitled new", true, false, Answer::kYes, "command 10277", true},
        {"yes titled open", false, true, Answer::kYes, "command 10276", true},
        {"no new", false, false, Answer::kNo, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(file_->New());
        if (!c.untitled) {
            // Saving gives the configuration a file name, which makes it a titled one.
            ASSERT_TRUE(file_->Save(titled));
        }
        frame_.AddTab(kClassicDashboardTabType, "Mine", "<s><m/></s>");
        file_->SetModified(true);
        file_->GetConfigurationData().GetVehicleInfo().SetVin("MINE");
        const wxString name = file_->GetFileName();
        // Creating and saving have left calls of their own, and the checks below need only those
        // of the step under test.
        frame_.calls.clear();
        prompts_.saveAsked = 0;
        prompts_.saveAnswers = {c.answer};

        EXPECT_EQ(c.open ? file_->Open(other) : file_->New(), c.goesOn);
        EXPECT_EQ(prompts_.saveAsked, 1);
        // The comparison turns into 1 or 0, so exactly one command is expected, or none.
        EXPECT_EQ(frame_.CountCalls("command"), c.command[0] != '\0');
        if (c.command[0] != '\0') {
            // The command must come before every other call to the frame, while the configuration
            // to be saved is still there.
            EXPECT_EQ(frame_.calls.front(), c.command);
        }
        if (c.goesOn) {
            EXPECT_FALSE(file_->IsModified());
            EXPECT_TRUE(frame_.tabs.empty());
            EXPECT_EQ(file_->GetConfigurationData().GetVehicleInfo().GetVin(), "");
        } else {
            EXPECT_TRUE(file_->IsModified());
            EXPECT_EQ(file_->IsUntitled(), c.untitled);
            EXPECT_EQ(file_->GetFileName(), name);
            EXPECT_EQ(frame_.TabSummary(), Strings{"Mine|1|<m />"});
            EXPECT_EQ(file_->GetConfigurationData().GetVehicleInfo().GetVin(), "MINE");
            // After Cancel the frame has not been called at all, so no tab was closed and nothing
            // was refreshed.
            EXPECT_TRUE(frame_.calls.empty());
        }
        frame_.tabs.clear();
    }
    // Not modified: no prompt.
    ASSERT_TRUE(file_->New());
    prompts_.saveAsked = 0;
    EXPECT_TRUE(file_->Open(other));
    EXPECT_EQ(prompts_.saveAsked, 0);
}

TEST_F(ConfigurationFileTest, NewAndOpenResetTheFrameAndTheWorker) {
    const std::string path = folder_.Path("worker.cfg");
    ASSERT_TRUE(file_->Save(path));
    // Requests queued so far would add to the one expected in the first round.
    DrainCommands();
    for (bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "new");
        frame_.calls.clear();
        ASSERT_TRUE(open ? file_->Open(path) : file_->New());
        EXPECT_EQ(DrainCommands(), 1) << "one request of the PID information table";
        EXPECT_EQ(frame_.CountCalls("reload 01"), 1);
        EXPECT_EQ(frame_.CountCalls("notify"), 1);
        EXPECT_EQ(frame_.CountCalls("refresh false"), 1);
        EXPECT_EQ(frame_.CountCalls("close tabs"), 1);
        // Only New deletes the alerts through this call; Open does not make it.
        EXPECT_EQ(frame_.CountCalls("delete alerts"), open ? 0 : 1);
        EXPECT_EQ(file_->IsUntitled(), !open);
    }
    // The progress of New ends at 100 as well.
    EXPECT_EQ(Progress("Creating New Configuration File...").back(), 100);
}

TEST_F(ConfigurationFileTest, OnlyAChangeOfTheModifiedFlagPostsAnEvent) {
    EXPECT_EQ(ModifiedEvents(), 0);
    file_->SetModified(false);
    EXPECT_EQ(ModifiedEvents(), 0) << "false on an unmodified configuration";
    file_->SetModified(true);
    // The second call changes nothing and posts nothing, so one event is expected for both.
    file_->SetModified(true);
    EXPECT_EQ(ModifiedEvents(), 1);
    file_->SetModified(false);
    EXPECT_EQ(ModifiedEvents(), 2);
    // A record's setter reaches the flag through the hook.
    file_->GetConfigurationData().GetVehicleInfo().SetMake("Volvo");
    EXPECT_TRUE(file_->IsModified());
    EXPECT_EQ(ModifiedEvents(), 3);
    // The global accessors return the addresses of this configuration's own records and not
    // copies, so a change made through them changes the open configuration.
    EXPECT_EQ(GetVehicleInfoData(), &file_->GetConfigurationData().GetVehicleInfo());
    EXPECT_EQ(GetConnectionInfo(), &file_->GetConfigurationData().GetConnectionInfo());
    EXPECT_EQ(GetPidConfiguration(), &file_->GetConfigurationData().GetPidConfiguration());
}

TEST_F(ConfigurationFileTest, AFailedSaveKeepsTheOldFileAndTheFlags) {
    const std::string path = folder_.Path("kept.cfg");
    ASSERT_TRUE(file_->Save(path));
    // The bytes of the good file, to compare with after each failed save.
    const std::vector<uint8_t> before = storagetest::ReadFileBytes(path);
    // These changes make the configuration modified again, which a failed save must not undo.
    FillRecords();
    frame_.AddTab(kClassicDashboardTabType, "Big", "<big/>");
    ASSERT_TRUE(file_->IsModified());

    struct Case {
        const char* name;
        std::string target;
        bool sizeLimit;
    } cases[] = {
        {"missing folder", folder_.Path("no/such/folder.cfg"), false},
        {"file-size limit", path, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts_.errors.clear();
        bool written;
        if (c.sizeLimit) {
            struct rlimit old;
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
            struct rlimit small = old;
            // Only the soft limit is lowered, because a process without privileges could not raise
            // a lowered hard limit again. With 16 bytes allowed, the write fails partway through
            // the file.
            small.rlim_cur = 16;
            // Exceeding the limit raises SIGXFSZ, which ends the process by default. When it is
            // ignored, the write returns an error that Save can handle.
            auto previous = signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            written = file_->Save(c.target);
            // The limit holds for every file the process writes, so it is lifted right after the
            // save and before the checks. The signal's handling is restored last.
            setrlimit(RLIMIT_FSIZE, &old);
            signal(SIGXFSZ, previous);
        } else {
            written = file_->Save(c.target);
        }
        EXPECT_FALSE(written);
        ASSERT_EQ(prompts_.errors.size(), 1u);
        EXPECT_EQ(prompts_.errors[0].first, "Failed to save configuration file!");
        EXPECT_EQ(prompts_.errors[0].second, c.target);
        // The name stays that of the last successful save, also when the failed target was another
        // path.
        EXPECT_EQ(file_->GetFileName(), path);
        EXPECT_FALSE(file_->IsUntitled());
        EXPECT_TRUE(file_->IsModified());
        // In the second case the target is this very file, so a save that wrote straight into it
        // would have damaged it.
        EXPECT_EQ(storagetest::ReadFileBytes(path), before);
    }
}

}  // namespace
