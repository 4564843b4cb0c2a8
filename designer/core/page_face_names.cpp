/*
 * Keeps one list of face names in the order of FaceNameLess: Fill loads and sorts it once, and
 * Place looks names up in it and inserts unknown ones without breaking the order.
 */
#include "designer/core/page_face_names.h"

#include <algorithm>

#include "base/arrays.h"
#include "graphics/fonts.h"

namespace {

bool FaceNameLess(const wxString& a, const wxString& b) { return a.Cmp(b) < 0; }

}  // namespace

void PageFaceNames::Fill(const wxArrayString& systemNames) {
    if (filled_) return;
    filled_ = true;
    for (const wxString& name : systemNames) names_.Add(name);
    StringArray builtin;
    ListBuiltinFonts(builtin);
    for (uint32_t i = 0; i < builtin.Count(); ++i) {
        names_.Add(wxString::FromUTF8(builtin.Item(i)->c_str()));
    }
    // Place can run before Fill, so names it added are sorted in here too; its upper_bound relies
    // on this very order.
    std::sort(names_.begin(), names_.end(), FaceNameLess);
}

int PageFaceNames::Place(const wxString& faceName) {
    if (faceName.empty()) return wxNOT_FOUND;
    const auto found = std::find(names_.begin(), names_.end(), faceName);
    if (found != names_.end()) return static_cast<int>(found - names_.begin());
    const auto after = std::upper_bound(names_.begin(), names_.end(), faceName, FaceNameLess);
    const size_t index = static_cast<size_t>(after - names_.begin());
    // Positions returned earlier for names after this one are now one too low.
    names_.Insert(faceName, index);
    return static_cast<int>(index);
}

PageFaceNames& GetPageFaceNames() {
    static PageFaceNames names;
    return names;
}
