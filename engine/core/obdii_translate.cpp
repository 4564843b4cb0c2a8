/*
 * Hands the caller's own pointer straight back, so nothing is allocated, copied or freed.
 */
#include "engine/core/obdii_translate.h"

const char* ObdiiTranslateText(const char* text) { return text; }
