/*
 * Forwards a modified flag through an atomic function pointer, loaded once so that the null check
 * and the call use the same hook.
 */
#include "session/core/configuration_modified.h"

#include <atomic>

namespace {

std::atomic<ConfigurationModifiedHook> gHook{nullptr};

}  // namespace

void SetConfigurationModifiedHook(ConfigurationModifiedHook hook) {
    gHook.store(hook, std::memory_order_release);
}

void SetConfigurationModified(bool modified) {
    ConfigurationModifiedHook hook = gHook.load(std::memory_order_acquire);
    if (hook != nullptr) hook(modified);
}
