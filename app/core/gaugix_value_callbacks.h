// The vector dashboard library's value callbacks: the table through which its live objects ask
// the program for a PID's name, units and values. Index 0 is kept and never called.
#ifndef ORV_APP_CORE_GAUGIX_VALUE_CALLBACKS_H
#define ORV_APP_CORE_GAUGIX_VALUE_CALLBACKS_H

#include <cstdint>

#include <wx/string.h>

// 0: text -> text.
typedef const wxString& (*ZandelTextCallback)(const wxString& text);
// 1: PID unique id, request kind, unit flag (1 metric) -> text.
typedef const wxString& (*ZandelValueTextCallback)(const wxString& uniqueId, int32_t kind,
                                                   int32_t unitFlag);
// 2: PID unique id, request kind, unit flag -> number.
typedef double (*ZandelValueNumberCallback)(const wxString& uniqueId, int32_t kind,
                                            int32_t unitFlag);

// Stored untyped; other indexes than 0 to 2 are ignored.
typedef void (*ZandelValueCallback)();
void ZandelSetValueCallback(int32_t index, ZandelValueCallback function);
ZandelValueCallback ZandelGetValueCallback(int32_t index);

template <typename F>
void ZandelSetTypedValueCallback(int32_t index, F function) {
    ZandelSetValueCallback(index, reinterpret_cast<ZandelValueCallback>(function));
}
template <typename F>
F ZandelGetTypedValueCallback(int32_t index) {
    return reinterpret_cast<F>(ZandelGetValueCallback(index));
}

#endif
