#include "mainframe/kestrix_app.h"

#include <clocale>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

#include "app/core/global_accessors.h"
#include "app/core/main_frame_rules.h"
#include "app/core/obdii_callbacks.h"
#include "mainframe/gaugix_callbacks.h"
#include "mainframe/kestrix_frame.h"
#include "app/splash_screen.h"
#include "base/paths.h"
#include "dashboards/dash_map_info.h"
#include "designer/dash_edit_frame.h"
#include "dashboards/dash_table_info.h"
#include "gauges/virtual_gauge.h"
#include "gauges/virtual_graph.h"
#include "resources/builtin_images.h"
#include "settings/core/edition_profile.h"
#include "settings/edition_pictures.h"
#include "vector/vector_document_prompts.h"

namespace {

// What the fault handler needs, prepared beforehand so that it formats nothing itself.
TechnicalLog* gFatalLog = nullptr;
wxString gFatalReportPath;
std::string gFatalBoxText;
volatile sig_atomic_t gInFatalHandler = 0;

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// The report is written by a thread of its own at the handler's word: the faulting thread may
// have stopped inside the heap or a lock that writing needs, and would wait on itself for ever.
// The handler only writes to a pipe and waits, at most kFatalReportWaitMs, for the answer.
constexpr int kFatalReportWaitMs = 10000;
constexpr char kFatalReportQuit = 2;
// The handler's ends of the two pipes: it asks on the first and waits on the second.
int gFatalAsk = -1;
int gFatalAnswer = -1;

void WriteToStderr(const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, left);
        if (written <= 0) return;
        data += written;
        left -= static_cast<size_t>(written);
    }
}

bool WriteFatalByte(int fd, char byte) {
    ssize_t written;
    do {
        written = ::write(fd, &byte, 1);
    } while (written < 0 && errno == EINTR);
    return written == 1;
}

// The writer thread: one byte asks for the report (1 when the fault is on the main thread, 0
// when not) or ends the thread (kFatalReportQuit, or the other end closed). The thread owns
// the two pipe ends it reads and answers on.
void FatalReportWriterLoop(int request, int done) {
    char word = kFatalReportQuit;
    ssize_t got;
    do {
        got = ::read(request, &word, 1);
    } while (got < 0 && errno == EINTR);
    if (got == 1 && word != kFatalReportQuit) {
        if (TechnicalLog* log = gFatalLog) log->WriteFatalReport(gFatalReportPath, word == 1);
        WriteFatalByte(done, 0);
    }
    ::close(request);
    ::close(done);
}

void FatalSignalHandler(int signal) {
    // A fault inside the handler or the writer (which met the damage that caused the first
    // one) ends the process at once.
    if (gInFatalHandler) _exit(128 + signal);
    gInFatalHandler = 1;
    if (gFatalLog && gFatalAsk >= 0 && WriteFatalByte(gFatalAsk, wxThread::IsMain() ? 1 : 0)) {
        pollfd answer = {gFatalAnswer, POLLIN, 0};
        while (::poll(&answer, 1, kFatalReportWaitMs) < 0 && errno == EINTR) {
        }
    }
    WriteToStderr(gFatalBoxText);
    // The default action of the signal ends the process with the status it gives.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    _exit(128 + signal);
}

// The thread is detached, so that no way out of the program meets a thread still to join.
void StopFatalReportWriter() {
    if (gFatalAsk < 0) return;
    WriteFatalByte(gFatalAsk, kFatalReportQuit);
    ::close(gFatalAsk);
    ::close(gFatalAnswer);
    gFatalAsk = gFatalAnswer = -1;
}

void StartFatalReportWriter() {
    if (gFatalAsk >= 0) return;
    int request[2], done[2];
    if (::pipe2(request, O_CLOEXEC) != 0) return;
    if (::pipe2(done, O_CLOEXEC) != 0) {
        ::close(request[0]);
        ::close(request[1]);
        return;
    }
    std::thread(FatalReportWriterLoop, request[0], done[1]).detach();
    gFatalAsk = request[1];
    gFatalAnswer = done[0];
}

}  // namespace

void InstallFatalSignalHandlers(TechnicalLog* log) {
    if (log == nullptr) {
        for (int signal : kFatalSignals) std::signal(signal, SIG_DFL);
        gFatalLog = nullptr;
        StopFatalReportWriter();
        return;
    }
    StartFatalReportWriter();
    gFatalLog = log;
    gFatalReportPath = wxString::FromUTF8(GetAppDataFolder(true).c_str()) + "kestrix.tr";
    gFatalBoxText = std::string(_("A Fatal Error Has Occurred").utf8_str()) + "\n" +
                    std::string(_("This software has experienced a problem and needs to be "
                                  "restarted.\nIf this problem continues to happen please contact "
                                  "technical support.\nPlease remember to include the application "
                                  "version number, any error messages, and the steps to duplicate "
                                  "the error.\nAlso include any details about the vehicle it may "
                                  "have been connected to, such as year, make, and model.\n\nThe "
                                  "application will now close.\n")
                                    .utf8_str());
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = &FatalSignalHandler;
    sigemptyset(&action.sa_mask);
    // SA_NODEFER: a fault inside the handler reaches it again, which then ends the process.
    action.sa_flags = SA_NODEFER;
    for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
}

wxString UnreadableSettingsNotice(bool loaded, const wxString& settingsPath) {
    if (loaded) return wxString();
    const wxString aside = settingsPath + ".bad";
    if (!FileExists(BaseString(aside.utf8_str()))) return wxString();
    return wxString::Format(_("The settings file %s could not be read. It was moved to %s and "
                              "the default settings are used."),
                            settingsPath, aside);
}

KestrixApp::KestrixApp() {
    SetGlobalSettings(&settings_);
    InstallTechnicalLogSink(&techLog_);
    // The Tools menu's editor command opens the designer through the vector library.
    InstallDashEditorFactory();
}

KestrixApp::~KestrixApp() {
    RemoveDashEditorFactory();
    InstallZandelDocumentPrompts(nullptr);
    InstallFatalSignalHandlers(nullptr);
    InstallTechnicalLogSink(nullptr);
    if (GetGlobalSettings() == &settings_) SetGlobalSettings(nullptr);
    locale_.reset();
}

bool KestrixApp::OnInit() {
    InstallFatalSignalHandlers(&techLog_);
    settingsLoaded_ = settings_.Load(GetEditionGlobalSettingsName());
    SetLanguage(settings_.GetLocale());
    // Again, for the box text in the chosen language.
    InstallFatalSignalHandlers(&techLog_);

    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxICOHandler);
    wxImage::AddHandler(new wxXPMHandler);
    wxImage::AddHandler(new wxBMPHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxFileSystem::AddHandler(new wxMemoryFSHandler);

    ShowSplashScreen();

    const wxIcon icon = LoadIconFromArchive("kestrix32x32_whitebg.png", wxBITMAP_TYPE_PNG);
    if (icon.IsOk()) {
        wxBitmap bitmap;
        bitmap.CopyFromIcon(icon);
        wxMemoryFSHandler::AddFile("hollin_icon.png", bitmap, wxBITMAP_TYPE_PNG);
    }
    const wxImage wideLogo = GetEditionDragStripLogo();
    if (wideLogo.IsOk())
        wxMemoryFSHandler::AddFile("drag_strip_logo.png", wideLogo, wxBITMAP_TYPE_PNG);

    SetAppName("hollin");
    SetVendorName(GetEditionCompanyName());
    SetClassName("KestrixApp");

    RegisterGaugixCallbacks();
    // The dashboard boxes make their gauges, graphs, tables and maps through the registry of
    // item kinds.
    RegisterGaugeItemKind();
    RegisterGraphItemKind();
    RegisterTableItemKind();
    RegisterMapItemKind();
    // Vector dashboard loads ask for passwords and show the busy cursor through these.
    InstallZandelDocumentPrompts(GetWindowZandelDocumentPrompts());

    KestrixFrame* frame =
        new KestrixFrame(nullptr, KestrixFrame::kMainFrameId, _("KESTRIX"), wxDefaultPosition,
                         wxSize(600, 450), wxDEFAULT_FRAME_STYLE);
    frame->SetAutoLayout(true);
    if (std::getenv("ORV_TEST_SHOW_BEFORE_FRAME_EXTENTS") != nullptr) {
        frame->ShowBeforeFrameExtents();
    }
    frame->Show(true);
    SetTopWindow(frame);

    CheckLanguageMenuItem(settings_.GetLocale());
    if (splash_) splash_->Close(true);

    // The start-up's boxes and prompts come up over the frame, so after it is on the screen.
    frame->WhenShownOnScreen([this] {
        ShowUnreadableSettingsNotice();
        RunFrameInitialization();
    });
    return true;
}

void KestrixApp::ShowUnreadableSettingsNotice() {
    const wxString path = wxString::FromUTF8(
        IniSettingsFile::BuildFilePath(GetEditionConfigFileName().utf8_str()).c_str());
    const wxString notice = UnreadableSettingsNotice(settingsLoaded_, path);
    if (!notice.empty())
        wxMessageBox(notice, _("Warning"), wxOK | wxICON_WARNING | wxCENTRE, frame_);
}

void KestrixApp::RunFrameInitialization() {
    if (frame_) frame_->Initialize();
}

int KestrixApp::OnExit() {
    if (!settings_.Save()) {
        wxMessageBox(_("Failed to save application configuration file!"), _("Error"),
                     wxOK | wxICON_ERROR | wxCENTRE);
    }
    return wxApp::OnExit();
}

void KestrixApp::OnFatalException() {
    WriteTechnicalReport(gFatalReportPath, true);
    WriteToStderr(gFatalBoxText);
    wxExit();
}

bool KestrixApp::WriteTechnicalReport(const wxString& path, bool fatal) {
    return techLog_.WriteReport(path, fatal, wxThread::IsMain());
}

bool KestrixApp::EnableSequentialTechLog(const wxString& path) {
    return techLog_.EnableSequential(path);
}

wxLanguage KestrixApp::LanguageIdFromCode(const wxString& code) {
    return ::LanguageIdFromCode(code);
}

std::unique_ptr<wxLocale> CreateProgramLocale(const wxString& code, bool* catalogLoaded) {
    auto locale = std::make_unique<wxLocale>();
    {
        // A language whose system locale is missing still gets its catalog; no error box.
        wxLogNull quiet;
        locale->Init(LanguageIdFromCode(code), wxLOCALE_LOAD_DEFAULT);
    }
    // Numbers in files and SQL never follow the locale.
    std::setlocale(LC_NUMERIC, "C");
    const BaseString folder = GetProgramDataFolder(true);
    if (!folder.IsEmpty()) {
        wxLocale::AddCatalogLookupPathPrefix(wxString::FromUTF8(folder.c_str()) + "lang");
    }
    wxLogNull quiet;
    const bool loaded = locale->AddCatalog("hollin", wxLANGUAGE_ENGLISH_US, wxString());
    if (catalogLoaded) *catalogLoaded = loaded;
    return locale;
}

bool KestrixApp::SetLanguage(const wxString& code) {
    locale_.reset();
    bool loaded = false;
    locale_ = CreateProgramLocale(code, &loaded);
    return loaded;
}

void KestrixApp::CheckLanguageMenuItem(const wxString& code) {
    if (frame_ == nullptr) return;
    wxMenuBar* bar = frame_->GetMenuBar();
    const int id = LanguageMenuIdFromCode(code);
    if (bar && bar->FindItem(id)) bar->Check(id, true);
}

void KestrixApp::ShowSplashScreen() {
    splash_ =
        new SplashScreenFrame(nullptr, kSplashScreenId, _("Splash Screen"), wxDefaultPosition,
                              wxDefaultSize, wxSIMPLE_BORDER | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR,
                              GetEditionSplashLogo());
    splash_->Show(true);
    splash_->Refresh(true);
    splash_->Update();
}
