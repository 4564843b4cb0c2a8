// The script editor under a display: the grid and the editor filled from the record, what Save
// and Cancel leave in it, tests through the real worker and their result boxes, an answer to a
// dialog that is gone, and the highlighting of the script.
#include "settings/script_editor_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stc/stc.h>

#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "settings/scripts/pid_script_list.h"
#include "tests/resources/gui_test_fixture.h"
#include "tests/settings/script_dialogs_fixture.h"

namespace {

using scripttest::ScriptRecord;
using scriptstest::ExpectSamePidScript;

const long kEditorStyle = wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER;

class ScriptEditorDialogTest : public scripttest::ScriptDialogTest {
protected:
    // The dialog is made on the heap as a child of the frame, so the test ends it with Destroy or
    // delete. The recording prompts are set before the caller can click, so that a result box is
    // recorded and answered at once instead of waiting for a user.
    ScriptEditorDialog* MakeDialog(const PidScriptInfo& record) {
        auto* dialog =
            new ScriptEditorDialog(record, window_, ScriptEditorDialog::kDialogId, "Script Editor",
                                   wxDefaultPosition, wxSize(400, 300), kEditorStyle);
        dialog->SetPrompts(&prompts_);
        return dialog;
    }
    // Reads the text the grid shows for a property, as UTF-8, so that it can be compared with
    // literals that hold UTF-8 bytes.
    static std::string Value(ScriptEditorDialog* dialog, const char* name) {
        return dialog->GetPropertyGrid()->GetPropertyValueAsString(name).ToStdString(wxConvUTF8);
    }
};

TEST_F(ScriptEditorDialogTest, TheGridAndTheEditorShowTheRecord) {
    // The id carries a character outside ASCII and the name an ampersand and angle brackets, so a
    // conversion or an escape on the way into the grid would show in the comparisons below.
    PidScriptInfo record = ScriptRecord("SCRIPT.\xC3\x9C", "Ladedruck & <Boost>", "var x = 1;\n");
    ScriptEditorDialog* dialog = MakeDialog(record);
    EXPECT_EQ(wxString("ScriptEditorDialog"), dialog->GetClassInfo()->GetClassName());
    EXPECT_EQ(wxString("wxDialog"), dialog->GetClassInfo()->GetBaseClassName1());
    // Makes the dialog by its class name through the toolkit's runtime class table. The object
    // never becomes a window on the screen, so it is owned by a plain smart pointer and not given
    // to Destroy.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("ScriptEditorDialog"));
    EXPECT_NE(nullptr, dynamic_cast<ScriptEditorDialog*>(made.get()));
    EXPECT_EQ(wxString("dialog"), dialog->GetName());
    EXPECT_TRUE(dialog->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_EQ(ScriptEditorDialog::kDialogId, dialog->GetId());
    EXPECT_EQ(ScriptEditorDialog::kPropertyGridId, dialog->GetPropertyGrid()->GetId());
    EXPECT_EQ(ScriptEditorDialog::kEditorId, dialog->GetEditor()->GetId());
    EXPECT_EQ(wxString("stcwindow"), dialog->GetEditor()->GetName());
    for (int id : {int(ScriptEditorDialog::kTestScriptId), int(wxID_OK), int(wxID_CANCEL)}) {
        EXPECT_NE(nullptr, dynamic_cast<wxButton*>(dialog->FindWindow(id))) << id;
    }
    EXPECT_EQ("&Test Script", dialog->FindWindow(ScriptEditorDialog::kTestScriptId)->GetLabel());
    EXPECT_EQ("&Save Script", dialog->FindWindow(wxID_OK)->GetLabel());

    // Collects label and name of the properties in the order the grid walks them. Comparing whole
    // vectors pins the order and the number of rows as well as the texts, so a new, missing or
    // moved property fails here.
    std::vector<std::pair<std::string, std::string>> properties;
    wxPropertyGrid* grid = dialog->GetPropertyGrid();
    for (wxPropertyGridIterator it = grid->GetIterator(); !it.AtEnd(); ++it) {
        properties.emplace_back((*it)->GetLabel().ToStdString(), (*it)->GetName().ToStdString());
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Parameter ID", "UniqueId"},
        {"Name", "Name"},
        {"Category", "Category"},
        {"Manufacturer", "Manufacturer"},
        {"English Units", "EnglishUnits"},
        {"Metric Units", "MetricUnits"},
        {"Priority", "Priority"},
        {"English Precision", "EnglishPrecision"},
        {"Metric Precision", "MetricPrecision"},
        {"Execution Order", "ExecutionOrder"}};
    EXPECT_EQ(expected, properties);
    EXPECT_EQ("SCRIPT.\xC3\x9C", Value(dialog, "UniqueId"));
    EXPECT_EQ("Ladedruck & <Boost>", Value(dialog, "Name"));
    EXPECT_EQ("SCRIPT", Value(dialog, "Category"));
    EXPECT_EQ("Test", Value(dialog, "Manufacturer"));
    EXPECT_EQ("psi", Value(dialog, "EnglishUnits"));
    EXPECT_EQ("kPa", Value(dialog, "MetricUnits"));
    EXPECT_EQ("2", Value(dialog, "Priority"));
    EXPECT_EQ("1", Value(dialog, "EnglishPrecision"));
    EXPECT_EQ("2", Value(dialog, "MetricPrecision"));
    EXPECT_EQ("4", Value(dialog, "ExecutionOrder"));
    EXPECT_EQ("var x = 1;\n", dialog->GetEditor()->GetText());
    dialog->Destroy();
}

TEST_F(ScriptEditorDialogTest, PriorityShowsAsAChoiceAndSaveStoresIt) {
    const struct Case {
        int32_t priority;
        const char* shown;
        // The choice offers 1 to 3, and a stored value outside that range falls back to 1. A
        // record with priority 9 therefore shows "1", and Save writes 1 into it even though nobody
        // touched the field; 2 shows "2" and stays 2.
        int32_t saved;
    } cases[] = {{0, "1", 1}, {1, "1", 1}, {2, "2", 2}, {3, "3", 3}, {9, "1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priority);
        PidScriptInfo record = ScriptRecord("SCRIPT.P", "P", "x");
        record.Priority = c.priority;
        ScriptEditorDialog dialog(record, window_, ScriptEditorDialog::kDialogId, "Script Editor",
                                  wxDefaultPosition, wxSize(400, 300), kEditorStyle);
        EXPECT_EQ(c.shown, Value(&dialog, "Priority"));
        // ShowModal does not return until the dialog ends, so the click has to be queued first. It
        // runs once the modal loop handles its pending events.
        dialog.CallAfter([&dialog] { Click(&dialog, wxID_OK); });
        EXPECT_EQ(wxID_OK, dialog.ShowModal());
        // Only the priority may differ from the record, so this also checks that the other fields
        // survive a Save without edits.
        PidScriptInfo expected = record;
        expected.Priority = c.saved;
        ExpectSamePidScript(expected, dialog.GetPidScriptInfo());
    }
}

TEST_F(ScriptEditorDialogTest, SaveTakesTheEditsAndCancelLeavesTheRecord) {
    const PidScriptInfo record = ScriptRecord("SCRIPT.E", "Before", "before();");
    // The same edits are made in both rounds and only the button differs, so a difference in the
    // outcome comes from Save or Cancel alone. Each round starts from the unchanged record with a
    // new dialog.
    for (int button : {int(wxID_OK), int(wxID_CANCEL)}) {
        SCOPED_TRACE(button);
        ScriptEditorDialog dialog(record, window_, ScriptEditorDialog::kDialogId, "Script Editor",
                                  wxDefaultPosition, wxSize(400, 300), kEditorStyle);
        dialog.CallAfter([&dialog, button] {
            wxPropertyGrid* grid = dialog.GetPropertyGrid();
            grid->SetPropertyValue("UniqueId", "script.e2");
            grid->SetPropertyValue("Name", wxString::FromUTF8("After \xE2\x9C\x93"));
            grid->SetPropertyValue("MetricUnits", "bar");
            // The grid takes a choice by its index, counted from zero, while the record stores the
            // priority itself: index 2 is the choice "3", and Save is expected to store 3.
            grid->SetPropertyValue("Priority", 2L);  // the third choice
            grid->SetPropertyValue("EnglishPrecision", 5L);
            grid->SetPropertyValue("ExecutionOrder", 12L);
            dialog.GetEditor()->SetText("after();\n\tdone();");
            Click(&dialog, button);
        });
        EXPECT_EQ(button, dialog.ShowModal());
        PidScriptInfo expected = record;
        // After Cancel the expected record stays as it was, although the grid and the editor held
        // the edits when the dialog closed.
        if (button == wxID_OK) {
            expected.UniqueId = "script.e2";
            expected.Name = "After \xE2\x9C\x93";
            expected.MetricUnits = "bar";
            expected.Priority = 3;
            expected.EnglishPrecision = 5;
            expected.ExecutionOrder = 12;
            expected.PidScript = "after();\n\tdone();";
        }
        ExpectSamePidScript(expected, dialog.GetPidScriptInfo());
    }
}

TEST_F(ScriptEditorDialogTest, ATestRunsOnTheWorkerAndShowsItsResult) {
    // A fatal failure inside a helper only leaves that helper. The macro passes it on, so that the
    // test does not go on without its setup.
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    const struct Case {
        const char* name;
        bool empty;  // the script emptied in the editor before the test
        const char* text;
        const char* caption;
        bool error;
    } cases[] = {
        {"the default template", false, "PidValue.English = 0\nPidValue.Metric = 0",
         "Script Test Successful!", false},
        {"an empty script", true, "Error: script is empty!", "Script Test Failed!", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PidScriptInfo record = MakeDefaultScriptPid("SCRIPT.000");
        ScriptEditorDialog* dialog = MakeDialog(record);
        dialog->Show();
        // The record still holds the template here and only the editor is empty. The expected
        // error thus shows that the test takes the script from the editor and not from the record.
        if (c.empty) dialog->GetEditor()->ClearAll();
        // The wait below ends as soon as a message is there, so a box left from the previous case
        // would end it too early.
        prompts_.messages.clear();
        Click(dialog, ScriptEditorDialog::kTestScriptId);
        // The click only starts the test. The result comes back from the worker later, and its box
        // can appear only while events are being handled here.
        ASSERT_TRUE(PumpUntil([this] { return !prompts_.messages.empty(); }));
        ASSERT_EQ(1u, prompts_.messages.size());
        const auto& shown = prompts_.messages[0];
        EXPECT_EQ(c.text, shown.text);
        EXPECT_EQ(c.caption, shown.caption);
        EXPECT_EQ(c.error, (shown.style & wxICON_ERROR) != 0);
        EXPECT_TRUE((shown.style & wxOK) != 0);
        EXPECT_EQ(dialog, shown.parent);
        // A test changes nothing of the record.
        ExpectSamePidScript(record, dialog->GetPidScriptInfo());
        dialog->Destroy();
        // Destroy leaves the window in place until idle time; pumping here lets it go before the
        // next case makes its own dialog.
        Pump();
    }
}

TEST_F(ScriptEditorDialogTest, AnAnswerToAClosedDialogIsDropped) {
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    // Recording starts before the clicks, so the worker's lines about both scripts are caught.
    apptest::MessageRecorder lines;
    // The live dialog is made first: a window made after the other is deleted may take its
    // address, and the registry knows windows only by their address.
    ScriptEditorDialog* live = MakeDialog(ScriptRecord("SCRIPT.LIVE", "l",
                                                       "Obdii.PidValue.English = 2;\n"
                                                       "Obdii.PidValue.Metric = 3;"));
    live->Show();
    {
        // The worker cannot take a command while the lock is held here: both tests are queued
        // before it runs the first, and the first dialog is gone by then.
        ObdiiScopedLock hold;
        // If the lock were not held, the worker could run the first test before its dialog is
        // deleted, and the case under test would not arise.
        ASSERT_TRUE(hold.Held());
        ScriptEditorDialog* closed = MakeDialog(ScriptRecord("SCRIPT.GONE", "g",
                                                             "Obdii.PidValue.English = 1;\n"
                                                             "Obdii.PidValue.Metric = 1;"));
        Click(closed, ScriptEditorDialog::kTestScriptId);
        // A plain delete ends the dialog at once. Destroy would keep it until idle time, and it
        // could still be there when the answer arrives.
        delete closed;
        Click(live, ScriptEditorDialog::kTestScriptId);
    }
    ASSERT_TRUE(PumpUntil([this] { return !prompts_.messages.empty(); }));
    // The wait ends with the first box. Handling what is still pending gives a wrong second box
    // the chance to appear before the boxes are counted.
    Pump();
    // Both scripts must have reached the worker. Without this check, a test that was never run for
    // the deleted dialog would look the same as an answer that was dropped.
    EXPECT_EQ(1, lines.Count(ObdiiMessageKind::kInfo, "Testing script for PID: SCRIPT.GONE"));
    EXPECT_EQ(1, lines.Count(ObdiiMessageKind::kInfo, "Testing script for PID: SCRIPT.LIVE"));
    ASSERT_EQ(1u, prompts_.messages.size()) << "only the live dialog shows an answer";
    EXPECT_EQ(live, prompts_.messages[0].parent);
    // The values, then the engine's note that the script names no required PIDs.
    EXPECT_EQ(0u, prompts_.messages[0].text.find("PidValue.English = 2\nPidValue.Metric = 3\n"));
    live->Destroy();
}

// Counts the pixels of the rectangle that are mostly of one primary colour.
int CountPixels(const wxImage& image, const wxRect& rect, bool (*match)(int r, int g, int b)) {
    int count = 0;
    // The rectangle is cut to the picture, so no pixel outside it is read: with a height of 100, a
    // rectangle from -3 to 120 is counted from row 0 to row 99. A rectangle that is empty or lies
    // wholly outside gives 0.
    for (int y = std::max(0, rect.GetTop()); y <= std::min(image.GetHeight() - 1, rect.GetBottom());
         ++y) {
        for (int x = std::max(0, rect.GetLeft());
             x <= std::min(image.GetWidth() - 1, rect.GetRight()); ++x) {
            if (match(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))) ++count;
        }
    }
    return count;
}

TEST_F(ScriptEditorDialogTest, TheScriptIsHighlightedAndThePictureSaved) {
    PidScriptInfo record = MakeDefaultScriptPid("SCRIPT.000");
    // Adds a documentation comment with one known and one unknown keyword, so that the two styles
    // for such keywords have text to apply to.
    record.PidScript += "/** @param x @bogus */\n";
    ScriptEditorDialog* dialog = MakeDialog(record);
    dialog->Show();
    dialog->Raise();
    Pump();
    wxStyledTextCtrl* editor = dialog->GetEditor();
    // Styles the whole text now. The control otherwise styles text as it needs it for painting,
    // and the style bytes read below could still be unset.
    editor->Colourise(0, -1);
    EXPECT_EQ(wxSTC_LEX_CPP, editor->GetLexer());
    EXPECT_EQ(wxSTC_MARGIN_NUMBER, editor->GetMarginType(1));
    EXPECT_EQ(25, editor->GetMarginWidth(1));
    EXPECT_EQ(wxColour(192, 192, 192), editor->StyleGetBackground(wxSTC_STYLE_LINENUMBER));
    EXPECT_EQ(4, editor->GetTabWidth());
    EXPECT_TRUE(editor->GetUseTabs());
    EXPECT_EQ(wxSTC_WRAP_NONE, editor->GetWrapMode());
    EXPECT_FALSE(editor->GetReadOnly());

    // The offsets found in this string are used as positions in the editor. Those count bytes, so
    // the two agree as long as the text is plain ASCII.
    const std::string text = editor->GetText().ToStdString();
    const struct Word {
        const char* word;
        int style;
        const char* colour;
    } words[] = {
        {"GetPidValueEnglish", wxSTC_C_WORD2, "RED"},
        {"var EngineRPM", wxSTC_C_WORD, "BLUE"},
        {"null", wxSTC_C_IDENTIFIER, "GREY"},
        {"// Below", wxSTC_C_COMMENTLINE, "FOREST GREEN"},
        {"10;", wxSTC_C_NUMBER, "SIENNA"},
        {"\"SAE.RPM\"", wxSTC_C_STRING, "BROWN"},
        {"@param", wxSTC_C_COMMENTDOCKEYWORD, "CORNFLOWER BLUE"},
        {"@bogus", wxSTC_C_COMMENTDOCKEYWORDERROR, "RED"},
    };
    for (const Word& w : words) {
        SCOPED_TRACE(w.word);
        const size_t at = text.find(w.word);
        ASSERT_NE(std::string::npos, at);
        EXPECT_EQ(w.style, editor->GetStyleAt(static_cast<int>(at)));
        EXPECT_EQ(wxColour(w.colour), editor->StyleGetForeground(w.style));
        EXPECT_EQ(wxColour("WHITE"), editor->StyleGetBackground(w.style));
    }
    EXPECT_TRUE(editor->StyleGetItalic(wxSTC_C_COMMENTLINEDOC));
    EXPECT_FALSE(editor->StyleGetItalic(wxSTC_C_COMMENTLINE));

    // On screen the API word is drawn in red and the keyword in blue, once the dialog has
    // been painted.
    auto wordRect = [editor, &text](const char* word, size_t length) {
        const int at = static_cast<int>(text.find(word));
        const wxPoint from = editor->PointFromPosition(at);
        const wxPoint to = editor->PointFromPosition(at + static_cast<int>(length));
        // Covers one line of text from the word's first character to the position after its last.
        // With "var EngineRPM" and a length of 3, the search uses both words but the rectangle
        // holds just "var".
        return wxRect(from.x, from.y, to.x - from.x, editor->TextHeight(0));
    };
    const wxRect api = wordRect("GetPidValueEnglish", 18);
    const wxRect keyword = wordRect("var EngineRPM", 3);
    // The limits count strong colour only. Pure red (255, 0, 0) matches, while a smoothed edge
    // pixel such as (255, 128, 128) does not, because its green is not below 90. This is why the
    // counts asked for below are small.
    auto red = [](int r, int g, int b) { return r > 150 && g < 90 && b < 90; };
    auto blue = [](int r, int g, int b) { return b > 150 && r < 90 && g < 90; };
    wxImage shot;
    // Painting reaches the screen some time after Show, so a new picture is taken on each try
    // until both colours are there. The last picture stays in shot for the two checks that follow.
    EXPECT_TRUE(PumpUntil([&] {
        shot = guitest::ScreenImageOf(editor->GetScreenRect());
        return CountPixels(shot, api, red) > 10 && CountPixels(shot, keyword, blue) > 5;
    }));
    // The opposite colours must be absent, so that a window drawn in one colour or a misplaced
    // rectangle does not pass.
    EXPECT_EQ(0, CountPixels(shot, keyword, red));
    EXPECT_EQ(0, CountPixels(shot, api, blue));

    const std::string path = OutputPath("script_editor_dialog.png");
    ASSERT_TRUE(guitest::ScreenImageOf(dialog->GetScreenRect()).SaveFile(path, wxBITMAP_TYPE_PNG))
        << path;
    dialog->Destroy();
}

}  // namespace
