// The five start pages, permanent tabs of the main frame: the edition's logo above a column of
// link rows, each a 32x32 picture button with a bold title and a blue description. A button
// shows one of the frame's fixed tabs, issues one of its Tools menu commands, or, on the
// Dashboards page, makes a new dashboard tab. The rows come from the tables of
// settings/core/start_page_rows.h. The pages keep no data beyond their controls and ignore
// every tab notification. GUI thread only.
#ifndef ORV_SETTINGS_START_PAGES_H
#define ORV_SETTINGS_START_PAGES_H

#include <vector>

#include "app/child_frame.h"
#include "settings/core/start_page_rows.h"

class wxBitmapButton;
class wxBoxSizer;
class wxGridSizer;
class wxStaticBitmap;
class wxStaticText;

// What the five pages share: the layout, the edition's logo and features, and the row actions.
// Each page class gives only its table.
class StartPageFrame : public KestrixChildFrame {
public:
    // The controls of one link row; the sizer is null once the row is hidden.
    struct LinkRow {
        const StartPageRow* Row = nullptr;
        wxBoxSizer* Sizer = nullptr;
        wxBitmapButton* Button = nullptr;
        wxStaticText* Title = nullptr;
        wxStaticText* Description = nullptr;
    };

    const StartPageDef& GetDef() const { return def_; }
    wxStaticBitmap* GetLogo() const { return logo_; }
    wxGridSizer* GetLinkGrid() const { return linkGrid_; }
    // Every row of the table, hidden ones included, in table order.
    const std::vector<LinkRow>& GetLinkRows() const { return rows_; }

protected:
    explicit StartPageFrame(const StartPageDef& def);
    ~StartPageFrame() override;

    // Creates the tab, builds the controls, centres the tab, sets the edition's logo, gives the
    // buttons the hand cursor, hides the rows whose edition feature is off and lays out.
    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position, const wxSize& size, long style);
    void CreateControls();

private:
    void OnLinkButton(wxCommandEvent& event);
    void ShowFixedTab(int place);
    void IssueMenuCommand(int commandId);
    void MakePresetDashboard(const NewDashboardTab& tab);
    void MakeNamedDashboard(const StartPageRow& row);
    // Constructs the tab through the frame, titles it, adds it to the dynamic tabs, loads the
    // preset file when a path is given and shows it.
    void AddDashboardTab(const NewDashboardTab& tab, const wxString& title,
                         const wxString& presetPath = wxString());

    const StartPageDef& def_;
    wxStaticBitmap* logo_ = nullptr;
    wxGridSizer* linkGrid_ = nullptr;
    std::vector<LinkRow> rows_;
};

// The five page classes: each builds StartPageFrame from its table; 600x500 is the size the
// frame gives them.
#define ORV_START_PAGE_CLASS(Name)                                                                \
    class Name : public StartPageFrame {                                                          \
    public:                                                                                       \
        Name(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,                   \
             const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(600, 500),  \
             long style = wxDEFAULT_FRAME_STYLE);                                                 \
        /* The frame's tab factory. */                                                            \
        static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title, \
                                       const wxSize& size);                                       \
                                                                                                  \
    private:                                                                                      \
        wxDECLARE_CLASS(Name);                                                                    \
    }

ORV_START_PAGE_CLASS(DiagnosticsStartFrame);
ORV_START_PAGE_CLASS(PerformanceStartFrame);
ORV_START_PAGE_CLASS(DashboardsStartFrame);
ORV_START_PAGE_CLASS(ToolsStartFrame);
ORV_START_PAGE_CLASS(SettingsStartFrame);

#undef ORV_START_PAGE_CLASS

#endif
