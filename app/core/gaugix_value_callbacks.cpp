/*
 * Keeps three untyped function pointers in atomic slots, so threads may set and read them freely;
 * other indexes read as null.
 */
#include "app/core/gaugix_value_callbacks.h"

#include <atomic>

namespace {

std::atomic<ZandelValueCallback> gCallbacks[3] = {{nullptr}, {nullptr}, {nullptr}};

}  // namespace

void ZandelSetValueCallback(int32_t index, ZandelValueCallback function) {
    if (index >= 0 && index < 3) gCallbacks[index].store(function);
}

ZandelValueCallback ZandelGetValueCallback(int32_t index) {
    return index >= 0 && index < 3 ? gCallbacks[index].load() : nullptr;
}
