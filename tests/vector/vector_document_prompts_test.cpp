// The windows a dashboard load asks through: the password entry with its texts, its answer
// and its Cancel, the wrong-password message, and the busy cursor.
#include "vector/vector_document_prompts.h"

#include <gtest/gtest.h>

#include <wx/display.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/app/app_gui_fixture.h"

namespace {

// Copies the bytes out of the temporary UTF-8 buffer, so the result compares byte for byte with
// literals such as "Passwort n\xC3\xB6tig" whatever the locale.
std::string VectorUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// Every static text and the first text box inside the window.
void CollectTexts(wxWindow* window, std::vector<std::string>& texts, wxTextCtrl** entry) {
    // Walks depth first, each child before its own children. The caller must set *entry to nullptr
    // first, since the null check keeps a later text box from replacing the first one found.
    for (wxWindow* child : window->GetChildren()) {
        if (auto* label = dynamic_cast<wxStaticText*>(child)) {
            texts.push_back(VectorUtf8(label->GetLabel()));
        }
        if (auto* box = dynamic_cast<wxTextCtrl*>(child)) {
            if (*entry == nullptr) *entry = box;
        }
        CollectTexts(child, texts, entry);
    }
}

// Stands in for the user: looks at the dialog, types the answer and presses the button, or
// answers a message box at once.
class PromptUser : public wxModalDialogHook {
public:
    // While registered, the hook sees each modal dialog that wx is about to show. It has to be
    // unregistered before it dies, or wx would call into a destroyed object.
    PromptUser() { Register(); }
    ~PromptUser() override { Unregister(); }

    std::string typed;
    int button = wxID_OK;
    std::string screenshot;

    std::string title;
    std::vector<std::string> texts;
    std::string initialEntry;
    bool passwordStyle = false;
    bool hasParent = true;
    wxPoint centre;
    std::string boxCaption;
    std::string boxMessage;
    long boxStyle = 0;

protected:
    // wx calls this before the dialog is shown. A result other than wxID_NONE becomes the answer
    // of ShowModal without the dialog appearing, which is how message boxes end here; wxID_NONE
    // lets the password entry open as usual.
    int Enter(wxDialog* dialog) override {
        hasParent = dialog->GetParent() != nullptr;
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            boxCaption = VectorUtf8(box->GetCaption());
            boxMessage = VectorUtf8(box->GetMessage());
            boxStyle = box->GetMessageDialogStyle();
            return wxID_OK;
        }
        // The dialog is not on screen yet, so the work is queued and runs from the event loop once
        // the dialog is up. The lambda holds this and dialog as raw pointers, so the PromptUser
        // must stay in scope until the prompt returns.
        dialog->CallAfter([this, dialog] {
            PumpWindowEvents();
            title = VectorUtf8(dialog->GetTitle());
            // Top-left corner plus half the size: a 400 by 200 dialog at (100, 100) has its centre
            // at (300, 200).
            centre = dialog->GetScreenRect().GetPosition() + dialog->GetSize() / 2;
            wxTextCtrl* entry = nullptr;
            CollectTexts(dialog, texts, &entry);
            ASSERT_NE(nullptr, entry);
            initialEntry = VectorUtf8(entry->GetValue());
            passwordStyle = entry->HasFlag(wxTE_PASSWORD);
            entry->SetValue(wxString::FromUTF8(typed.c_str()));
            if (!screenshot.empty()) {
                EXPECT_TRUE(SaveWindowScreenshotAs(dialog, std::string(ORV_TEST_BINARY_DIR) + "/" +
                                                               screenshot + ".png"));
            }
            // Presses the button without a mouse: the event carries the button's id and goes
            // straight to the dialog's handler, which is what lets the modal call return.
            wxCommandEvent click(wxEVT_BUTTON, button);
            click.SetEventObject(dialog->FindWindow(button));
            dialog->GetEventHandler()->ProcessEvent(click);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

class VectorDocumentPromptsTest : public ::testing::Test {
protected:
    void SetUp() override { ORV_NEED_DISPLAY(); }
    WindowZandelDocumentPrompts prompts_;
};

TEST_F(VectorDocumentPromptsTest, ThePasswordEntryAsksWithItsTextsAndGivesTheTypedText) {
    // The accented text is split into two literals because a hex escape takes every hex digit that
    // follows, and the c of "cret" would be read as part of \xA9. The cancel case types a text yet
    // expects an empty answer.
    const struct {
        const char* name;
        ZandelPasswordKind kind;
        const char* prompt;
        const char* typed;
        int button;
        const char* answer;
    } cases[] = {
        {"open", ZandelPasswordKind::kOpen, "Please enter the password to open this dashboard:",
         "s\xC3\xA9"
         "cret",
         wxID_OK,
         "s\xC3\xA9"
         "cret"},
        {"edit", ZandelPasswordKind::kEdit,
         "Please enter the password to edit this dashboard:", "Edit Me", wxID_OK, "Edit Me"},
        {"cancel", ZandelPasswordKind::kOpen, "Please enter the password to open this dashboard:",
         "typed then cancelled", wxID_CANCEL, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new user for each case starts with empty texts and takes its hook away before the next
        // case registers another.
        PromptUser user;
        user.typed = c.typed;
        user.button = c.button;
        if (c.kind == ZandelPasswordKind::kEdit) user.screenshot = "vector_password_entry";
        BaseString answer = prompts_.AskPassword(c.kind);
        EXPECT_EQ(c.answer, std::string(answer.c_str()));
        EXPECT_EQ("This Dashboard Requires a Password", user.title);
        EXPECT_NE(user.texts.end(), std::find(user.texts.begin(), user.texts.end(), c.prompt));
        EXPECT_EQ("", user.initialEntry);
        EXPECT_TRUE(user.passwordStyle);
        EXPECT_FALSE(user.hasParent);
        // Centred on the screen it appears on.
        wxRect screen = wxDisplay(wxDisplay::GetFromPoint(user.centre)).GetGeometry();
        wxPoint middle = screen.GetPosition() + screen.GetSize() / 2;
        // The 40 pixel margin allows for small placement differences: on a 1920 by 1080 screen at
        // the origin the centre may lie between 920 and 1000 across.
        EXPECT_NEAR(middle.x, user.centre.x, 40);
        EXPECT_NEAR(middle.y, user.centre.y, 40);
    }
}

TEST_F(VectorDocumentPromptsTest, AWrongPasswordIsAnErrorBoxAndTheBusyCursorNests) {
    PromptUser user;
    // Returns without anyone at the keyboard, because the hook answers the box with wxID_OK before
    // it is shown.
    prompts_.ShowInvalidPassword();
    EXPECT_EQ("Error", user.boxCaption);
    EXPECT_EQ("Invalid Password!", user.boxMessage);
    EXPECT_TRUE(user.boxStyle & wxICON_ERROR);
    EXPECT_TRUE(user.boxStyle & wxOK);
    EXPECT_FALSE(user.boxStyle & wxCANCEL);

    // The busy state belongs to the whole program, so it is checked before the pair of calls as
    // well; otherwise a cursor left busy earlier could pass for the work of BeginBusy.
    EXPECT_FALSE(wxIsBusy());
    prompts_.BeginBusy();
    EXPECT_TRUE(wxIsBusy());
    prompts_.EndBusy();
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(VectorDocumentPromptsTest, TheTextsAreTranslated) {
    ScopedTestTranslations german(
        {{"This Dashboard Requires a Password", "Passwort n\xC3\xB6tig"},
         {"Please enter the password to edit this dashboard:", "Bitte Passwort eingeben:"}});
    // Both texts come from static functions, so the translation is checked without opening a
    // dialog.
    EXPECT_EQ("Passwort n\xC3\xB6tig", VectorUtf8(WindowZandelDocumentPrompts::PasswordTitle()));
    EXPECT_EQ("Bitte Passwort eingeben:",
              VectorUtf8(WindowZandelDocumentPrompts::PasswordPrompt(ZandelPasswordKind::kEdit)));
}

}  // namespace
