/*
 * Builds the start pages from their row tables and carries out what a click on a row asks for. A
 * page's constructor stores its table and then calls Create, which builds the controls for each
 * row and afterwards hides the rows the edition lacks. A click is matched to its row by button id
 * and leads to a fixed tab, a menu command or a new dashboard. Both dashboard actions end in
 * AddDashboardTab. The actions reach the main frame through the tab host or the MDI parent and do
 * nothing when it is not there.
 */
#include "settings/start_pages.h"

#include <wx/bmpbuttn.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

#include "app/tab_host.h"
#include "base/paths.h"
#include "resources/builtin_images.h"
#include "settings/config/configuration_frame.h"
#include "settings/core/edition_profile.h"
#include "settings/edition_pictures.h"

// Only the reference is stored, and the link rows later point into the same table, so the table
// must outlive the page. No window exists until Create runs.
StartPageFrame::StartPageFrame(const StartPageDef& def) : def_(def) {}

// A hidden row's sizer was detached and deleted when it was hidden; the others belong to the
// link grid, the windows to the panel.
StartPageFrame::~StartPageFrame() = default;

bool StartPageFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                            const wxPoint& position, const wxSize& size, long style) {
    KestrixChildFrame::Create(parent, id, title, position, size, style);
    CreateControls();
    Centre(wxBOTH);

    // Needs logo_, so it must follow CreateControls, which gives the control its first picture.
    ShowPicture(logo_, GetEditionStartPageLogo(), GetEditionLogoMargin());

    for (LinkRow& row : rows_) row.Button->SetCursor(wxCursor(wxCURSOR_HAND));

    for (LinkRow& row : rows_) {
        const uint32_t feature = row.Row->Feature;
        // Feature 0 marks a row that does not depend on the edition, so it stays without a lookup.
        if (feature == 0 || IsEditionFeatureEnabled(feature)) continue;
        // The row's windows stay, hidden; its sizer leaves the grid so the rows below move up.
        row.Sizer->ShowItems(false);
        linkGrid_->Detach(row.Sizer);
        // Detach only unlinks the sizer, so it must be deleted here. That also deletes the text
        // sizer inside it, but not the button and the two texts, which belong to the panel. The
        // pointer is then cleared, since the row stays in rows_ and can be read through
        // GetLinkRows.
        delete row.Sizer;
        row.Sizer = nullptr;
    }
    // CreateControls measured the content with every row present; without this second pass the
    // panel would scroll into the space of the hidden rows.
    if (wxWindow* panel = logo_->GetParent()) panel->GetSizer()->FitInside(panel);
    Layout();
    return true;
}

// The nesting runs from the page sizer to the scrolled panel, then to a centred column holding the
// logo and the link grid, with one horizontal sizer per table row. All windows inside the column
// are children of the panel, so they scroll with it.
void StartPageFrame::CreateControls() {
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(pageSizer);

    auto* panel =
        new wxScrolledWindow(this, def_.PanelId, wxDefaultPosition, wxDefaultSize,
                             wxHSCROLL | wxVSCROLL | wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE,
                             "panel");
    panel->SetBackgroundColour(wxColour(128, 128, 128));
    pageSizer->Add(panel, 1, wxEXPAND, 0);
    // One pixel per scroll unit; a rate of 0 would turn scrolling off in that direction.
    panel->SetScrollRate(1, 1);

    // Two stretching spacers keep the column centred across the panel.
    auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
    panel->SetSizer(panelSizer);
    panelSizer->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(column, 0, wxEXPAND, 0);

    logo_ = new wxStaticBitmap(panel, wxID_STATIC,
                               LoadBitmapFromArchive("images/kst_logo.png", wxBITMAP_TYPE_PNG),
                               wxDefaultPosition, wxSize(412, 65), wxSIMPLE_BORDER, "staticBitmap");
    logo_->SetBackgroundColour(wxColour(255, 255, 255));
    column->Add(logo_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // Zero rows means the count follows from the items added, in one column. A grid gives its
    // cells equal size, so all link rows are as high as the tallest one.
    linkGrid_ = new wxGridSizer(0, 1, 0, 0);
    column->Add(linkGrid_, 0, wxEXPAND | wxALL, 5);

    const wxFont& normal = *wxNORMAL_FONT;
    // Differs from the toolkit's normal font in weight only.
    const wxFont titleFont(normal.GetPointSize(), normal.GetFamily(), normal.GetStyle(),
                           wxFONTWEIGHT_BOLD, normal.GetUnderlined(), normal.GetFaceName());
    rows_.clear();
    for (size_t i = 0; i < def_.RowCount; ++i) {
        const StartPageRow& table = def_.Rows[i];
        LinkRow row;
        row.Row = &table;
        row.Sizer = new wxBoxSizer(wxHORIZONTAL);
        linkGrid_->Add(row.Sizer, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

        row.Button = new wxBitmapButton(panel, table.ButtonId,
                                        LoadBitmapFromArchive(table.Picture, wxBITMAP_TYPE_PNG),
                                        wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                        wxDefaultValidator, "button");
        row.Sizer->Add(row.Button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

        auto* texts = new wxBoxSizer(wxVERTICAL);
        row.Sizer->Add(texts, 0, wxALIGN_CENTER_VERTICAL, 0);
        row.Title = new wxStaticText(panel, wxID_STATIC, wxGetTranslation(table.Title),
                                     wxDefaultPosition, wxDefaultSize, 0, "staticText");
        row.Title->SetFont(titleFont);
        texts->Add(row.Title, 0, wxLEFT | wxRIGHT | wxTOP, 5);
        row.Description = new wxStaticText(panel, wxID_STATIC, wxGetTranslation(table.Description),
                                           wxDefaultPosition, wxDefaultSize, 0, "staticText");
        row.Description->SetForegroundColour(wxColour(0, 0, 255));
        texts->Add(row.Description, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);

        // Button events travel up from the button through the panel to this frame, where they are
        // caught by id. Ids must therefore be unique within a table. Hidden rows are bound too,
        // but a hidden button cannot be clicked.
        Bind(wxEVT_BUTTON, &StartPageFrame::OnLinkButton, this, table.ButtonId);
        rows_.push_back(row);
    }

    panelSizer->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The content's size is the panel's virtual size: scroll bars only while the tab is smaller.
    panelSizer->FitInside(panel);
}

// The event brings only the button id, so the row is looked up again and the first match is taken.
// The two dashboard actions dereference the row's Dashboard, which must be set in tables that use
// them.
void StartPageFrame::OnLinkButton(wxCommandEvent& event) {
    for (const LinkRow& row : rows_) {
        const StartPageRow& table = *row.Row;
        if (table.ButtonId != event.GetId()) continue;
        switch (table.Action) {
            case StartLinkAction::kShowFixedTab: ShowFixedTab(table.Target); break;
            case StartLinkAction::kMenuCommand: IssueMenuCommand(table.Target); break;
            case StartLinkAction::kPresetDashboard: MakePresetDashboard(*table.Dashboard); break;
            case StartLinkAction::kNamedDashboard: MakeNamedDashboard(table); break;
        }
        return;
    }
}

void StartPageFrame::ShowFixedTab(int place) {
    KestrixTabHost* host = TabHostOf(this);
    if (host == nullptr || place < 0) return;
    const std::vector<KestrixChildFrame*> tabs = host->GetAllTabs();
    // Relies on the fixed tabs standing before the dynamic ones in the list. With 12 tabs of which
    // 3 are dynamic, places 0 to 8 are valid and place 9 does nothing.
    const size_t fixedCount = tabs.size() - host->GetDynamicTabList().size();
    if (static_cast<size_t>(place) >= fixedCount) return;
    host->ActivateTab(tabs[place]);
}

// As if the user opened the Tools menu and chose the item: the menu's update rules run first,
// so an item the frame disables in the current state blocks the command.
void StartPageFrame::IssueMenuCommand(int commandId) {
    wxFrame* frame = GetMDIParentFrame();
    if (frame == nullptr || frame->GetMenuBar() == nullptr) return;
    wxMenuItem* item = frame->GetMenuBar()->FindItem(commandId);
    if (item == nullptr) return;
    // Has to come before ProcessCommand, which goes by the item's enabled state; without it that
    // state could date from the last time the menu was updated.
    if (wxMenu* menu = item->GetMenu()) menu->UpdateUI(frame->GetEventHandler());
    frame->ProcessCommand(item);
}

// The preset files are data files of the program, in its data folder.
void StartPageFrame::MakePresetDashboard(const NewDashboardTab& tab) {
    // Shows the busy cursor until the function returns, which covers both making the tab and
    // loading its layout.
    wxBusyCursor busy;
    // The two parts are joined as they are, so the separator must come from one of them.
    const wxString path =
        wxString::FromUTF8(GetProgramDataFolder(true).c_str()) + wxString::FromUTF8(tab.PresetFile);
    AddDashboardTab(tab, wxGetTranslation(tab.TabTitle), path);
}

void StartPageFrame::MakeNamedDashboard(const StartPageRow& row) {
    // Stops before the prompt opens, so the user is not asked for a name that could not be used.
    if (!IsEditionFeatureEnabled(row.Feature)) return;
    const NewDashboardTab& tab = *row.Dashboard;
    // The toolkit returns an empty string for Cancel as well as for an empty entry, so the two
    // cannot be told apart below. An accepted answer becomes the title as typed, and with no
    // preset path no layout file is loaded.
    const wxString answer =
        wxGetTextFromUser(wxGetTranslation(tab.PromptMessage), wxGetTranslation(tab.PromptCaption),
                          tab.InitialName, this, wxDefaultCoord, wxDefaultCoord, true);
    if (!NamedDashboardAnswerMakesTab(answer)) return;
    AddDashboardTab(tab, answer);
}

// Frame and host are both checked before anything is made, so no tab is created that could not be
// shown. The tab is made under its creation title, gets its final title before it joins the
// dynamic tabs, and is activated last, when a preset layout has been loaded.
void StartPageFrame::AddDashboardTab(const NewDashboardTab& tab, const wxString& title,
                                     const wxString& presetPath) {
    auto* frame = dynamic_cast<ConfigurationFrame*>(GetMDIParentFrame());
    KestrixTabHost* host = TabHostOf(this);
    if (frame == nullptr || host == nullptr) return;
    ConfigurationTab* made =
        frame->CreateDynamicTab(tab.TabType, tab.WindowId, wxGetTranslation(tab.CreationTitle));
    if (made == nullptr) return;
    made->SetTitle(title);
    frame->AddDynamicTab(made);
    if (!presetPath.empty()) made->LoadLayoutFile(presetPath);
    host->ActivateTab(dynamic_cast<wxWindow*>(made));
}

// Defines a page class's type information, constructor and factory; Page selects the table. The
// base constructor runs first and only stores the table, then Create makes the window. The class
// has no default constructor, hence the macro without creation by name. Make returns a window that
// its toolkit parent owns, so the caller must not delete it.
#define ORV_START_PAGE_IMPLEMENTATION(Name, Page)                                            \
    wxIMPLEMENT_CLASS(Name, KestrixChildFrame);                                              \
    Name::Name(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,            \
               const wxPoint& position, const wxSize& size, long style)                      \
        : StartPageFrame(GetStartPageDef(Page)) {                                            \
        Create(parent, id, title, position, size, style);                                    \
    }                                                                                        \
    KestrixChildFrame* Name::Make(wxAuiMDIParentFrame* frame, int id, const wxString& title, \
                                  const wxSize& size) {                                      \
        return new Name(frame, id, title, wxDefaultPosition, size);                          \
    }

// A further page needs a line here, its class line in the header, and a StartPage value with a
// table behind it.
ORV_START_PAGE_IMPLEMENTATION(DiagnosticsStartFrame, StartPage::kDiagnostics)
ORV_START_PAGE_IMPLEMENTATION(PerformanceStartFrame, StartPage::kPerformance)
ORV_START_PAGE_IMPLEMENTATION(DashboardsStartFrame, StartPage::kDashboards)
ORV_START_PAGE_IMPLEMENTATION(ToolsStartFrame, StartPage::kTools)
ORV_START_PAGE_IMPLEMENTATION(SettingsStartFrame, StartPage::kSettings)
