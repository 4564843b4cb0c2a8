// The toolkit start's watchdog: a modal dialog that nobody ends fails the running test with the
// dialog's title and class, and is cancelled so that the test goes on.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include "tests/resources/gui_test_fixture.h"

namespace {

struct Unanswered {
    const char* kind;
    const char* title;
    const char* className;
    // Shows the dialog modally with the title; the toolkit's answer.
    std::function<int(const wxString& title)> show;
};

TEST(ModalWatchdog, AnUnansweredModalDialogFailsItsTestNamingItAndIsCancelled) {
    ORV_NEED_DISPLAY();
    const guitest::ScopedModalDeadline deadline(std::chrono::milliseconds(300));
    const Unanswered cases[] = {
        {"dialog", "Nobody answers this dialog", "wxDialog",
         [](const wxString& title) {
             wxDialog dialog(nullptr, wxID_ANY, title);
             return dialog.ShowModal();
         }},
        {"message box", "Nobody answers this message box", "wxMessageDialog",
         [](const wxString& title) {
             wxMessageDialog box(nullptr, "A question", title, wxYES_NO);
             return box.ShowModal();
         }},
        {"text entry", "Nobody answers this text entry", "wxTextEntryDialog",
         [](const wxString& title) {
             wxTextEntryDialog entry(nullptr, "A value", title);
             return entry.ShowModal();
         }},
    };
    for (const Unanswered& c : cases) {
        SCOPED_TRACE(c.kind);
        int answer = wxID_NONE;
        EXPECT_NONFATAL_FAILURE(answer = c.show(wxString::FromUTF8(c.title)),
                                std::string("\"") + c.title + "\" (" + c.className + ")");
        EXPECT_EQ(wxID_CANCEL, answer);
    }
}

// A dialog ended in time is no failure, and the watchdog does not fire on it later.
TEST(ModalWatchdog, ADialogEndedInTimeIsLeftAlone) {
    ORV_NEED_DISPLAY();
    const guitest::ScopedModalDeadline deadline(std::chrono::milliseconds(300));
    bool ended = false;
    {
        wxDialog dialog(nullptr, wxID_ANY, "Answered");
        dialog.CallAfter([&] {
            dialog.EndModal(wxID_OK);
            ended = true;
        });
        EXPECT_EQ(wxID_OK, dialog.ShowModal());
    }
    EXPECT_TRUE(ended);
    // Twice the deadline later the dialog's timer, had it been left running, would have fired
    // (on a deleted dialog) while these events were handled.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(guitest::WaitFor(
        [&] { return std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(600); },
        "twice the deadline"));
}

TEST(DisplayCheck, TheMessageNamesTheTest) {
    EXPECT_EQ("no display: DisplayCheck.TheMessageNamesTheTest needs one (run it under xvfb-run)",
              guitest::NoDisplayMessage());
}

}  // namespace
