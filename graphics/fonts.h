// Finding the font file behind a face name: the three families built into the program and the
// TrueType files of the installed fonts.
#ifndef ORV_GRAPHICS_FONTS_H
#define ORV_GRAPHICS_FONTS_H

#include "base/arrays.h"
#include "base/base_string.h"
#include "base/data_buffer.h"

// What the chosen file lacks of the request and must be synthesised.
enum : int {
    kFontSynthesizeBold = 1,
    kFontSynthesizeItalic = 2,
};

// The built-in names.
extern const char kFontLcd[];              // "LCD"
extern const char kFontLcdAlternate[];     // "LCD (Alternate)"
extern const char kFontDefaultInternal[];  // "Default Internal", the fallback of every face

// Clears the array and adds "LCD", "LCD (Alternate)" and "Default Internal" in that order.
void ListBuiltinFonts(StringArray& names);

// When the face name equals a built-in name without regard to ASCII case, attaches the buffer
// to the file's bytes and sets the flags: "LCD" has one file and synthesises bold; the other
// two take their bold file when bold is wanted; all three synthesise italic. False, with the
// buffer and flags untouched, for any other name.
bool FindBuiltinFont(const BaseString& faceName, bool bold, bool italic, DataBuffer* buffer,
                     int* flags);

// Finds an installed face's file by its family name, trying the bold italic, bold, italic and
// plain styles as far as they are wanted; the flags name what the file found does not provide.
// A look-up counts only when the installed family's name equals the face name without regard
// to case and, for the styled steps, the file is bold or italic as asked. The index is that of
// the face inside the file.
bool FindSystemFontFile(const BaseString& faceName, bool bold, bool italic, BaseString* path,
                        int* faceIndex, int* flags);

#endif
