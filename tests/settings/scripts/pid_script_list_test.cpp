// The script list's rules: the id of a new script PID, its default record, the id loops of
// Edit and Import over a scripted prompt, the editor's priority choices, and what Close
// stores, saves and asks of the worker.
#include "settings/scripts/pid_script_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "tests/base/xml/xml_test_fixture.h"
#include "tests/script/script_fixture.h"

namespace {

// Checks the id rules on small lists in memory, then the storing of a whole list. Record and
// Records build the input; the two settle functions change a record's id in place, and
// ScriptedPrompt takes the user's part, so each case states both the answers given and the
// questions expected. The store tests pass a list to StorePidScripts and follow it to the settings
// in memory, to the file and to the command queue. That queue is shared by the whole process,
// which is why the fixture empties it before and after each test.
PidScriptInfo Record(const char* id, const char* name = "") {
    PidScriptInfo info;
    info.UniqueId = id;
    info.Name = name;
    return info;
}

// Keeps the order given and does not filter duplicates, so a position in the braces is the index
// that the tests expect.
PidScriptInfoArray Records(const std::vector<const char*>& ids) {
    PidScriptInfoArray records;
    for (const char* id : ids) records.push_back(Record(id));
    return records;
}

// Answers with the scripted texts in turn ("" is Cancel) and keeps what it was asked about.
class ScriptedPrompt : public ScriptIdPrompt {
public:
    explicit ScriptedPrompt(std::vector<std::string> answers) : answers_(std::move(answers)) {}
    // The id is noted before an answer is applied, so asked holds what was in the record at the
    // time of each question. A Cancel uses up one answer and leaves the record as it was; two
    // empty texts are therefore two Cancels in a row.
    bool ChooseUniqueScriptId(PidScriptInfo& record) override {
        asked.push_back(record.UniqueId.c_str());
        // Without this stop a settle loop that keeps asking would read past the answers. The test
        // is marked as failed, and the id handed back is in none of the lists used here.
        if (next_ >= answers_.size()) {
            ADD_FAILURE() << "asked more often than scripted";
            record.UniqueId = "GIVE.UP";  // ends a loop that would not end
            return true;
        }
        const std::string answer = answers_[next_++];
        if (answer.empty()) return false;
        record.UniqueId = answer.c_str();
        return true;
    }
    std::vector<std::string> asked;

private:
    std::vector<std::string> answers_;
    size_t next_ = 0;
};

TEST(PidScriptListIds, FindAndCountIgnoreLetterCase) {
    // Entries 0 and 2 are the same id apart from letter case: the search must return the first of
    // them, the count must include both.
    const PidScriptInfoArray records = Records({"SCRIPT.BOOST", "script.fuel", "Script.Boost"});
    EXPECT_EQ(0, FindScriptIndex(records, "script.boost"));
    EXPECT_EQ(1, FindScriptIndex(records, "SCRIPT.FUEL"));
    // An id that is only the beginning of a stored one does not match.
    EXPECT_EQ(-1, FindScriptIndex(records, "SCRIPT.BOOS"));
    EXPECT_EQ(-1, FindScriptIndex(PidScriptInfoArray(), "SCRIPT.BOOST"));
    EXPECT_EQ(2u, CountScriptsWithId(records, "SCRIPT.boost"));
    EXPECT_EQ(1u, CountScriptsWithId(records, "Script.Fuel"));
    EXPECT_EQ(0u, CountScriptsWithId(records, ""));
}

TEST(PidScriptListIds, NewGivesTheFirstFreeNumberAndNeverATakenId) {
    // The number depends on which ids are taken, not on how many records there are. With
    // SCRIPT.000 twice and SCRIPT.001 the list has three entries, yet the answer is 002. SCRIPT.00
    // has two digits and so does not occupy 000.
    const struct Case {
        const char* name;
        std::vector<const char*> taken;
        const char* id;
    } cases[] = {
        {"none", {}, "SCRIPT.000"},
        {"a gap", {"SCRIPT.000", "SCRIPT.002"}, "SCRIPT.001"},
        {"other letter case", {"script.000", "Script.001", "SCRIPT.003"}, "SCRIPT.002"},
        {"other ids", {"SCRIPT.BOOST", "SAE.RPM", "SCRIPT.00"}, "SCRIPT.000"},
        {"a duplicate", {"SCRIPT.000", "SCRIPT.000", "SCRIPT.001"}, "SCRIPT.002"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.id, NewScriptId(Records(c.taken)).ToStdString()) << c.name;
    }

    // All of 000 to 999 taken: the search goes on past three digits.
    std::vector<std::string> ids;
    // The width in %03d is a minimum: 7 becomes 007, while 1000 keeps its four digits. That is how
    // the search can go on past 999 in the same form.
    for (int i = 0; i < 1000; ++i) ids.push_back(wxString::Format("SCRIPT.%03d", i).ToStdString());
    PidScriptInfoArray full;
    for (const std::string& id : ids) full.push_back(Record(id.c_str()));
    EXPECT_EQ("SCRIPT.1000", NewScriptId(full).ToStdString());
    full.push_back(Record("script.1000"));
    EXPECT_EQ("SCRIPT.1001", NewScriptId(full).ToStdString());
    // The list was filled in counting order, so index 999 is SCRIPT.999. Although script.1000 is
    // still taken, the lowest free number is given, not the one after the highest.
    full.erase(full.begin() + 999);  // SCRIPT.999 free again
    EXPECT_EQ("SCRIPT.999", NewScriptId(full).ToStdString());
}

TEST(PidScriptListIds, TheDefaultRecordCarriesTheTemplate) {
    const PidScriptInfo info = MakeDefaultScriptPid("SCRIPT.004");
    EXPECT_STREQ("SCRIPT.004", info.UniqueId.c_str());
    EXPECT_STREQ("My custom PID script", info.Name.c_str());
    EXPECT_STREQ("SCRIPT", info.Category.c_str());
    // Compared with the edition's own product name instead of a fixed text, so the check holds
    // whatever name the edition carries.
    EXPECT_EQ(GetEditionProductNamePlain().ToStdString(), info.Manufacturer.c_str());
    EXPECT_STREQ("", info.EnglishUnits.c_str());
    EXPECT_STREQ("", info.MetricUnits.c_str());
    EXPECT_EQ(1, info.Priority);
    EXPECT_EQ(3, info.EnglishPrecision);
    EXPECT_EQ(3, info.MetricPrecision);
    EXPECT_EQ(1, info.ExecutionOrder);
    EXPECT_STREQ(kDefaultPidScriptText, info.PidScript.c_str());
}

TEST(PidScriptListIds, AnEditedIdIsSettledByThePrompt) {
    const PidScriptInfoArray records = Records({"SCRIPT.000", "SCRIPT.001", "SCRIPT.BOOST"});
    // The entry's own id, in whatever letter case, is never a clash, so the first two cases ask
    // nothing. Otherwise the loop ends only with a usable id. Cancel repeats the question for the
    // same id, and a refused answer becomes the id asked about next: after SCRIPT.000 is answered
    // with Script.Boost, the second question names Script.Boost.
    const struct Case {
        const char* name;
        const char* entry;   // the edited entry's id before the edit
        const char* edited;  // the id the editor gave back
        std::vector<std::string> answers;
        const char* result;
        std::vector<std::string> asked;
    } cases[] = {
        {"unchanged", "SCRIPT.001", "SCRIPT.001", {}, "SCRIPT.001", {}},
        {"letter case only", "SCRIPT.001", "script.001", {}, "script.001", {}},
        {"a free id", "SCRIPT.001", "SCRIPT.NEW", {}, "SCRIPT.NEW", {}},
        {"a taken id, then a free one",
         "SCRIPT.001",
         "script.boost",
         {"SCRIPT.FREE"},
         "SCRIPT.FREE",
         {"script.boost"}},
        {"Cancel asks again",
         "SCRIPT.001",
         "SCRIPT.000",
         {"", "", "SCRIPT.FREE"},
         "SCRIPT.FREE",
         {"SCRIPT.000", "SCRIPT.000", "SCRIPT.000"}},
        {"another taken id asks again",
         "SCRIPT.001",
         "SCRIPT.000",
         {"Script.Boost", "X"},
         "X",
         {"SCRIPT.000", "Script.Boost"}},
        {"back to the entry's own id",
         "SCRIPT.001",
         "SCRIPT.000",
         {"Script.001"},
         "Script.001",
         {"SCRIPT.000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is there to show that settling changes the id and leaves this other field
        // alone.
        PidScriptInfo edited = Record(c.edited, "kept");
        ScriptedPrompt prompt(c.answers);
        // The list still holds the entry under its old id. Passing that id lets the function tell
        // the entry itself from a real clash; otherwise an unchanged id would count as taken.
        SettleEditedScriptId(records, c.entry, edited, prompt);
        EXPECT_STREQ(c.result, edited.UniqueId.c_str());
        EXPECT_STREQ("kept", edited.Name.c_str());
        EXPECT_EQ(c.asked, prompt.asked);
    }
}

TEST(PidScriptListIds, AnImportedIdIsSettledOrTheImportAbandoned) {
    const PidScriptInfoArray records = Records({"SCRIPT.000", "SCRIPT.BOOST"});
    // An imported record has no entry of its own in the list, so a match means a clash. Unlike in
    // the edit case, Cancel ends the matter with false. The record then keeps the last id tried:
    // SCRIPT.000 answered with script.boost and then cancelled stays script.boost and is not set
    // back.
    const struct Case {
        const char* name;
        const char* imported;
        std::vector<std::string> answers;
        bool imports;
        const char* result;
        std::vector<std::string> asked;
    } cases[] = {
        {"a free id", "SCRIPT.NEW", {}, true, "SCRIPT.NEW", {}},
        {"a taken id, Cancel", "script.boost", {""}, false, "script.boost", {"script.boost"}},
        {"a taken id, a free one",
         "SCRIPT.BOOST",
         {"SCRIPT.BOOST2"},
         true,
         "SCRIPT.BOOST2",
         {"SCRIPT.BOOST"}},
        {"a taken id twice, then Cancel",
         "SCRIPT.000",
         {"script.boost", ""},
         false,
         "script.boost",
         {"SCRIPT.000", "script.boost"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PidScriptInfo imported = Record(c.imported);
        ScriptedPrompt prompt(c.answers);
        EXPECT_EQ(c.imports, SettleImportedScriptId(records, imported, prompt));
        EXPECT_STREQ(c.result, imported.UniqueId.c_str());
        EXPECT_EQ(c.asked, prompt.asked);
    }
}

TEST(PidScriptListIds, ThePromptTexts) {
    EXPECT_EQ("The PID script id 'SCRIPT.000' has already been used.\nPlease choose a new script "
              "id:",
              ScriptIdPromptMessage("SCRIPT.000").ToStdString());
    EXPECT_EQ("Choose a new PID script id", ScriptIdPromptCaption().ToStdString());
}

TEST(PidScriptListPriority, ChoicesShowAndReadBack) {
    const wxArrayString choices = ScriptPriorityChoices();
    ASSERT_EQ(3u, choices.size());
    EXPECT_EQ("1", choices[0]);
    EXPECT_EQ("2", choices[1]);
    EXPECT_EQ("3", choices[2]);
    // Priorities outside 1 to 3 are shown as the first choice. A stored 4 thus appears as "1" and
    // reads back as 1, so the old value is not preserved by a round trip through the grid.
    const struct {
        int32_t priority;
        int index;
    } shown[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {-1, 0}};
    for (const auto& c : shown) {
        EXPECT_EQ(c.index, ScriptPriorityChoiceIndex(c.priority)) << c.priority;
        // What the grid shows reads back as 1, 2 or 3.
        EXPECT_EQ(c.index + 1, ScriptPriorityFromChoice(choices[c.index], c.priority));
    }
    // Text that is not exactly one of the choices gives back the second argument. The trailing
    // space in "1 " is enough for that, so the result is 2 and not 1.
    EXPECT_EQ(0, ScriptPriorityFromChoice("", 0));
    EXPECT_EQ(7, ScriptPriorityFromChoice("4", 7));
    EXPECT_EQ(2, ScriptPriorityFromChoice("1 ", 2));
}

// Close: the records go to the settings store in their order, the file is saved, the worker
// is asked to reload and then for the PID table. No worker runs, so the commands stay queued.
class StorePidScriptsTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Commands left by an earlier test would otherwise be popped first and be taken for those
        // of StorePidScripts.
        Drop();
        settings_.Reset(GetEditionGlobalSettingsName());
        settings_.SetVersion(2, 0);
    }
    void TearDown() override {
        Drop();
        TempFolderTest::TearDown();
    }
    // The caller owns each popped event and has to delete it; a null pointer means that the queue
    // is empty and ends the loop.
    static void Drop() {
        while (wxEvent* command = PopObdiiCommand()) delete command;
    }
    static std::vector<std::string> Ids(GlobalSettings& settings) {
        std::vector<std::string> ids;
        for (const PidScriptInfo& info : LoadStoredPidScripts(settings)) {
            ids.push_back(info.UniqueId.c_str());
        }
        return ids;
    }
    std::string SettingsFile() const { return UserFolder() + "/orvanetessold.cfg"; }

    GlobalSettings settings_;
};

TEST_F(StorePidScriptsTest, CloseStoresInOrderSavesAndAsksForAReloadThenTheTable) {
    // This entry is not in the new list. It must be gone afterwards, which shows that storing
    // replaces the old scripts and does not append to them.
    settings_.AddPidScript(Record("SCRIPT.OLD"));
    // Neither sorted nor free of duplicates: SCRIPT.000 and script.000 differ only in letter case.
    // Both must be stored, since storing neither reorders the list nor settles ids.
    PidScriptInfoArray records = Records({"SCRIPT.002", "SCRIPT.000", "script.000", "A"});
    records[1].PidScript = "Obdii.PidValue.English = 2;";
    records[1].Priority = 3;
    ASSERT_TRUE(StorePidScripts(settings_, records));

    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((std::vector<std::string>{"SCRIPT.002", "SCRIPT.000", "script.000", "A"}),
              Ids(settings_));
    // The file on disk holds the same list: a fresh store loads it.
    ASSERT_TRUE(FileIsThere(SettingsFile()));
    GlobalSettings reloaded;
    ASSERT_TRUE(reloaded.Load(GetEditionGlobalSettingsName()));
    std::vector<std::string> ids = Ids(reloaded);
    // Checked before the resize, which would pad a shorter list with empty strings.
    ASSERT_GE(ids.size(), 4u);
    ids.resize(4);  // the example scripts of a first load may follow
    EXPECT_EQ((std::vector<std::string>{"SCRIPT.002", "SCRIPT.000", "script.000", "A"}), ids);
    PidScriptInfo second;
    // Index 1 counts from zero and is SCRIPT.000, the record whose script and priority were
    // changed above. This shows that the fields reach the file along with the id.
    ASSERT_TRUE(reloaded.GetPidScript(1, second));
    EXPECT_STREQ("Obdii.PidValue.English = 2;", second.PidScript.c_str());
    EXPECT_EQ(3, second.Priority);

    // Events come out in the order they were queued, and the pointers take ownership of them. The
    // third pop must be null, so exactly two commands were sent.
    std::unique_ptr<wxEvent> first(PopObdiiCommand());
    std::unique_ptr<wxEvent> then(PopObdiiCommand());
    std::unique_ptr<wxEvent> none(PopObdiiCommand());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, then);
    EXPECT_EQ(EVT_CMD_RELOAD_PID_SCRIPTS, first->GetEventType());
    EXPECT_EQ(EVT_CMD_REQUEST_PID_INFO_TABLE, then->GetEventType());
    EXPECT_EQ(nullptr, none);
}

TEST_F(StorePidScriptsTest, AnEmptyListClearsTheStoreAndAFailedSaveStillReloads) {
    settings_.AddPidScript(Record("SCRIPT.OLD"));
    // The per-user folder's place is taken by a file: the save cannot succeed.
    WriteFileBytes(dir_ + "/config", "not a folder");
    // False reports only the failed save. The list in memory is already replaced, here emptied,
    // and both commands are queued all the same, so the worker is still asked to follow the new
    // list.
    EXPECT_FALSE(StorePidScripts(settings_, PidScriptInfoArray()));
    EXPECT_EQ(std::vector<std::string>{}, Ids(settings_));
    std::unique_ptr<wxEvent> first(PopObdiiCommand());
    std::unique_ptr<wxEvent> then(PopObdiiCommand());
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, then);
    EXPECT_EQ(EVT_CMD_RELOAD_PID_SCRIPTS, first->GetEventType());
    EXPECT_EQ(EVT_CMD_REQUEST_PID_INFO_TABLE, then->GetEventType());
}

}  // namespace
