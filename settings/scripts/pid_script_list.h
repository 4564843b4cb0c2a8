// The script list's rules without a display: the records the script list dialog edits, found
// by unique id without regard to letter case; the id a new script PID gets and its default
// record; the prompt loops that keep ids apart when a record is edited or imported; the
// priority choices of the script editor; and the storing of the list.
//
// The dialog keeps its list entries and its records in the same order, entry i showing record
// i, and works on records by that index: two records may share an id (stored so by an older
// list), and each entry still edits, exports and deletes its own record.
#ifndef ORV_SETTINGS_SCRIPTS_PID_SCRIPT_LIST_H
#define ORV_SETTINGS_SCRIPTS_PID_SCRIPT_LIST_H

#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "engine/obdii_pid_script_info.h"

class GlobalSettings;

// Owns copies of its records.
typedef std::vector<PidScriptInfo> PidScriptInfoArray;

bool IsSameScriptId(const wxString& a, const wxString& b);
// The first record whose id matches, or -1.
int FindScriptIndex(const PidScriptInfoArray& records, const wxString& uniqueId);
uint32_t CountScriptsWithId(const PidScriptInfoArray& records, const wxString& uniqueId);

// The first of "SCRIPT.000", "SCRIPT.001", ... that no record holds; past "SCRIPT.999" the
// numbers go on ("SCRIPT.1000"), so the id is always free.
wxString NewScriptId(const PidScriptInfoArray& records);
// A new script PID: the id, the name "My custom PID script", category "SCRIPT", the edition's
// plain product name as maker, priority 1, precisions 3, execution order 1 and the template
// script that multiplies the engine speed by ten.
PidScriptInfo MakeDefaultScriptPid(const wxString& uniqueId);

// Asks the user for another id for a record whose id is taken.
class ScriptIdPrompt {
public:
    virtual ~ScriptIdPrompt() = default;
    // A non-empty answer becomes the record's UniqueId: true. An empty answer or Cancel:
    // false, the id left as it was.
    virtual bool ChooseUniqueScriptId(PidScriptInfo& record) = 0;
};
// The prompt's texts: "The PID script id '<id>' has already been used.\nPlease choose a new
// script id:" and "Choose a new PID script id", translated.
wxString ScriptIdPromptMessage(const wxString& uniqueId);
wxString ScriptIdPromptCaption();

// After an edit of the record that entryId names: while the edited id differs from entryId
// and some record holds it, asks again, whatever the prompt answers. It ends with an id no
// record holds or with entryId (letter case as typed).
void SettleEditedScriptId(const PidScriptInfoArray& records, const wxString& entryId,
                          PidScriptInfo& edited, ScriptIdPrompt& prompt);
// Before an import: while some record holds the imported id, asks for another. False when the
// prompt gave none: the import is abandoned.
bool SettleImportedScriptId(const PidScriptInfoArray& records, PidScriptInfo& imported,
                            ScriptIdPrompt& prompt);

// The stored script PIDs, in stored order.
PidScriptInfoArray LoadStoredPidScripts(GlobalSettings& settings);
// Replaces the stored script PIDs by the records in their order and saves the settings file,
// so that the scripts survive a crash; then asks the worker to reload the script PIDs and,
// after that, to send a fresh PID information table. The result is the save's.
bool StorePidScripts(GlobalSettings& settings, const PidScriptInfoArray& records);

// The script editor's priority choices "1", "2" and "3" (translated); a priority shows as its
// choice, any value other than 2 and 3 as "1".
wxArrayString ScriptPriorityChoices();
int ScriptPriorityChoiceIndex(int32_t priority);
// The priority of a choice's text, or current when the text is none of the choices.
int32_t ScriptPriorityFromChoice(const wxString& text, int32_t current);

#endif
