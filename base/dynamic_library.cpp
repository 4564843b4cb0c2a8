/*
 * Wraps dlopen, dlsym and dlclose: LoadDynamicLibrary hands an open handle to a PosixLibrary,
 * which closes it in its destructor, so symbols found through it must not be used after that. Both
 * look-ups clear dlerror and errno first, so that Fill reports this failure and not a stale one.
 */
#include "base/dynamic_library.h"

#include <dlfcn.h>

#include <cerrno>

namespace {

// The loader's text of the last failure, read once (dlerror clears it).
void Fill(DynamicLibraryError* error, int saved_errno) {
    // Read before the null check, so the pending text is cleared even when the caller wants no
    // details.
    const char* text = dlerror();
    if (error == nullptr) return;
    error->code = static_cast<uint32_t>(saved_errno);
    error->text = text != nullptr ? text : "";
}

class PosixLibrary : public DynamicLibrary {
public:
    PosixLibrary(void* handle, const char* path) : handle_(handle), path_(path) {}
    ~PosixLibrary() override { dlclose(handle_); }

    void* FindSymbol(const char* name, DynamicLibraryError* error) override {
        dlerror();
        errno = 0;
        void* symbol = dlsym(handle_, name);
        // errno is copied as the argument, before the dlerror call in Fill could change it.
        if (symbol == nullptr) Fill(error, errno);
        return symbol;
    }
    const BaseString& GetPath() const override { return path_; }

private:
    void* handle_;
    BaseString path_;
};

}  // namespace

DynamicLibrary* LoadDynamicLibrary(const char* path, DynamicLibraryError* error) {
    if (path == nullptr || path[0] == '\0') {
        if (error != nullptr) {
            error->code = ENOENT;
            error->text = "empty library path";
        }
        return nullptr;
    }
    dlerror();
    errno = 0;
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        Fill(error, errno);
        return nullptr;
    }
    return new PosixLibrary(handle, path);
}
