// The application object: it owns the global settings, the locale with its message catalogs
// and the technical log, brings the program up in a fixed order (settings, language, image
// handlers, splash, main frame), saves the global settings at exit, and writes a technical
// report when the process dies of a fatal signal.
#ifndef ORV_MAINFRAME_KESTRIX_APP_H
#define ORV_MAINFRAME_KESTRIX_APP_H

#include <memory>

#include <wx/app.h>
#include <wx/intl.h>

#include "app/core/technical_log.h"
#include "settings/core/global_settings.h"

class KestrixFrame;
class SplashScreenFrame;

class KestrixApp : public wxApp {
public:
    enum : int { kSplashScreenId = 10029 };

    KestrixApp();
    ~KestrixApp() override;

    bool OnInit() override;
    int OnExit() override;
    // The fatal-signal hook's work outside signal context: report, box text, exit.
    void OnFatalException() override;

    GlobalSettings& GetSettings() { return settings_; }
    TechnicalLog& GetTechnicalLog() { return techLog_; }
    void AppendTechLog(const wxString& text) { techLog_.Append(text); }
    bool WriteTechnicalReport(const wxString& path, bool fatal);
    bool EnableSequentialTechLog(const wxString& path);

    // A new locale for the language code with the catalog "hollin" of the program data
    // folder's "lang"; the catalog's load result. LC_NUMERIC stays "C".
    bool SetLanguage(const wxString& code);
    static wxLanguage LanguageIdFromCode(const wxString& code);
    // Checks the code's item of the Language menu when the frame has a menu bar.
    void CheckLanguageMenuItem(const wxString& code);
    void ShowSplashScreen();

    KestrixFrame* GetFrame() const { return frame_; }
    void SetFrame(KestrixFrame* frame) { frame_ = frame; }
    SplashScreenFrame* GetSplashScreen() const { return splash_; }

private:
    // Tells the user once that an unreadable settings file was moved aside.
    void ShowUnreadableSettingsNotice();
    // The frame's initialisation (engine, worker, help, plugins, fleet database,
    // configuration), once the frame is shown.
    void RunFrameInitialization();

    TechnicalLog techLog_;
    GlobalSettings settings_;
    std::unique_ptr<wxLocale> locale_;
    SplashScreenFrame* splash_ = nullptr;
    KestrixFrame* frame_ = nullptr;
    bool settingsLoaded_ = true;
};

wxDECLARE_APP(KestrixApp);

// A locale for the language code (unknown codes: English) with the catalog "hollin" under "lang"
// of the program data folder; catalogLoaded tells whether the catalog was found. A missing
// system locale logs nothing (no error box); LC_NUMERIC is "C" afterwards.
std::unique_ptr<wxLocale> CreateProgramLocale(const wxString& code, bool* catalogLoaded);

// The notice for a settings file that could not be read and was moved to "<path>.bad"; empty
// when nothing was moved (loaded, or no such aside file).
wxString UnreadableSettingsNotice(bool loaded, const wxString& settingsPath);

// Installs the handlers of SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT: the technical report
// "kestrix.tr" goes to the per-user data folder (the log's lock only tried), the box text to
// stderr, then the process ends; a second fault inside the handler ends it at once. Null puts
// the default actions back.
void InstallFatalSignalHandlers(TechnicalLog* log);

#endif
