// The start-up pieces that work without the application object: the notice of an unreadable
// settings file and the program's locale.
#include "mainframe/kestrix_app.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <string>

#include <wx/log.h>

#include "app/core/main_frame_rules.h"
#include "app/core/obdii_callbacks.h"
#include "mainframe/gaugix_callbacks.h"
#include "settings/core/edition_profile.h"
#include "tests/app/app_gui_fixture.h"
#include "vector/core/vector_value.h"

namespace {

// Three separate checks of start-up work. The fixture points XDG_CONFIG_HOME at a temporary
// folder, so GlobalSettings loads, moves aside and saves files there, and each load result goes to
// UnreadableSettingsNotice with the path of the settings file. The locale test swaps in a counting
// log target while it creates and drops one locale per language code. The last test registers the
// callbacks and reads them back from the vector library's slots. Environment, log target and slots
// are process-wide, so they are put back or cleared afterwards.
class UnreadableSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's, so this must be a writable array and not
        // a string literal.
        char pattern[] = "/tmp/settings_notice.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        root_ = pattern;
        const char* old = getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (hadOld_) old_ = old;
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        // Must name the file GlobalSettings itself uses below XDG_CONFIG_HOME, or the tests would
        // plant and look for files it never touches.
        path_ = root_ + "/orvanetessold/" + GetEditionConfigFileName().ToStdString();
    }
    void TearDown() override {
        // A variable that was set but empty is restored as empty; one that was not set is removed
        // again.
        if (hadOld_) {
            setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        const std::string command = "rm -rf '" + root_ + "'";
        ASSERT_EQ(0, system(command.c_str()));
    }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string root_, old_, path_;
    bool hadOld_ = false;
};

TEST_F(UnreadableSettingsTest, ACorruptFileIsMovedAsideAndNamedBothWays) {
    {
        GlobalSettings fresh;  // creates the folder; no file yet: nothing to tell
        ASSERT_TRUE(fresh.Load(GetEditionGlobalSettingsName()));
        EXPECT_TRUE(UnreadableSettingsNotice(true, path_).empty());
    }
    Write(path_, "<garbage");
    GlobalSettings settings;
    const bool loaded = settings.Load(GetEditionGlobalSettingsName());
    EXPECT_FALSE(loaded);
    EXPECT_EQ("<garbage", Read(path_ + ".bad"));
    const wxString notice = UnreadableSettingsNotice(loaded, path_);
    EXPECT_NE(wxNOT_FOUND, notice.Find("The settings file " + path_ + " could not be read."));
    EXPECT_NE(wxNOT_FOUND, notice.Find("moved to " + path_ + ".bad"));

    // The defaults are saved in its place; the next start reads them and tells nothing, though
    // the aside file stays for the user.
    ASSERT_TRUE(settings.Save());
    // With the aside file still present, a successful load alone must keep the notice empty.
    GlobalSettings next;
    const bool reloaded = next.Load(GetEditionGlobalSettingsName());
    EXPECT_TRUE(reloaded);
    EXPECT_TRUE(UnreadableSettingsNotice(reloaded, path_).empty());
    EXPECT_EQ("<garbage", Read(path_ + ".bad"));
}

// The folder is new and holds no ".bad" file, so a failed load is not enough for a notice.
TEST_F(UnreadableSettingsTest, AFailedLoadWithoutAnAsideFileIsNotNamed) {
    EXPECT_TRUE(UnreadableSettingsNotice(false, path_).empty());
}

// Counts the messages that would reach the user (warnings and errors become message boxes).
class CountingLog : public wxLog {
public:
    int shown = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString&, const wxLogRecordInfo&) override {
        // wxLog numbers its levels from the most severe up, so this takes in fatal errors, errors
        // and warnings but not plain messages.
        if (level <= wxLOG_Warning) ++shown;
    }
};

TEST(ProgramLocaleTest, EveryLanguageKeepsNumbersInTheCLocaleAndShowsNoError) {
    CountingLog* counting = new CountingLog;
    wxLog* previous = wxLog::SetActiveTarget(counting);
    // "EL": no Greek system locale is generated here; "de" and "" are English.
    for (const char* code : {"DE", "EL", "RU", "de", "", "EN"}) {
        SCOPED_TRACE(code);
        // Starts as true so that the false expected below must have been written by the call.
        bool catalog = true;
        std::unique_ptr<wxLocale> locale = CreateProgramLocale(code, &catalog);
        ASSERT_NE(nullptr, locale);
        EXPECT_EQ(LanguageIdFromCode(code), locale->GetLanguage());
        EXPECT_FALSE(catalog) << "no catalogs are shipped";
        // A null locale only queries the setting. Under a German numeric locale the number below
        // would print as "1,5".
        EXPECT_STREQ("C", std::setlocale(LC_NUMERIC, nullptr));
        char number[16];
        std::snprintf(number, sizeof number, "%.1f", 1.5);
        EXPECT_STREQ("1.5", number);
        // The English texts stand.
        EXPECT_EQ("Scan Tool", wxGetTranslation("Scan Tool"));
    }
    EXPECT_EQ(0, counting->shown);
    // The counter must stop being the active target before it is deleted.
    wxLog::SetActiveTarget(previous);
    delete counting;
}

TEST(GaugixCallbacksTest, TheStartUpFillsTheVectorLibrarysSlotsWithTheProgramsFunctions) {
    // Emptied first, so a registration left by earlier code in the process cannot satisfy the
    // checks.
    for (uint32_t slot = 0; slot < 3; ++slot) ZandelSetValueCallback(slot, nullptr);
    RegisterGaugixCallbacks();
    EXPECT_EQ(&OnGaugixText, ZandelGetTypedValueCallback<ZandelTextCallback>(0));
    EXPECT_EQ(&OnGaugixValueText, ZandelGetTypedValueCallback<ZandelValueTextCallback>(1));
    EXPECT_EQ(&OnGaugixValueNumber, ZandelGetTypedValueCallback<ZandelValueNumberCallback>(2));
    for (uint32_t slot = 0; slot < 3; ++slot) ZandelSetValueCallback(slot, nullptr);
}

}  // namespace
