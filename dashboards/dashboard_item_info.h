// The base of every classic-dashboard item (gauge, graph, table, map): its kind and pixel
// rectangle, the two-layer drawing (a static layer rendered once into a bitmap and blitted,
// the dynamic layer drawn over it on every repaint), the print flags, and the text-area
// drawing with its font fitting and per-area bitmap cache. GUI thread only.
//
// Every device context an item draws on is a memory DC: the text-area cache reads pixels back
// from it, which a window DC cannot give on GTK.
#ifndef ORV_DASHBOARDS_DASHBOARD_ITEM_INFO_H
#define ORV_DASHBOARDS_DASHBOARD_ITEM_INFO_H

#include <cstdint>
#include <vector>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "base/xml/xml_handles.h"
#include "dashboards/core/dashboard_records.h"

class wxColour;
class wxDC;
class wxFont;

// The pixels behind a text area's cache.
class TextAreaCacheBitmap {
public:
    explicit TextAreaCacheBitmap(const wxBitmap& pixels) : bitmap(pixels) {}
    wxBitmap bitmap;
};

wxColour DashColour(const DashColor& color);
// The font's face, style, weight and underline at pointSize, in the default family.
wxFont MakeDashboardFont(const DashboardFont& font, int32_t pointSize);

class DashboardItemInfo {
public:
    DashboardItemInfo();
    virtual ~DashboardItemInfo();

    virtual void SetDirty(bool dirty) { dirty_ = dirty; }
    // (-1, -1): the toolkit's default size.
    virtual wxSize GetBestSize() const { return wxSize(-1, -1); }
    // Takes the position; a new width or height is stored and marks the item dirty, a pure
    // move does not.
    virtual void SetRect(const DashRect& rect);
    // The box's caption.
    virtual wxString GetDescription() const = 0;
    // The unique ids of the parameters the item shows.
    virtual std::vector<wxString> GetParameterList() const = 0;
    // An item that gathers values over frames drops them, or takes the current frame's.
    virtual void ResetData() {}
    virtual void UpdateData() {}
    virtual void DrawStaticLayer(wxDC& dc) = 0;
    virtual void DrawDynamicLayer(wxDC& dc) = 0;
    // The item's own record inside the box element.
    virtual void ReadXml(XmlElementHandle element);
    virtual void WriteXml(XmlElementHandle element) const;

    int32_t GetKind() const { return kind_; }
    void SetKind(int32_t kind) { kind_ = kind; }
    const DashRect& GetRect() const { return rect_; }
    bool IsDirty() const { return dirty_; }
    bool IsPrinting() const { return printing_; }
    void SetPrinting(bool printing) { printing_ = printing; }
    bool IsTransparentBackground() const { return transparentBackground_; }
    void SetTransparentBackground(bool transparent) { transparentBackground_ = transparent; }
    bool IsBlackText() const { return blackText_; }
    void SetBlackText(bool black) { blackText_ = black; }
    // The last rendering of the static layer (shared with copies); empty before the first.
    const wxBitmap& GetStaticLayer() const { return staticLayer_; }

    // Copies the base fields of another item (kind, rectangle, dirty flag, static layer by
    // shared reference, print flags), whatever its kind.
    void AssignBaseFields(const DashboardItemInfo& other) { *this = other; }

    // The whole item onto dc at the rectangle; the flags hold for this call only. A printed
    // draw renders the static layer afresh.
    void Draw(wxDC& dc, bool printing, bool transparentBackground, bool blackText);
    // Renders DrawStaticLayer into a new static layer and copies it onto dc.
    void RenderStaticLayer(wxDC& dc);
    void BlitStaticLayer(wxDC& dc);

    // Draws one text area of the item rect: its background (and border), the text in a font
    // fitted to the area when it auto-sizes and allowAutoSize; a non-transparent area is cached
    // and restored from the cache while the text and the item stay unchanged. The fitted size
    // is stored in the area's font.
    void DrawTextArea(wxDC& dc, const wxString& text, DashboardTextArea& area,
                      const DashRect& itemRect, bool drawBorder, bool allowAutoSize);
    // Copies the pixels of rect on dc into the area's cache, which then shows text.
    void CacheTextArea(wxDC& dc, const wxString& text, DashboardTextArea& area,
                       const DashRect& rect);
    void BlitCachedTextArea(wxDC& dc, const DashboardTextArea& area);

protected:
    DashboardItemInfo(const DashboardItemInfo&) = default;
    DashboardItemInfo& operator=(const DashboardItemInfo&) = default;

private:
    // Makes the area's font at the size, sets the text colour and selects both into dc.
    void SelectAreaFont(wxDC& dc, const DashboardFont& font, int32_t pointSize) const;

    int32_t kind_ = 0;
    DashRect rect_;
    bool dirty_ = true;
    wxBitmap staticLayer_;
    bool printing_ = false;
    bool transparentBackground_ = false;
    bool blackText_ = false;
};

#endif
