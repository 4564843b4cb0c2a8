/*
 * Keeps two pass phrases that can be replaced while the program runs, each starting from a
 * built-in value. The exported functions forward to one lock-guarded setting per database kind,
 * and the Default functions return the built-in value whatever has been set since. A new value
 * reaches only later reads.
 */
#include "storage/pass_phrases.h"

#include <mutex>

namespace {

const char kFleetDefault[] = "hollinfleet";
const char kDefinitionDefault[] = "marsk";

// Set at start-up from the settings, read by the GUI and the worker thread.
struct PassPhraseSetting {
    explicit PassPhraseSetting(const char* fallback) : value(fallback) {}
    BaseString Get() {
        std::lock_guard<std::mutex> hold(lock);
        return value;
    }
    void Set(const BaseString& passPhrase) {
        std::lock_guard<std::mutex> hold(lock);
        value = passPhrase;
    }
    std::mutex lock;
    BaseString value;
};

// The function-local static is built by the first caller, once, even when two threads arrive
// together.
PassPhraseSetting& Fleet() {
    static PassPhraseSetting setting(kFleetDefault);
    return setting;
}

PassPhraseSetting& Definition() {
    static PassPhraseSetting setting(kDefinitionDefault);
    return setting;
}

}  // namespace

BaseString DefaultFleetDatabasePassPhrase() { return BaseString(kFleetDefault); }
BaseString GetFleetDatabasePassPhrase() { return Fleet().Get(); }
void SetFleetDatabasePassPhrase(const BaseString& passPhrase) { Fleet().Set(passPhrase); }

BaseString DefaultDefinitionDatabasePassPhrase() { return BaseString(kDefinitionDefault); }
BaseString GetDefinitionDatabasePassPhrase() { return Definition().Get(); }
void SetDefinitionDatabasePassPhrase(const BaseString& passPhrase) { Definition().Set(passPhrase); }
