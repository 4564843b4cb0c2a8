// What the ELM32x benchmarks share: the stand-alone ELM327 simulator started as a child process
// on a pseudo-terminal, and one Mode $01 exchange through the driver.
#ifndef ORV_BENCH_ADAPTORS_SIM_PROCESS_H
#define ORV_BENCH_ADAPTORS_SIM_PROCESS_H

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "adaptors/elm32x_driver.h"

extern char** environ;

namespace benchsim {

// The folder of this program, with its trailing "/".
inline std::string ProgramFolder() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return std::string();
    self[n] = '\0';
    const std::string path(self);
    return path.substr(0, path.rfind('/') + 1);
}

// The simulator program beside this one, started with its arguments; it prints the
// pseudo-terminal it listens on and runs until it is told to stop.
class SimulatorProcess {
public:
    ~SimulatorProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) close(out_);
    }

    // The device path (or "tcp://127.0.0.1:port" with --tcp), or empty when the program could
    // not be started.
    std::string Start(const std::vector<std::string>& args) {
        const std::string program = ProgramFolder() + "elm327_sim";
        if (access(program.c_str(), X_OK) != 0) return std::string();
        int fds[2];
        if (pipe(fds) != 0) return std::string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const int spawned =
            posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
        if (spawned != 0) {
            pid_ = -1;
            return std::string();
        }
        std::string text;
        pollfd p = {out_, POLLIN, 0};
        while (text.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0) {
            char buffer[256];
            const ssize_t got = read(out_, buffer, sizeof buffer);
            if (got <= 0) break;
            text.append(buffer, static_cast<size_t>(got));
        }
        size_t at = text.find("/dev/");
        if (at == std::string::npos) at = text.find("tcp://");
        if (at == std::string::npos) return std::string();
        return text.substr(at, text.find_first_of(" \n", at) - at);
    }

    // Ends the simulator at once, as a pulled adaptor or a crash would: no goodbye on the link.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// One Mode $01 PID request and its answer; false when either fails.
inline bool Exchange(ObdiiInterfaceElm32x* driver) {
    ObdiiJ1979Message request(0x01, 0x0D);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    ObdiiMessage answer;
    driver->SetExpectedResponseCount(1);
    return driver->SendObdiiMessage(request, true) != 0 &&
           driver->ReceiveResponse(request, &answer, 1000) == 1;
}

}  // namespace benchsim

#endif
