// The TrueType files built into the program, compiled in from the installed font packages
// (their licences are in resources/core/fonts/). The bytes are constant and never freed.
#ifndef ORV_RESOURCES_CORE_BUILTIN_FONTS_H
#define ORV_RESOURCES_CORE_BUILTIN_FONTS_H

#include <cstdint>

// The files, in the order the build embeds them.
enum BuiltinFontFile : int {
    kFontFileLcd = 0,               // DSEG14 Classic Regular
    kFontFileLcdAlternate = 1,      // DSEG7 Classic Regular
    kFontFileLcdAlternateBold = 2,  // DSEG7 Classic Bold
    kFontFileDefault = 3,           // DejaVu Sans
    kFontFileDefaultBold = 4,       // DejaVu Sans Bold
    kBuiltinFontFileCount = 5,
};

struct BuiltinFontData {
    const unsigned char* bytes;
    uint32_t size;
};

// The bytes of one file; null and 0 for a number outside the table.
BuiltinFontData GetBuiltinFontFile(int file);

#endif
