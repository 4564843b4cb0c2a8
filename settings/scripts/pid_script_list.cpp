/*
 * Keeps the ids of script PIDs apart and moves the list between the settings and its editor. The
 * functions hold no state: they work on the record array, settings or prompt the caller passes in.
 * Records are loaded into an array, new, edited and imported ids are settled against that array,
 * and storing writes the whole array back before telling the worker. Ids are compared without
 * regard to letter case throughout.
 */
#include "settings/scripts/pid_script_list.h"

#include <set>

#include <wx/intl.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"

namespace {

// Records hold UTF-8 and the toolkit compares characters, so ids are converted before their letter
// case is ignored.
wxString FromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }
BaseString ToBase(const wxString& text) { return BaseString(text.utf8_str()); }

// The PID named in GetRequiredPids is the one the body reads, so change both together. At 800 rpm
// the sample yields 8000, and 0 when there is no reading.
const char kDefaultScript[] =
    "function GetRequiredPids()\n"
    "{\n"
    "\t// Add required PIDs here (see example on following line)\n"
    "\tObdii.AddRequiredPid(\"SAE.RPM\");\n"
    "}\n"
    "\n"
    "// Below is a sample script calculation that takes\n"
    "// Engine RPM and multiplies it by 10. You may use\n"
    "// it as a starting point for your own custom script.\n"
    "// For more advanced scripting information, please\n"
    "// take a look at the Script API help file.\n"
    "\n"
    "var EngineRPM = Obdii.GetPidValueEnglish(\"SAE.RPM\");\n"
    "var CalculatedValue;\n"
    "\n"
    "if (EngineRPM == null)\n"
    "{\n"
    "\t// There was an error getting Engine RPM\n"
    "\tCalculatedValue = 0;\n"
    "}\n"
    "else\n"
    "{\n"
    "\tCalculatedValue = EngineRPM * 10;\n"
    "}\n"
    "\n"
    "Obdii.PidValue.English = CalculatedValue; // Convert your custom value to English units here\n"
    "Obdii.PidValue.Metric = CalculatedValue; // Convert your custom value to Metric units here\n";

}  // namespace

bool IsSameScriptId(const wxString& a, const wxString& b) { return a.CmpNoCase(b) == 0; }

int FindScriptIndex(const PidScriptInfoArray& records, const wxString& uniqueId) {
    for (size_t i = 0; i < records.size(); ++i) {
        if (IsSameScriptId(FromBase(records[i].UniqueId), uniqueId)) return static_cast<int>(i);
    }
    return -1;
}

uint32_t CountScriptsWithId(const PidScriptInfoArray& records, const wxString& uniqueId) {
    uint32_t count = 0;
    for (const PidScriptInfo& record : records) {
        if (IsSameScriptId(FromBase(record.UniqueId), uniqueId)) ++count;
    }
    return count;
}

// Gaps are filled first: with "script.000" and "SCRIPT.002" in the list the result is
// "SCRIPT.001". The ids go into the set in lower case, so a differently typed id still blocks its
// number.
wxString NewScriptId(const PidScriptInfoArray& records) {
    std::set<wxString> taken;
    for (const PidScriptInfo& record : records) taken.insert(FromBase(record.UniqueId).Lower());
    // records.size() + 1 numbers cannot all be taken.
    for (size_t i = 0;; ++i) {
        const wxString id = wxString::Format("SCRIPT.%03u", static_cast<unsigned>(i));
        if (taken.count(id.Lower()) == 0) return id;
    }
}

PidScriptInfo MakeDefaultScriptPid(const wxString& uniqueId) {
    PidScriptInfo info;
    info.UniqueId = ToBase(uniqueId);
    // Translated once, here: the record keeps the name in the language in use when it was made.
    info.Name = ToBase(wxGetTranslation("My custom PID script"));
    info.Category = "SCRIPT";
    info.Manufacturer = ToBase(GetEditionProductNamePlain());
    info.Priority = 1;
    info.EnglishPrecision = 3;
    info.MetricPrecision = 3;
    info.ExecutionOrder = 1;
    info.PidScript = kDefaultScript;
    return info;
}

wxString ScriptIdPromptMessage(const wxString& uniqueId) {
    // A translation of this text must keep its single %s, which takes the id.
    return wxString::Format(wxGetTranslation("The PID script id '%s' has already been used.\n"),
                            uniqueId) +
           wxGetTranslation("Please choose a new script id:");
}

wxString ScriptIdPromptCaption() { return wxGetTranslation("Choose a new PID script id"); }

void SettleEditedScriptId(const PidScriptInfoArray& records, const wxString& entryId,
                          PidScriptInfo& edited, ScriptIdPrompt& prompt) {
    // The array still holds the record under edit, so its own id always counts as taken; without
    // the first test an unchanged id would ask forever. The prompt's result can be ignored because
    // a cancel leaves the id as it was and the loop tests it again.
    while (!IsSameScriptId(FromBase(edited.UniqueId), entryId) &&
           CountScriptsWithId(records, FromBase(edited.UniqueId)) > 0) {
        prompt.ChooseUniqueScriptId(edited);
    }
}

bool SettleImportedScriptId(const PidScriptInfoArray& records, PidScriptInfo& imported,
                            ScriptIdPrompt& prompt) {
    // The imported record is not in the array yet, so any match is a clash. Each answer is tested
    // again, and after false the record still carries a taken id and must not be added.
    while (FindScriptIndex(records, FromBase(imported.UniqueId)) >= 0) {
        if (!prompt.ChooseUniqueScriptId(imported)) return false;
    }
    return true;
}

PidScriptInfoArray LoadStoredPidScripts(GlobalSettings& settings) {
    PidScriptInfoArray records;
    const uint32_t count = settings.GetPidScriptCount();
    for (uint32_t i = 0; i < count; ++i) {
        PidScriptInfo info;
        // An entry that cannot be read is left out, so the result may be shorter than the stored
        // count and later records move up.
        if (settings.GetPidScript(i, info)) records.push_back(info);
    }
    return records;
}

bool StorePidScripts(GlobalSettings& settings, const PidScriptInfoArray& records) {
    // The settings object takes the new list before the save, so it holds that list even if the
    // save fails. Both commands are posted in either case, the reload first so that the table
    // follows the new scripts.
    settings.ClearPidScripts();
    for (const PidScriptInfo& record : records) settings.AddPidScript(record);
    const bool saved = settings.Save();
    PostObdiiCommand(ReloadPidScriptsCommandEvent());
    PostObdiiCommand(RequestPidInfoTableCommandEvent());
    return saved;
}

// The order matters: the choice at index i stands for priority i + 1, and the two functions below
// rely on it.
wxArrayString ScriptPriorityChoices() {
    wxArrayString choices;
    choices.Add(wxGetTranslation("1"));
    choices.Add(wxGetTranslation("2"));
    choices.Add(wxGetTranslation("3"));
    return choices;
}

int ScriptPriorityChoiceIndex(int32_t priority) {
    if (priority == 2) return 1;
    if (priority == 3) return 2;
    return 0;
}

// Compares with the translated texts, as the control shows them. The second choice has index 1 and
// gives priority 2.
int32_t ScriptPriorityFromChoice(const wxString& text, int32_t current) {
    const wxArrayString choices = ScriptPriorityChoices();
    for (size_t i = 0; i < choices.size(); ++i) {
        if (text == choices[i]) return static_cast<int32_t>(i + 1);
    }
    return current;
}
