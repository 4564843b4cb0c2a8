/*
 * Edits one script PID record in a modal dialog: a property grid holds its fields and a styled
 * text editor its script. The record is copied in by the constructor, shown by FillPropertyGrid
 * and read back by ReadPropertyGrid, either into a scratch copy for a test or into the dialog's
 * own record on Save. A test goes to the worker as a posted command, and its result comes back
 * later as an event that opens a message box. The property names link filling and reading, so both
 * methods must use the same ones.
 */
#include "settings/script_editor_dialog.h"

#include <vector>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/stc/stc.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "settings/script_dialog_prompts.h"
#include "settings/scripts/pid_script_list.h"

namespace {

// Record text is UTF-8 in both directions. wxString::FromUTF8 gives an empty string for bytes that
// are not valid UTF-8.
wxString EditorFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }
BaseString EditorToBase(const wxString& text) { return BaseString(text.utf8_str()); }

// The language the editor is set up for.
const char kScriptLanguage[] = "C++";

// One lexer slot: its foreground colour by name, on white, 9-point fixed pitch.
struct SlotStyle {
    int slot;
    const char* foreground;
    bool italic;
};

// What InitializeEditorPrefs needs for one language. The strings are held by pointer only, so they
// must outlive the table, as literals and static arrays do.
struct LanguageSettings {
    const char* name;
    int lexer;
    std::vector<SlotStyle> slots;
    // Keyword lists 0, 1, ...: the slots that carry them in slot order.
    std::vector<const char*> keywords;
};

// The pieces join into one space-separated list, so each line but the last must end in a space:
// without it "do" and "double" would become the single word "dodouble".
const char kCppKeywords[] =
    "asm auto bool break case catch char class const const_cast continue default delete do "
    "double dynamic_cast else enum explicit export extern false float for friend goto if inline "
    "int long mutable namespace new operator private protected public register reinterpret_cast "
    "return short signed sizeof static static_cast struct switch template this throw true try "
    "typedef typeid typename union unsigned using virtual void volatile wchar_t while var in";

// The words of the script API.
const char kScriptApiWords[] =
    "Obdii ConsolePrint ScriptApiVersion CurrentFrame GetCurrentTime GetPidValueEnglish "
    "GetPidValueMetric GetPidMinValueEnglish GetPidMinValueMetric GetPidMaxValueEnglish "
    "GetPidMaxValueMetric GetPidAverageValueEnglish GetPidAverageValueMetric GetPidTimeStamp "
    "PidValue English Metric PidState GetDataValue SetDataValue IsDataValueSet GetRequiredPids "
    "AddRequiredPid ";

// The commands of documentation comments.
const char kDocCommentWords[] =
    "a addindex addtogroup anchor arg attention author b brief bug c class code date def "
    "defgroup deprecated dontinclude e em endcode endhtmlonly endif endlatexonly endlink "
    "endverbatim enum example exception f$ f[ f] file fn hideinitializer htmlinclude htmlonly "
    "if image include ingroup internal invariant interface latexonly li line link mainpage name "
    "namespace nosubgrouping note overload p page par param post pre ref relates remarks return "
    "retval sa section see showinitializer since skip skipline struct subsection test throw todo "
    "typedef union until var verbatim verbinclude version warning weakgroup $ @ \"\" & < > # { }";

// Builds the table on the first call and keeps it for the rest of the run, so pointers to its
// entries stay valid. A further language is one more entry here.
const std::vector<LanguageSettings>& LanguageTable() {
    static const std::vector<LanguageSettings> table = {
        {kScriptLanguage,
         wxSTC_LEX_CPP,
         {
             {wxSTC_C_DEFAULT, "BLACK", false},
             {wxSTC_C_COMMENT, "FOREST GREEN", false},
             {wxSTC_C_COMMENTLINE, "FOREST GREEN", false},
             {wxSTC_C_COMMENTDOC, "FOREST GREEN", false},
             {wxSTC_C_NUMBER, "SIENNA", false},
             {wxSTC_C_WORD, "BLUE", false},
             {wxSTC_C_STRING, "BROWN", false},
             {wxSTC_C_CHARACTER, "KHAKI", false},
             {wxSTC_C_UUID, "ORCHID", false},
             {wxSTC_C_PREPROCESSOR, "GREY", false},
             {wxSTC_C_OPERATOR, "BLACK", false},
             {wxSTC_C_IDENTIFIER, "GREY", false},
             {wxSTC_C_STRINGEOL, "BROWN", false},
             {wxSTC_C_VERBATIM, "BLACK", false},
             {wxSTC_C_REGEX, "ORCHID", false},
             {wxSTC_C_COMMENTLINEDOC, "FOREST GREEN", true},
             {wxSTC_C_WORD2, "RED", false},
             {wxSTC_C_COMMENTDOCKEYWORD, "CORNFLOWER BLUE", false},
             {wxSTC_C_COMMENTDOCKEYWORDERROR, "RED", false},
         },
         {kCppKeywords, kScriptApiWords, kDocCommentWords}},
    };
    return table;
}

// Makes the font on request rather than as a static object, since a wxFont needs the toolkit to be
// running.
wxFont EditorFont(bool italic) {
    return wxFont(9, wxFONTFAMILY_MODERN, italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
                  wxFONTWEIGHT_NORMAL);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ScriptEditorDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ScriptEditorDialog, wxDialog)
    EVT_BUTTON(ScriptEditorDialog::kTestScriptId, ScriptEditorDialog::OnTestScript)
    EVT_BUTTON(wxID_OK, ScriptEditorDialog::OnSave)
wxEND_EVENT_TABLE();
// clang-format on

ScriptEditorDialog::ScriptEditorDialog() : prompts_(&WindowScriptDialogPrompts()) {}

// The record and the prompts are set before the body runs, because Create already fills the
// controls from the record. The reply target, a member with its own initialiser, is also in place
// by then.
ScriptEditorDialog::ScriptEditorDialog(const PidScriptInfo& record, wxWindow* parent, wxWindowID id,
                                       const wxString& title, const wxPoint& position,
                                       const wxSize& size, long style)
    : record_(record), prompts_(&WindowScriptDialogPrompts()) {
    Create(parent, id, title, position, size, style);
}

bool ScriptEditorDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                const wxPoint& position, const wxSize& size, long style) {
    // Keeps command events that this dialog leaves unhandled from climbing to the parent window;
    // the script list dialog, for one, has its own handler for wxID_OK.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    // The event type is made at static initialisation in another unit: bound here, not in
    // the static table.
    Bind(wxEventTypeTag<wxEvent>(EVT_SCRIPT_TEST_RESULT), &ScriptEditorDialog::OnScriptTestResult,
         this);
    // The order matters: the sizer that is measured next and the editor and grid that are set up
    // below exist only after this call.
    CreateControls();
    // Fits the dialog to its controls and makes that its smallest size, so the 500 by 350 editor
    // can outweigh a smaller size passed in.
    GetSizer()->SetSizeHints(this);
    Centre();
    InitializeEditorPrefs(kScriptLanguage);
    FillPropertyGrid();
    return true;
}

// Stacks the grid, the editor and the button row. The grid keeps its height of 150 and the editor,
// with proportion 1, takes the extra height. Cancel has no handler here: the toolkit's own one
// ends the dialog, and the record stays as it was.
void ScriptEditorDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, wxID_STATIC, _("Parameter Properties:")), 0,
             wxALIGN_LEFT | wxALL, 5);
    grid_ = new wxPropertyGrid(this, kPropertyGridId, wxDefaultPosition, wxSize(100, 150),
                               wxPG_DEFAULT_STYLE | wxBORDER_SIMPLE);
    top->Add(grid_, 0, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticText(this, wxID_STATIC, _("Parameter Script:")), 0, wxALIGN_LEFT | wxALL,
             5);
    editor_ = new wxStyledTextCtrl(this, kEditorId, wxDefaultPosition, wxSize(500, 350),
                                   wxBORDER_SIMPLE, "stcwindow");
    top->Add(editor_, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
    buttons->Add(new wxButton(this, kTestScriptId, _("&Test Script")), 0, wxALL, 5);
    // A stretching gap that keeps Test Script at the left and pushes Save and Cancel to the right.
    buttons->Add(5, 5, 1, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_OK, _("&Save Script")), 0, wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALL, 5);
}

// Goes from the general to the particular: all styles are reset, then the predefined ones get the
// plain font, then the language's slots get their own look. A later step overwrites an earlier
// one, so the order has to stay.
void ScriptEditorDialog::InitializeEditorPrefs(const wxString& language) {
    editor_->StyleClearAll();
    const LanguageSettings* settings = nullptr;
    for (const LanguageSettings& entry : LanguageTable()) {
        if (language == entry.name) settings = &entry;
    }
    if (settings == nullptr) return;
    editor_->SetLexer(settings->lexer);

    editor_->SetMarginType(1, wxSTC_MARGIN_NUMBER);
    editor_->SetMarginWidth(1, 25);
    // These colours survive the font loop below, which changes font attributes only.
    editor_->StyleSetBackground(wxSTC_STYLE_LINENUMBER, wxColour(192, 192, 192));
    editor_->StyleSetForeground(wxSTC_STYLE_LINENUMBER, *wxBLACK);

    // Gives the fixed-pitch font to every style number below the last predefined one, so text in a
    // slot that the table does not list matches the rest.
    for (int style = 0; style < wxSTC_STYLE_LASTPREDEFINED; ++style) {
        editor_->StyleSetFont(style, EditorFont(false));
    }
    editor_->StyleSetForeground(wxSTC_STYLE_DEFAULT, wxColour("DARK GREY"));
    editor_->StyleSetForeground(wxSTC_STYLE_INDENTGUIDE, wxColour("DARK GREY"));

    // Must follow the loop above, which would otherwise turn the italic slot upright again.
    for (const SlotStyle& slot : settings->slots) {
        editor_->StyleSetFont(slot.slot, EditorFont(slot.italic));
        editor_->StyleSetForeground(slot.slot, wxColour(slot.foreground));
        editor_->StyleSetBackground(slot.slot, wxColour("WHITE"));
        editor_->StyleSetCase(slot.slot, wxSTC_CASE_MIXED);
        editor_->StyleSetVisible(slot.slot, true);
    }
    // The position in the vector is the lexer's list number. List 0 colours "while" blue as a C++
    // word, list 1 colours "Obdii" red as a second-set word, and list 2 colours "param" cornflower
    // blue as a documentation command. Swapping entries would swap the colours.
    for (size_t list = 0; list < settings->keywords.size(); ++list) {
        editor_->SetKeyWords(static_cast<int>(list), settings->keywords[list]);
    }

    // Tab width and indent are both 4, so one press of Tab indents by one level and is stored as a
    // tab character.
    editor_->SetTabWidth(4);
    editor_->SetUseTabs(true);
    editor_->SetTabIndents(true);
    editor_->SetBackSpaceUnIndents(true);
    editor_->SetIndent(4);
    editor_->SetViewEOL(false);
    editor_->SetIndentationGuides(wxSTC_IV_NONE);
    editor_->SetEdgeMode(wxSTC_EDGE_NONE);
    editor_->SetViewWhiteSpace(wxSTC_WS_INVISIBLE);
    editor_->SetOvertype(false);
    editor_->SetReadOnly(false);
    editor_->SetWrapMode(wxSTC_WRAP_NONE);
}

// Shows record_ in the controls. Each property has a translated label for the user and a fixed
// name for the code; ReadPropertyGrid looks values up by that name, so a renamed property must be
// changed in both places.
void ScriptEditorDialog::FillPropertyGrid() {
    grid_->Clear();
    grid_->Append(
        new wxStringProperty(_("Parameter ID"), "UniqueId", EditorFromBase(record_.UniqueId)));
    grid_->Append(new wxStringProperty(_("Name"), "Name", EditorFromBase(record_.Name)));
    grid_->Append(
        new wxStringProperty(_("Category"), "Category", EditorFromBase(record_.Category)));
    grid_->Append(new wxStringProperty(_("Manufacturer"), "Manufacturer",
                                       EditorFromBase(record_.Manufacturer)));
    grid_->Append(new wxStringProperty(_("English Units"), "EnglishUnits",
                                       EditorFromBase(record_.EnglishUnits)));
    grid_->Append(new wxStringProperty(_("Metric Units"), "MetricUnits",
                                       EditorFromBase(record_.MetricUnits)));
    // Priority is shown as a choice, so the stored value is turned into an index here and the
    // chosen text is turned back into a priority on reading.
    wxPGChoices priorities(ScriptPriorityChoices());
    grid_->Append(new wxEnumProperty(_("Priority"), "Priority", priorities,
                                     ScriptPriorityChoiceIndex(record_.Priority)));
    grid_->Append(
        new wxIntProperty(_("English Precision"), "EnglishPrecision", record_.EnglishPrecision));
    grid_->Append(
        new wxIntProperty(_("Metric Precision"), "MetricPrecision", record_.MetricPrecision));
    grid_->Append(
        new wxIntProperty(_("Execution Order"), "ExecutionOrder", record_.ExecutionOrder));
    grid_->Refresh();
    editor_->SetText(EditorFromBase(record_.PidScript));
}

// Overwrites only the fields that have a property, and the script; anything else in the record
// stays as the caller passed it. Callers therefore pass a filled record, not an empty one.
void ScriptEditorDialog::ReadPropertyGrid(PidScriptInfo& record) const {
    auto text = [this](const char* name) {
        return EditorToBase(grid_->GetPropertyValueAsString(name));
    };
    auto number = [this](const char* name) {
        return static_cast<int32_t>(grid_->GetPropertyValueAsLong(name));
    };
    record.UniqueId = text("UniqueId");
    record.Name = text("Name");
    record.Category = text("Category");
    record.Manufacturer = text("Manufacturer");
    record.EnglishUnits = text("EnglishUnits");
    record.MetricUnits = text("MetricUnits");
    // The old priority goes along with the chosen text, so it must be read before this assignment
    // replaces it.
    record.Priority =
        ScriptPriorityFromChoice(grid_->GetPropertyValueAsString("Priority"), record.Priority);
    record.EnglishPrecision = number("EnglishPrecision");
    record.MetricPrecision = number("MetricPrecision");
    record.ExecutionOrder = number("ExecutionOrder");
    record.PidScript = EditorToBase(editor_->GetText());
}

// Works on a copy, so that a test followed by Cancel still leaves record_ as it came.
void ScriptEditorDialog::OnTestScript(wxCommandEvent&) {
    PidScriptInfo tested = record_;
    ReadPropertyGrid(tested);
    // Posting returns without a result. The dialog names itself as the receiver, and
    // OnScriptTestResult gets the answer.
    PostObdiiCommand(TestScriptCommandEvent(tested, this));
}

void ScriptEditorDialog::OnSave(wxCommandEvent& event) {
    ReadPropertyGrid(record_);
    // Lets the toolkit's own OK handling run, which ends ShowModal with wxID_OK. Without it the
    // dialog would stay open. The record is complete by then for GetPidScriptInfo.
    event.Skip();
}

void ScriptEditorDialog::OnScriptTestResult(wxEvent& event) {
    // The cast rests on the Bind call in Create, which connects this handler to the test result
    // event alone.
    const auto& result = static_cast<const ScriptTestResultEvent&>(event);
    if (result.IsOk()) {
        prompts_->ShowMessage(result.GetMessage(), _("Script Test Successful!"), wxOK | wxCENTRE,
                              this);
    } else {
        prompts_->ShowMessage(result.GetMessage(), _("Script Test Failed!"),
                              wxOK | wxICON_ERROR | wxCENTRE, this);
    }
}
