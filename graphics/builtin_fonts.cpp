/*
 * Holds the table of fonts built into the program and turns a face name and style into font file
 * bytes plus flags for the styles that must be synthesised. Both functions walk the same table, so
 * a new row is listed and found at once.
 */
#include "graphics/fonts.h"

#include "resources/core/builtin_fonts.h"

const char kFontLcd[] = "LCD";
const char kFontLcdAlternate[] = "LCD (Alternate)";
const char kFontDefaultInternal[] = "Default Internal";

namespace {

struct BuiltinFace {
    const char* name;
    int regularFile;
    int boldFile;  // -1: bold is synthesised
};

const BuiltinFace kBuiltinFaces[] = {
    {kFontLcd, kFontFileLcd, -1},
    {kFontLcdAlternate, kFontFileLcdAlternate, kFontFileLcdAlternateBold},
    {kFontDefaultInternal, kFontFileDefault, kFontFileDefaultBold},
};

}  // namespace

void ListBuiltinFonts(StringArray& names) {
    names.Clear();
    for (const BuiltinFace& face : kBuiltinFaces) names.Add(face.name);
}

// Names match without regard to case. "lcd" in bold italic gives the regular file with both
// synthesis flags; "Default Internal" in bold gives its bold file and flags 0. For an unknown
// name, buffer and flags stay untouched.
bool FindBuiltinFont(const BaseString& faceName, bool bold, bool italic, DataBuffer* buffer,
                     int* flags) {
    for (const BuiltinFace& face : kBuiltinFaces) {
        if (faceName.CompareNoCase(face.name) != 0) continue;
        int result = 0;
        int file = face.regularFile;
        if (bold) {
            if (face.boldFile < 0) {
                result |= kFontSynthesizeBold;
            } else {
                file = face.boldFile;
            }
        }
        if (italic) result |= kFontSynthesizeItalic;
        BuiltinFontData data = GetBuiltinFontFile(file);
        // The bytes are constant; FreeType only reads them.
        buffer->Attach(const_cast<unsigned char*>(data.bytes), data.size);
        *flags = result;
        return true;
    }
    return false;
}
