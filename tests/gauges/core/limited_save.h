// A save run in a child process whose files may grow only to a limit, so that the writer fails
// midway through the file; the parent then looks at what the failed save left behind.
#ifndef ORV_TESTS_GAUGES_CORE_LIMITED_SAVE_H
#define ORV_TESTS_GAUGES_CORE_LIMITED_SAVE_H

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

// The child's answer: 1 when save said it saved, 0 when it said it failed, -1 when the child
// did not end normally.
inline int SaveWithFileSizeLimit(const std::function<bool()>& save, rlim_t limit) {
    fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit bytes = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &bytes);
        _exit(save() ? 1 : 0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

#endif
