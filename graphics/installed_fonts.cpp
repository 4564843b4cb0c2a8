// The installed fonts, found through fontconfig. This is the only file that talks to it.
#include <fontconfig/fontconfig.h>

#include "graphics/fonts.h"

namespace {

enum class Style { kPlain, kBold, kItalic, kBoldItalic };

bool WantsBold(Style style) { return style == Style::kBold || style == Style::kBoldItalic; }
bool WantsItalic(Style style) { return style == Style::kItalic || style == Style::kBoldItalic; }

// One fontconfig match of family, weight and slant. Fontconfig always answers with its best
// substitute, so the match counts only when one of its families is the one asked for and,
// for a styled request, it is as bold or italic as asked.
bool LookUpInstalledFont(const char* family, Style style, BaseString* path, int* faceIndex) {
    // The request must be destroyed on every way out from here on; the match is a second pattern
    // with its own destroy.
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, WantsBold(style) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, WantsItalic(style) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    bool found = false;
    // Fontconfig expects the configured substitutions and then the defaults to be applied to a
    // request before FcFontMatch.
    if (FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match != nullptr) {
            bool sameFamily = false;
            FcChar8* name = nullptr;
            // A font can carry several family names, for example in different languages. The loop
            // stops at the first equal one, or when the index runs past the last.
            for (int i = 0;
                 !sameFamily && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch;
                 ++i) {
                sameFamily =
                    FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0;
            }
            // These defaults stand when the match lacks a property, so a missing weight or slant
            // fails a styled request and passes a plain one.
            int weight = FC_WEIGHT_REGULAR;
            int slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(match, FC_SLANT, 0, &slant);
            bool styleMet = (!WantsBold(style) || weight >= FC_WEIGHT_BOLD) &&
                            (!WantsItalic(style) || slant >= FC_SLANT_ITALIC);
            FcChar8* file = nullptr;
            int index = 0;
            if (sameFamily && styleMet &&
                FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                *path = reinterpret_cast<const char*>(file);
                *faceIndex = index;
                found = true;
            }
            // The file string belongs to the match, so the path has to be assigned before this
            // call.
            FcPatternDestroy(match);
        }
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

bool FindSystemFontFile(const BaseString& faceName, bool bold, bool italic, BaseString* path,
                        int* faceIndex, int* flags) {
    *path = "";
    *faceIndex = 0;
    *flags = (bold ? kFontSynthesizeBold : 0) | (italic ? kFontSynthesizeItalic : 0);
    // The flags already name everything wanted, and each step below removes only what its file
    // provides.
    if (faceName.IsEmpty()) return false;
    const char* family = faceName.c_str();
    if (bold && italic && LookUpInstalledFont(family, Style::kBoldItalic, path, faceIndex)) {
        *flags = 0;
        return true;
    }
    // With bold and italic wanted and only a bold file installed, the first step fails and this
    // one succeeds, leaving just kFontSynthesizeItalic set.
    if (bold && LookUpInstalledFont(family, Style::kBold, path, faceIndex)) {
        *flags &= ~kFontSynthesizeBold;
        return true;
    }
    if (italic && LookUpInstalledFont(family, Style::kItalic, path, faceIndex)) {
        *flags &= ~kFontSynthesizeItalic;
        return true;
    }
    // The plain step leaves the flags as they are, so both wanted styles are synthesised. A failed
    // look-up writes nothing, so the path stays empty and the index 0.
    return LookUpInstalledFont(family, Style::kPlain, path, faceIndex);
}
