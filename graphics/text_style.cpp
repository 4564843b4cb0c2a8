/*
 * Loads a FreeType face for a style's name, wraps it in a cairo scaled font and uses that to
 * measure text or turn it into path outlines. MeasureText and DrawText first go through
 * EnsureScaledFont, which compares the wanted size and matrix with those of the cached font and
 * calls BuildScaledFont when they differ or a setter has raised dirty_. Text is converted to UTF-8
 * and handled line by line. A failed build leaves the style without a font, so measuring yields
 * zeros and drawing leaves the path alone.
 */
#include "graphics/text_style.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "base/numeric_helpers.h"
#include "base/text_conversion.h"
#include "graphics/fonts.h"

namespace {

constexpr int kUlps = 2;
constexpr double kBoldScale = 1.2;         // synthetic bold enlarges the glyphs by a fifth
constexpr double kItalicSlant = 0.266666;  // of the character height

// The FreeType library and face behind a cairo font face. Cairo keeps released scaled fonts
// cached, so the face must live as long as the cairo font face does: cairo frees this with it.
struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

// Cairo identifies user data by the address of the key, so its content does not matter.
const cairo_user_data_key_t kFreeTypeFaceKey = {0};

// The face goes first, because closing the library also destroys the faces opened from it and
// would leave this pointer dangling.
void ReleaseFreeType(const FreeTypeFace& loaded) {
    if (loaded.face != nullptr) FT_Done_Face(loaded.face);
    if (loaded.library != nullptr) FT_Done_FreeType(loaded.library);
}

// Cairo calls this when the last reference to the font face is gone; BuildScaledFont calls it
// directly when the owner could not be attached.
void DestroyFreeTypeFace(void* data) {
    auto* owner = static_cast<FreeTypeFace*>(data);
    ReleaseFreeType(*owner);
    delete owner;
}

// FreeType reads from the buffer without copying it, so the bytes must stay in place as long as
// the face is open.
bool NewMemoryFace(FT_Library library, const DataBuffer& data, FT_Face* face) {
    return data.Data() != nullptr &&
           FT_New_Memory_Face(library, data.Data(), static_cast<FT_Long>(data.Size()), 0, face) ==
               0;
}

// The face for the name: a built-in family, else an installed one, else "Default Internal"
// with the same bold and italic request.
bool LoadFontFace(const BaseString& faceName, bool bold, bool italic, DataBuffer* fontData,
                  FreeTypeFace* out, int* flags) {
    // On success the caller owns the library and the face in out. On failure both are released and
    // cleared here, so the caller has nothing to clean up.
    if (FT_Init_FreeType(&out->library) != 0) {
        out->library = nullptr;
        return false;
    }
    bool loaded = false;
    if (FindBuiltinFont(faceName, bold, italic, fontData, flags)) {
        loaded = NewMemoryFace(out->library, *fontData, &out->face);
    } else {
        BaseString path;
        int faceIndex = 0;
        if (FindSystemFontFile(faceName, bold, italic, &path, &faceIndex, flags)) {
            BaseString utf8 = AnsiToUtf8String(path);
            loaded = FT_New_Face(out->library, utf8.c_str(), faceIndex, &out->face) == 0;
        }
    }
    // Also reached when a font was found but FreeType could not open it.
    if (!loaded && FindBuiltinFont(kFontDefaultInternal, bold, italic, fontData, flags)) {
        loaded = NewMemoryFace(out->library, *fontData, &out->face);
    }
    if (!loaded) {
        out->face = nullptr;
        FT_Done_FreeType(out->library);
        out->library = nullptr;
        fontData->Free();
    }
    return loaded;
}

// The translation is left out because it does not affect glyph shapes, so text drawn elsewhere
// reuses the font.
bool MatrixLinearPartEqual(const cairo_matrix_t& a, const cairo_matrix_t& b) {
    return DoublesAlmostEqual(a.xx, b.xx, kUlps) && DoublesAlmostEqual(a.yx, b.yx, kUlps) &&
           DoublesAlmostEqual(a.xy, b.xy, kUlps) && DoublesAlmostEqual(a.yy, b.yy, kUlps);
}

// Calls fn(line) for every line of the text: a trailing newline adds no line, an empty text
// has none.
template <typename Fn>
void ForEachLine(const BaseString& text, Fn fn) {
    // Empty lines in the middle are kept: "a\n\nb" gives "a", "" and "b". The copy into a string
    // supplies the terminating zero cairo needs.
    const char* p = text.c_str();
    const char* end = p + text.Length();
    while (p < end) {
        const char* newline = std::find(p, end, '\n');
        fn(std::string(p, newline));
        p = newline == end ? end : newline + 1;
    }
}

}  // namespace

TextStyle::TextStyle(const TextStyle& other) { CopyFields(other); }

TextStyle& TextStyle::operator=(const TextStyle& other) {
    if (this != &other) {
        // CopyFields does not touch the font pointers, so the old font has to be released here.
        ReleaseFont();
        CopyFields(other);
    }
    return *this;
}

TextStyle::~TextStyle() { ReleaseFont(); }

// Leaves the font and the build count alone; raising dirty_ makes the next use build a font for
// the new fields.
void TextStyle::CopyFields(const TextStyle& other) {
    faceName_ = other.faceName_;
    bold_ = other.bold_;
    italic_ = other.italic_;
    height_ = other.height_;
    width_ = other.width_;
    layoutMethod_ = other.layoutMethod_;
    dirty_ = true;
}

void TextStyle::SetFaceName(const BaseString& faceName) {
    // Compare receives a plain C string, which cannot show bytes after an embedded zero, so the
    // lengths are checked as well.
    if (faceName_.Compare(faceName.c_str()) == 0 && faceName_.Length() == faceName.Length()) {
        return;
    }
    faceName_ = faceName;
    dirty_ = true;
}

void TextStyle::SetBold(bool bold) {
    if (bold_ == bold) return;
    bold_ = bold;
    dirty_ = true;
}

void TextStyle::SetItalic(bool italic) {
    if (italic_ == italic) return;
    italic_ = italic;
    dirty_ = true;
}

void TextStyle::SetLayoutMethod(int method) {
    if (layoutMethod_ == method) return;
    layoutMethod_ = method;
    dirty_ = true;
}

// Like the other setters, this leaves the old font allocated until the next use replaces it.
void TextStyle::SetSize(double height, double width) {
    if (DoublesAlmostEqual(height, height_, kUlps) && DoublesAlmostEqual(width, width_, kUlps)) {
        return;
    }
    height_ = height;
    width_ = width;
    dirty_ = true;
}

void TextStyle::EffectiveSize(unsigned areaWidth, unsigned areaHeight, double* height,
                              double* width) const {
    // A height of 0 stands for 0.5. In rectangle layout width_ is the box's width and not a
    // character's, so the width is derived from the area: height 2 on 400 x 200 gives 2 * 200 /
    // 400 = 1.
    double h = height_ == 0.0 ? 0.5 : height_;
    double w = layoutMethod_ == kLayoutRectangleSize ? 0.0 : width_;
    if (w == 0.0) {
        unsigned shorter = std::min(areaWidth, areaHeight);
        unsigned longer = std::max(areaWidth, areaHeight);
        // A collapsed area (a zero side) would give a zero or undefined width and a singular
        // font matrix; it takes square characters instead.
        w = shorter == 0 ? h : h * shorter / longer;
    }
    *height = h;
    *width = w;
}

bool TextStyle::EnsureScaledFont(unsigned areaWidth, unsigned areaHeight,
                                 const cairo_matrix_t& matrix) {
    double h = 0.0;
    double w = 0.0;
    EffectiveSize(areaWidth, areaHeight, &h, &w);
    // Compares the resulting character size and not the area itself, so 400 x 200 and 800 x 400
    // share one font.
    if (!dirty_ && fontFace_ != nullptr && fontOptions_ != nullptr && scaledFont_ != nullptr &&
        DoublesAlmostEqual(h, builtHeight_, kUlps) && DoublesAlmostEqual(w, builtWidth_, kUlps) &&
        MatrixLinearPartEqual(matrix, transform_)) {
        return true;
    }
    return BuildScaledFont(areaWidth, areaHeight, matrix);
}

bool TextStyle::BuildScaledFont(unsigned areaWidth, unsigned areaHeight,
                                const cairo_matrix_t& matrix) {
    // Starts from an empty state, so the failure exits below leave no stale font behind.
    ReleaseFont();
    FreeTypeFace loaded;
    int flags = 0;
    if (!LoadFontFace(faceName_, bold_, italic_, &fontData_, &loaded, &flags)) return false;

    // The owner moves to the heap because cairo may keep the font face beyond this style's own
    // reference. Until it is attached, failures must release the FreeType objects by hand.
    auto* owner = new (std::nothrow) FreeTypeFace(loaded);
    if (owner == nullptr) {
        ReleaseFreeType(loaded);
        fontData_.Free();
        return false;
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(loaded.face, 0);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS ||
        cairo_font_face_set_user_data(face, &kFreeTypeFaceKey, owner, DestroyFreeTypeFace) !=
            CAIRO_STATUS_SUCCESS) {
        // Cairo does not run the destroy callback when attaching fails. The cairo face is dropped
        // before the FreeType face it refers to.
        cairo_font_face_destroy(face);
        DestroyFreeTypeFace(owner);
        fontData_.Free();
        return false;
    }
    fontFace_ = face;

    // Stored in the built fields for the comparison in EnsureScaledFont as well as for the font
    // matrix.
    EffectiveSize(areaWidth, areaHeight, &builtHeight_, &builtWidth_);
    cairo_matrix_init_scale(&fontMatrix_, builtWidth_, builtHeight_);
    if (flags & kFontSynthesizeBold) cairo_matrix_scale(&fontMatrix_, kBoldScale, kBoldScale);
    if (flags & kFontSynthesizeItalic) {
        cairo_matrix_t shear;
        // Glyph tops have negative y, so the negative factor leans them to the right. The shear is
        // applied after the scaling, which ties the lean to the height and not the width: 2 units
        // up, the shift is 2 * 0.266666 = 0.53 units.
        cairo_matrix_init(&shear, 1.0, 0.0, -kItalicSlant, 1.0, 0.0, 0.0);
        cairo_matrix_multiply(&fontMatrix_, &fontMatrix_, &shear);
    }
    transform_ = matrix;

    fontOptions_ = cairo_font_options_create();
    // Without hinting, outlines and advances are not fitted to the pixel grid, so measured sizes
    // stay proportional when DrawText scales the block.
    cairo_font_options_set_hint_style(fontOptions_, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fontOptions_, CAIRO_HINT_METRICS_OFF);
    scaledFont_ = cairo_scaled_font_create(fontFace_, &fontMatrix_, &transform_, fontOptions_);
    if (cairo_scaled_font_status(scaledFont_) != CAIRO_STATUS_SUCCESS) {
        // A singular matrix, or no memory: no font, and the next drawing tries again.
        ReleaseFont();
        return false;
    }
    // Cleared last, since ReleaseFont at the top raised it.
    dirty_ = false;
    ++buildCount_;
    return true;
}

// Can be called repeatedly, as the pointers are cleared. The built sizes keep their old values,
// which does no harm because dirty_ forces a rebuild.
void TextStyle::ReleaseFont() {
    if (scaledFont_ != nullptr) cairo_scaled_font_destroy(scaledFont_);
    if (fontOptions_ != nullptr) cairo_font_options_destroy(fontOptions_);
    if (fontFace_ != nullptr) cairo_font_face_destroy(fontFace_);
    scaledFont_ = nullptr;
    fontOptions_ = nullptr;
    fontFace_ = nullptr;
    fontMatrix_ = cairo_matrix_t{};
    transform_ = cairo_matrix_t{};
    fontData_.Free();
    dirty_ = true;
}

TextExtent TextStyle::MeasureText(cairo_t* cr, unsigned areaWidth, unsigned areaHeight,
                                  const cairo_matrix_t& matrix, const BaseString& text) {
    TextExtent extent;
    if (!EnsureScaledFont(areaWidth, areaHeight, matrix)) return extent;
    BaseString utf8 = AnsiToUtf8String(text);
    cairo_set_scaled_font(cr, scaledFont_);
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(scaledFont_, &fe);
    ForEachLine(utf8, [&](const std::string& line) {
        cairo_text_extents_t te;
        cairo_scaled_font_text_extents(scaledFont_, line.c_str(), &te);
        extent.height += fe.height;
        // The ink width misses trailing spaces and the advance misses ink that overhangs, so the
        // larger one counts. The height grows by the font's line height even for an empty line.
        extent.width = std::max({extent.width, te.width, te.x_advance});
    });
    return extent;
}

void TextStyle::DrawText(cairo_t* cr, unsigned areaWidth, unsigned areaHeight,
                         const cairo_matrix_t& matrix, const BaseString& text, int horizontal,
                         int vertical) {
    // Returning before cairo_new_path keeps the caller's path when there is no font.
    if (!EnsureScaledFont(areaWidth, areaHeight, matrix)) return;
    TextExtent extent = MeasureText(cr, areaWidth, areaHeight, matrix, text);
    cairo_save(cr);
    if (layoutMethod_ == kLayoutRectangleSize) {
        // The smaller ratio fits the block in both directions without distortion: a 20 x 4 text in
        // a 10 x 4 box gives min(0.5, 1) = 0.5. The extent stays in unscaled units, which is right
        // for the offsets below because they are scaled too.
        double s = std::min(width_ / extent.width, height_ / extent.height);
        // An empty text or a zero box has no usable scale; a singular one would put the
        // caller's context into its error state.
        if (std::isfinite(s) && s > 0.0) cairo_scale(cr, s, s);
    }
    BaseString utf8 = AnsiToUtf8String(text);
    cairo_set_scaled_font(cr, scaledFont_);
    cairo_font_extents_t fe;
    cairo_scaled_font_extents(scaledFont_, &fe);
    double dy = 0.0;
    if (vertical == kJustifyBottom) dy = -extent.height;
    if (vertical == kJustifyCenter) dy = -extent.height / 2.0;
    // Cairo places text by its baseline, so moving down by the ascent puts the top of the first
    // line at the origin; dy then raises the block by its whole or half height.
    cairo_translate(cr, 0.0, fe.ascent + dy);
    cairo_new_path(cr);
    ForEachLine(utf8, [&](const std::string& line) {
        cairo_text_extents_t te;
        cairo_scaled_font_text_extents(scaledFont_, line.c_str(), &te);
        double dx = 0.0;
        if (horizontal == kJustifyRight) dx = -te.width;
        if (horizontal == kJustifyCenter) dx = -te.width / 2.0;
        cairo_translate(cr, dx, 0.0);
        cairo_move_to(cr, 0.0, 0.0);
        cairo_text_path(cr, line.c_str());
        // Takes back this line's shift before moving down, so the next line starts from the same
        // left edge.
        cairo_translate(cr, -dx, fe.height);
    });
    // Drops the scale, the translations and the font setting, while the outlines remain in the
    // path where they were placed.
    cairo_restore(cr);
}
