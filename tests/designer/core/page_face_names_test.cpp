// The font page's face names: the system's and the built-in ones sorted, and face names that
// are not installed placed in sorted position and kept.
#include "designer/core/page_face_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> PageFaceList(const PageFaceNames& faces) {
    std::vector<std::string> names;
    for (const wxString& name : faces.GetNames()) names.push_back(name.utf8_string());
    return names;
}

wxArrayString PageSystemFaces(const std::vector<const char*>& names) {
    wxArrayString faces;
    for (const char* name : names) faces.Add(wxString::FromUTF8(name));
    return faces;
}

TEST(PageFaceNameList, SystemAndBuiltinNamesAreSortedByPlainComparison) {
    PageFaceNames faces;
    EXPECT_FALSE(faces.IsFilled());
    faces.Fill(PageSystemFaces({"Zeta", "alpha", "DejaVu Sans", u8"\u00c9mile", "Beta"}));
    EXPECT_TRUE(faces.IsFilled());
    const std::vector<std::string> sorted = {"Beta",  "Default Internal", "DejaVu Sans",
                                             "LCD",   "LCD (Alternate)",  "Zeta",
                                             "alpha", u8"\u00c9mile"};
    EXPECT_EQ(sorted, PageFaceList(faces));

    faces.Fill(PageSystemFaces({"Another"}));
    EXPECT_EQ(sorted, PageFaceList(faces));
}

TEST(PageFaceNameList, AFaceNotInstalledIsPlacedInOrderAndKept) {
    PageFaceNames faces;
    faces.Fill(PageSystemFaces({"Beta", "Zeta", "alpha"}));
    const struct {
        const char* face;
        int index;
        size_t count;
    } steps[] = {
        {"LCD", 2, 6},          // installed: selected where it is
        {"Gamma", 2, 7},        // before "LCD", the first name greater than it
        {"LCD", 3, 7},          // moved on by the insertion
        {"Gamma", 2, 7},        // found again, not inserted twice
        {"beta", 7, 8},         // exact comparison: a second name, in its own place
        {"Aardvark", 0, 9},     // before everything
        {"zz", 9, 10},          // after everything
        {"", wxNOT_FOUND, 10},  // an empty face name selects none and adds nothing
    };
    for (const auto& step : steps) {
        EXPECT_EQ(step.index, faces.Place(step.face)) << step.face;
        EXPECT_EQ(step.count, faces.GetNames().size()) << step.face;
        if (step.index != wxNOT_FOUND) {
            EXPECT_EQ(step.face, faces.GetNames()[step.index]) << step.face;
        }
    }
    EXPECT_EQ((std::vector<std::string>{"Aardvark", "Beta", "Default Internal", "Gamma", "LCD",
                                        "LCD (Alternate)", "Zeta", "alpha", "beta", "zz"}),
              PageFaceList(faces));
}

TEST(PageFaceNameList, TheRunsListKeepsInsertedNamesAcrossPages) {
    PageFaceNames& run = GetPageFaceNames();
    if (!run.IsFilled()) run.Fill(wxArrayString());
    const int first = run.Place("Not Installed Face 7f3a");
    ASSERT_NE(wxNOT_FOUND, first);
    const size_t count = run.GetNames().size();
    PageFaceNames& later = GetPageFaceNames();
    EXPECT_EQ(first, later.Place("Not Installed Face 7f3a"));
    EXPECT_EQ(count, later.GetNames().size());
    EXPECT_NE(wxNOT_FOUND, later.GetNames().Index("LCD (Alternate)", true, false));
}

}  // namespace
