/*
 * Keeps a register of the windows that may receive replies, so that a reply finishing late is
 * posted only to a window still registered. Each registration gets its own serial, and an
 * ObdiiReplyAddress pairs the window pointer with that serial. Posting checks the register and
 * queues the event under one lock, which withdrawal takes too, so a window must be withdrawn
 * before it is destroyed.
 */
#include "app/core/obdii_reply_targets.h"

#include <unordered_map>

#include "base/recursive_lock.h"

namespace {

struct Registry {
    RecursiveLock* lock = CreateRecursiveLock(1);
    std::unordered_map<wxEvtHandler*, uint64_t> targets;  // window -> registration serial
    uint64_t lastSerial = 0;
};

Registry& GetRegistry() {
    static Registry* registry = new Registry;  // lives to process exit, past static destructors
    return *registry;
}

class RegistryLock {
public:
    // The lock result is kept because taking it can fail; callers must ask Held() before touching
    // the register.
    RegistryLock() : rc_(LockRecursiveLock(GetRegistry().lock)) {}
    ~RegistryLock() {
        if (rc_ == 0) UnlockRecursiveLock(GetRegistry().lock);
    }
    bool Held() const { return rc_ == 0; }

private:
    int rc_;
};

// The target's serial; 0 when not registered. The lock must be held.
uint64_t SerialOf(wxEvtHandler* target) {
    const auto& targets = GetRegistry().targets;
    const auto found = targets.find(target);
    return found != targets.end() ? found->second : 0;
}

}  // namespace

void RegisterObdiiReplyTarget(wxEvtHandler* target) {
    if (target == nullptr) return;
    RegistryLock lock;
    if (!lock.Held()) return;
    Registry& registry = GetRegistry();
    // Registering twice keeps the first serial, so addresses already handed out stay valid.
    // Counting starts at 1, which leaves 0 to mean "not registered".
    if (registry.targets.count(target) == 0)
        registry.targets.emplace(target, ++registry.lastSerial);
}

void WithdrawObdiiReplyTarget(wxEvtHandler* target) {
    RegistryLock lock;
    if (lock.Held()) GetRegistry().targets.erase(target);
}

bool IsObdiiReplyTarget(wxEvtHandler* target) { return GetObdiiReplyTargetSerial(target) != 0; }

uint64_t GetObdiiReplyTargetSerial(wxEvtHandler* target) {
    if (target == nullptr) return 0;
    RegistryLock lock;
    return lock.Held() ? SerialOf(target) : 0;
}

ObdiiReplyAddress ObdiiReplyAddressOf(wxEvtHandler* window) {
    // An unregistered window gets serial 0, and PostObdiiReply refuses that address even if the
    // window registers later.
    return ObdiiReplyAddress{window, GetObdiiReplyTargetSerial(window)};
}

bool PostObdiiReply(const ObdiiReplyAddress& to, const wxEvent& reply) {
    if (to.window == nullptr || to.serial == 0) return false;
    RegistryLock lock;
    // Comparing serials catches a reused pointer: if serial 5 was withdrawn and a new window at
    // the same address got 6, a reply addressed to 5 is dropped.
    if (!lock.Held() || SerialOf(to.window) != to.serial) return false;
    to.window->AddPendingEvent(reply);
    return true;
}

bool PostObdiiReply(wxEvtHandler* target, const wxEvent& reply) {
    if (target == nullptr) return false;
    RegistryLock lock;
    // Without a serial to compare, whichever window is now registered at this pointer gets the
    // reply.
    if (!lock.Held() || SerialOf(target) == 0) return false;
    target->AddPendingEvent(reply);
    return true;
}
