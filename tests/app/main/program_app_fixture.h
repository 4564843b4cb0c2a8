// The program's application object for the window tests that need it (technical report,
// language, the Language menu's check): for its lifetime a KestrixApp is the application
// instance, with global settings loaded from a temporary configuration folder, and the main
// frame given to it. The toolkit itself stays the one the test folder started.
#ifndef ORV_TESTS_APP_MAIN_PROGRAM_APP_FIXTURE_H
#define ORV_TESTS_APP_MAIN_PROGRAM_APP_FIXTURE_H

#include <string>

class KestrixApp;
class KestrixFrame;
class wxAppConsole;
class GlobalSettings;

class ScopedProgramApp {
public:
    ScopedProgramApp();
    ~ScopedProgramApp();
    ScopedProgramApp(const ScopedProgramApp&) = delete;
    ScopedProgramApp& operator=(const ScopedProgramApp&) = delete;

    KestrixApp& App() { return *app_; }
    void SetFrame(KestrixFrame* frame);
    // The temporary folder (removed at the end).
    const std::string& Folder() const { return folder_; }

private:
    wxAppConsole* previous_ = nullptr;
    GlobalSettings* previousSettings_ = nullptr;
    std::string folder_;
    std::string oldConfig_;
    bool hadOldConfig_ = false;
    KestrixApp* app_ = nullptr;
};

#endif
