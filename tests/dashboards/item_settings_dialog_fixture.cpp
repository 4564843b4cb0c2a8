/*
 * Builds a settings dialog over a shown host frame with a temporary folder, drives its controls
 * with made-up events, and checks what it asked and wrote. A derived test's SetUp calls
 * StartDialog, which sets window_, and the control and prompt helpers then work on that dialog;
 * TearDown undoes the setup even where it stopped halfway. ExpectLimitedSaveReported forks, so
 * that the size limit and the scripted answers of a failing save end with the child, which passes
 * its verdict back as an exit status.
 */
#include "tests/dashboards/item_settings_dialog_fixture.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/app/app_gui_fixture.h"

namespace {
constexpr long kSettingsErrorStyle = wxOK | wxICON_ERROR | wxCENTRE;
}  // namespace

void ItemSettingsDialogTest::StartDialog(int32_t kind, void (*registerKind)(),
                                         const char* folderPattern,
                                         const std::function<wxDialog*(wxWindow* parent)>& make) {
    kindGuard_ = std::make_unique<ScopedDashboardItemKind>(CountingDashboardItemKind(kind));
    registerKind();
    // mkdtemp writes the created name over the X's in place, so it needs a writable copy of the
    // pattern. folder_ is set only once that has worked, and TearDown removes nothing while it is
    // empty.
    std::string pattern = folderPattern;
    ASSERT_NE(nullptr, mkdtemp(pattern.data()));
    folder_ = pattern;
    frame_ = new DashboardHostFrame(wxSize(600, 400));
    ASSERT_TRUE(frame_->ShowAndWait());
    window_ = make(frame_);
}

void ItemSettingsDialogTest::TearDown() {
    // The dialog goes before the frame that is its parent. Destroying a top-level window can be
    // deferred, so the events are drained before the kind is put back.
    if (window_ != nullptr) window_->Destroy();
    if (frame_ != nullptr) frame_->Destroy();
    guitest::DrainEvents();
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    kindGuard_.reset();
}

wxWindow* ItemSettingsDialogTest::FindControl(int id) const { return window_->FindWindow(id); }

void ItemSettingsDialogTest::Send(int id, wxEventType type, int selection, const wxString& text) {
    wxWindow* control = FindControl(id);
    ASSERT_NE(nullptr, control) << id;
    // ProcessEvent runs the handlers before it returns, so a test can check the result straight
    // after Send.
    wxCommandEvent event(type, id);
    event.SetEventObject(control);
    event.SetInt(selection);
    event.SetString(text);
    control->GetEventHandler()->ProcessEvent(event);
}

void ItemSettingsDialogTest::WriteFile(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ItemSettingsDialogTest::FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ItemSettingsDialogTest::ExpectAsked(size_t index, const char* text, const char* caption,
                                         long style) {
    ASSERT_LT(index, prompts_.asked.size());
    EXPECT_EQ(text, std::string(prompts_.asked[index].text.utf8_str()));
    EXPECT_EQ(caption, std::string(prompts_.asked[index].caption.utf8_str()));
    EXPECT_EQ(style, prompts_.asked[index].style);
    EXPECT_EQ(window_, prompts_.asked[index].parent);
}

std::vector<std::string> ItemSettingsDialogTest::ExpectLimitedSaveReported(
    const std::function<bool()>& save, const char* message) {
    // Pending stdio output would otherwise be copied into the child and could be written twice.
    fflush(nullptr);
    const pid_t child = fork();
    EXPECT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that
        // save can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        prompts_.answers = {wxOK};
        const bool saved = save();
        const bool reported = prompts_.asked.size() == 1 && prompts_.asked[0].text == message &&
                              prompts_.asked[0].caption == "Error" &&
                              prompts_.asked[0].style == kSettingsErrorStyle;
        // _exit skips the exit handlers and destructors, which belong to the parent's run.
        _exit(saved ? 1 : reported ? 0 : 2);
    }
    int status = 0;
    EXPECT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: saved anyway, 2: not reported";
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        entries.push_back(entry.path().filename().string());
    return entries;
}
