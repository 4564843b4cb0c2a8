// Shared libraries loaded at run time by path (pass-through vendor libraries, plugins), and
// their entry points looked up by name. The library is loaded with every symbol resolved at
// once and kept out of the global symbol scope; deleting the object unloads it.
#ifndef ORV_BASE_DYNAMIC_LIBRARY_H
#define ORV_BASE_DYNAMIC_LIBRARY_H

#include <cstdint>

#include "base/base_string.h"

// Why a load or a look-up failed: the system's error number (0 when it set none) and the
// loader's own text.
struct DynamicLibraryError {
    uint32_t code = 0;
    BaseString text;
};

class DynamicLibrary {
public:
    virtual ~DynamicLibrary() {}
    // The entry point of that name, null when the library has none (error filled when given).
    virtual void* FindSymbol(const char* name, DynamicLibraryError* error) = 0;
    virtual const BaseString& GetPath() const = 0;
};

// Null when the library cannot be loaded (error filled when given).
DynamicLibrary* LoadDynamicLibrary(const char* path, DynamicLibraryError* error);

#endif  // ORV_BASE_DYNAMIC_LIBRARY_H
