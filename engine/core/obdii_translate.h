#ifndef ORV_ENGINE_CORE_OBDII_TRANSLATE_H
#define ORV_ENGINE_CORE_OBDII_TRANSLATE_H

// The engine's one point of translation for the texts it shows or logs for the user. No
// translation is installed, so it returns the text it is given.
const char* ObdiiTranslateText(const char* text);

#endif
