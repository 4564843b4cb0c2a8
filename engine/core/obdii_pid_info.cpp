#include "engine/core/obdii_pid_info.h"

#include <cstring>

void ObdiiCopyPidInfoText(char* field, uint32_t size, const char* text) {
    if (field == nullptr || size == 0) return;
    size_t length = text ? std::strlen(text) : 0;
    if (length > size - 1) {
        length = size - 1;
        // Back up over continuation bytes to the lead byte of the character that did not fit.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    }
    if (length > 0) std::memcpy(field, text, length);
    field[length] = '\0';
}
