// Waiting in tests: a test waits for the condition it needs, never for a fixed time, and gives up
// only after one generous deadline, so that a loaded machine slows a test down but never fails it.
#ifndef ORV_TESTS_BASE_WAIT_UNTIL_H
#define ORV_TESTS_BASE_WAIT_UNTIL_H

#include <chrono>
#include <thread>

namespace testwait {

// How long a test waits for something that should happen before it fails. It is reached only
// when the program is broken.
constexpr std::chrono::milliseconds kDeadline{30000};

// Asks done() until it answers true or the deadline passes; returns its last answer. Between
// questions the thread yields the processor for a millisecond, so a poll does not spin a core.
template <typename Done>
bool WaitUntil(Done&& done, std::chrono::milliseconds deadline = kDeadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testwait

#endif
