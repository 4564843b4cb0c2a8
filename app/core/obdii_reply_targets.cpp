#include "app/core/obdii_reply_targets.h"

#include <unordered_set>

#include "base/recursive_lock.h"

namespace {

struct Registry {
    RecursiveLock* lock = CreateRecursiveLock(1);
    std::unordered_set<wxEvtHandler*> targets;
};

Registry& GetRegistry() {
    static Registry* registry = new Registry;  // lives to process exit, past static destructors
    return *registry;
}

class RegistryLock {
public:
    RegistryLock() : rc_(LockRecursiveLock(GetRegistry().lock)) {}
    ~RegistryLock() {
        if (rc_ == 0) UnlockRecursiveLock(GetRegistry().lock);
    }
    bool Held() const { return rc_ == 0; }

private:
    int rc_;
};

}  // namespace

void RegisterObdiiReplyTarget(wxEvtHandler* target) {
    if (target == nullptr) return;
    RegistryLock lock;
    if (lock.Held()) GetRegistry().targets.insert(target);
}

void WithdrawObdiiReplyTarget(wxEvtHandler* target) {
    RegistryLock lock;
    if (lock.Held()) GetRegistry().targets.erase(target);
}

bool IsObdiiReplyTarget(wxEvtHandler* target) {
    RegistryLock lock;
    return lock.Held() && GetRegistry().targets.count(target) != 0;
}

bool PostObdiiReply(wxEvtHandler* target, const wxEvent& reply) {
    if (target == nullptr) return false;
    RegistryLock lock;
    if (!lock.Held() || GetRegistry().targets.count(target) == 0) return false;
    target->AddPendingEvent(reply);
    return true;
}
