// The toolkit's start for the benchmarks that need the display (run under xvfb-run).
#ifndef ORV_BENCH_BENCH_TOOLKIT_H
#define ORV_BENCH_BENCH_TOOLKIT_H

#include <cstdio>

#include <wx/app.h>
#include <wx/init.h>

// Creates the application object and starts the toolkit under the program's name; false, with
// a line on stderr, without a display. wxEntryCleanup ends it.
inline bool StartBenchToolkit(const char* name) {
    static char program[64];
    std::snprintf(program, sizeof program, "%s", name);
    static char* argv[] = {program, nullptr};
    int argc = 1;
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "no display: run under xvfb-run\n");
        return false;
    }
    wxTheApp->CallOnInit();
    return true;
}

#endif
