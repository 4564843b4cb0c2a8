// The terminal and console texts under load, under xvfb-run:
// - the terminal tab, in a terminal session, fed 1,000 answers a second for 10 s through the
//   event queue, as the main frame hands them on: the GUI thread's CPU time over the wall time (goal: under 20 %);
// - the console tab given 10,000 lines in one flush (one freeze and thaw), and the terminal's
//   idle appends of 10,000 entries: time per line, as a ratio to one styled append per entry
//   (the text's default style set to the entry's colour, then the entry appended, one entry at
//   a time), each the fastest of five runs.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <wx/app.h>
#include <wx/aui/tabmdi.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "bench/bench_timing.h"
#include "bench/bench_toolkit.h"
#include "tools/console/console_frame.h"
#include "tools/terminal/obdii_terminal_frame.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs the function from the event loop every period.
class BenchTicker : public wxTimer {
public:
    explicit BenchTicker(std::function<void()> tick) : tick_(std::move(tick)) {}
    void Notify() override { tick_(); }

private:
    std::function<void()> tick_;
};

// Hands each queued message to the terminal, as the main frame's notification handler does.
class BenchMessageRelay : public wxEvtHandler {
public:
    explicit BenchMessageRelay(ObdiiTerminalFrame* tab) : tab_(tab) {
        Bind(wxEventTypeTag<ObdiiMessageEvent>(EVT_OBDII_MESSAGE),
             [this](ObdiiMessageEvent& event) {
                 tab_->OnObdiiMessage(event);
                 ++delivered;
             });
    }
    long delivered = 0;

private:
    ObdiiTerminalFrame* tab_;
};

const uint8_t kBenchAnswer[] = {0x48, 0x6B, 0x10, 0x41, 0x0C, 0x0C, 0x80, 0x5E};

struct TerminalLoad {
    double cpuShare = 0;
    long answers = 0;
    size_t lines = 0;
};

TerminalLoad RunTerminalLoad(wxAuiMDIParentFrame* host, double seconds, long perSecond) {
    // The answers come in a terminal session, with the tab's controls enabled.
    {
        ObdiiScopedLock lock;
        GetObdiiSession().Connected = true;
        GetObdiiSession().SessionType = kLogSessionTerminal;
    }
    auto* tab =
        new ObdiiTerminalFrame(host, 19014, "OBD-II Terminal", wxDefaultPosition, wxSize(700, 500));
    tab->Activate();
    BenchMessageRelay relay(tab);
    wxGUIEventLoop loop;
    long posted = 0;
    const long total = static_cast<long>(seconds * static_cast<double>(perSecond));
    const Clock::time_point begin = Clock::now();
    const double cpuBegin = BenchClockSeconds(CLOCK_THREAD_CPUTIME_ID);
    BenchTicker feed([&] {
        // The answers due by now, so that the rate holds whatever the timer's lateness.
        const long due = std::min(total, static_cast<long>(BenchSecondsSince(begin) * perSecond));
        for (; posted < due; ++posted)
            relay.QueueEvent(new ObdiiMessageEvent(sizeof(kBenchAnswer), kBenchAnswer));
        if (posted == total && relay.delivered == total && !tab->HasQueuedEntries()) loop.Exit();
    });
    feed.Start(5);
    loop.Run();
    feed.Stop();
    TerminalLoad load;
    load.cpuShare =
        (BenchClockSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuBegin) / BenchSecondsSince(begin);
    load.answers = relay.delivered;
    load.lines = SplitTextLines(tab->GetLog()->GetValue()).size();
    tab->Destroy();
    wxTheApp->ProcessIdle();
    return load;
}

// One styled append per entry, as the entries come, into a frozen text.
double AppendPerEntry(wxAuiMDIParentFrame* host, const std::vector<wxString>& entries,
                      const std::vector<wxColour>& colours) {
    auto* text = new wxTextCtrl(host, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(700, 500),
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
    const Clock::time_point begin = Clock::now();
    text->Freeze();
    for (size_t i = 0; i < entries.size(); ++i) {
        text->SetDefaultStyle(wxTextAttr(colours[i]));
        text->AppendText(entries[i]);
    }
    text->Thaw();
    text->Refresh(true);
    text->Update();
    const double elapsed = BenchSecondsSince(begin);
    text->Destroy();
    return elapsed;
}

double ConsoleFlush(wxAuiMDIParentFrame* host, const std::vector<wxString>& lines) {
    auto* tab = new ConsoleFrame(host, 12000, "Console", wxDefaultPosition, wxSize(700, 500));
    tab->Activate();
    const Clock::time_point begin = Clock::now();
    tab->FreezeText();
    for (const wxString& line : lines) tab->AppendLine(line, true, false, false, false);
    tab->ThawText();
    tab->GetTextCtrl()->Update();
    const double elapsed = BenchSecondsSince(begin);
    tab->Destroy();
    return elapsed;
}

double TerminalFlush(wxAuiMDIParentFrame* host, int count) {
    auto* tab =
        new ObdiiTerminalFrame(host, 19014, "OBD-II Terminal", wxDefaultPosition, wxSize(700, 500));
    tab->Activate();
    ObdiiMessageEvent answer(sizeof(kBenchAnswer), kBenchAnswer);
    const Clock::time_point begin = Clock::now();
    for (int i = 0; i < count; ++i) tab->OnObdiiMessage(answer);
    tab->FlushLog();
    tab->GetLog()->Update();
    const double elapsed = BenchSecondsSince(begin);
    tab->Destroy();
    return elapsed;
}

template <typename F>
double Fastest(int runs, F run) {
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        const double seconds = run();
        best = i == 0 ? seconds : std::min(best, seconds);
        wxTheApp->ProcessIdle();
    }
    return best;
}

}  // namespace

int main(int, char**) {
    if (!StartBenchToolkit("log_text_bench")) return 1;
    auto* host =
        new wxAuiMDIParentFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(800, 600));
    host->Show();
    wxTheApp->ProcessIdle();

    const TerminalLoad load = RunTerminalLoad(host, 10, 1000);
    std::printf("terminal, 1000 answers/s for 10 s: GUI thread CPU %.1f %% of wall time "
                "(%ld answers, %zu lines kept)\n",
                load.cpuShare * 100, load.answers, load.lines);

    constexpr int kLines = 10000;
    std::vector<wxString> consoleLines, consoleEntries, terminalEntries;
    std::vector<wxColour> consoleColours, terminalColours;
    const wxColour windowText = ToLogTextColour(LogTextColour::kWindowText);
    for (int i = 0; i < kLines; ++i) {
        consoleLines.push_back(wxString::Format(
            "[08:15:%02d.%03d] SAE-J1979 message sent successfully!", i / 1000, i % 1000));
        consoleEntries.push_back(consoleLines.back() + "\n");
        consoleColours.push_back(windowText);
        terminalEntries.push_back(TerminalReceivedEntry(kBenchAnswer, sizeof(kBenchAnswer)));
        terminalColours.push_back(wxColour(0, 0, 255));
    }
    const double consoleBatch = Fastest(5, [&] { return ConsoleFlush(host, consoleLines); });
    const double consoleEach =
        Fastest(5, [&] { return AppendPerEntry(host, consoleEntries, consoleColours); });
    std::printf("console, 10000 lines in one flush: %.2f us per line, one styled append per "
                "entry %.2f us per line, ratio %.3f\n",
                consoleBatch / kLines * 1e6, consoleEach / kLines * 1e6,
                consoleBatch / consoleEach);
    const double terminalBatch = Fastest(5, [&] { return TerminalFlush(host, kLines); });
    const double terminalEach =
        Fastest(5, [&] { return AppendPerEntry(host, terminalEntries, terminalColours); });
    std::printf("terminal, 10000 entries in one idle append: %.2f us per line, one styled append "
                "per entry %.2f us per line, ratio %.3f\n",
                terminalBatch / kLines * 1e6, terminalEach / kLines * 1e6,
                terminalBatch / terminalEach);

    host->Destroy();
    wxTheApp->ProcessIdle();
    wxEntryCleanup();
    return 0;
}
