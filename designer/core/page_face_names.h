// The face names the font page offers: the system's and the built-in ones, sorted, together
// with every face name a page met that was not among them.
#ifndef ORV_DESIGNER_CORE_PAGE_FACE_NAMES_H
#define ORV_DESIGNER_CORE_PAGE_FACE_NAMES_H

#include <wx/arrstr.h>
#include <wx/string.h>

class PageFaceNames {
public:
    bool IsFilled() const { return filled_; }
    // At the first call only: adds the system's names and the built-in ones ("LCD",
    // "LCD (Alternate)", "Default Internal") and sorts the list ascending by plain
    // case-sensitive comparison. Later calls change nothing.
    void Fill(const wxArrayString& systemNames);
    // The position of the face name in the list. A name not in it (compared exactly) is
    // inserted before the first name that compares greater and stays in the list. An empty
    // face name selects nothing: wxNOT_FOUND.
    int Place(const wxString& faceName);
    const wxArrayString& GetNames() const { return names_; }

private:
    wxArrayString names_;
    bool filled_ = false;
};

// The one list of the run, shared by every font page.
PageFaceNames& GetPageFaceNames();

#endif
