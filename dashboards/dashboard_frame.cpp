/*
 * Joins a toolbar and a dashboard view into one tab and passes tool clicks and the main frame's
 * notifications on to the view. Creation makes the frame window first, then the toolbar from a
 * table, then the view below it. The forwarding methods need the view, so a default-constructed
 * frame must go through Create before it is notified. Printing from the toolbar goes up to the
 * main frame instead of to the view.
 */
#include "dashboards/dashboard_frame.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "app/core/frame_menu_tables.h"
#include "app/report_printout.h"
#include "app/tab_host.h"
#include "dashboards/dash_board.h"
#include "resources/builtin_images.h"

wxIMPLEMENT_CLASS(DashboardFrame, KestrixChildFrame);

namespace {

// The texts stay untranslated here, only marked for the catalogue by wxTRANSLATE; CreateControls
// translates them when it builds the toolbar, in the language then in force.
struct DashboardFrameTool {
    int id;
    const char* label;  // also the tooltip
    const char* image;
    const char* longHelp;
};

// The toolbar in order; a null label is the separator.
const DashboardFrameTool kDashboardFrameTools[] = {
    {DashboardFrame::kLoadLayoutTool, wxTRANSLATE("Load Dashboard Layout"),
     "images/folder_small.png", wxTRANSLATE("Opens an existing dashboard layout file")},
    {DashboardFrame::kSaveLayoutTool, wxTRANSLATE("Save Dashboard Layout"),
     "images/disk_blue_small.png", wxTRANSLATE("Saves this dashboard layout to a file")},
    {DashboardFrame::kPrintTool, wxTRANSLATE("Print Dashboard"), "images/printer3_16x16.png",
     wxTRANSLATE("Prints this dashboard")},
    {0, nullptr, nullptr, nullptr},
    {DashboardFrame::kAddGaugeTool, wxTRANSLATE("Add Gauge"), "images/gauge.png",
     wxTRANSLATE("Adds a new gauge to the dashboard")},
    {DashboardFrame::kAddGraphTool, wxTRANSLATE("Add Graph"), "images/graph.png",
     wxTRANSLATE("Adds a new graph to the dashboard")},
    {DashboardFrame::kAddTableTool, wxTRANSLATE("Add Table"), "images/table.png",
     wxTRANSLATE("Adds a new table to the dashboard")},
    {DashboardFrame::kAddMapTool, wxTRANSLATE("Add Map"), "images/map.png",
     wxTRANSLATE("Adds a new map to the dashboard")},
};

}  // namespace

DashboardFrame::DashboardFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

bool DashboardFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                            const wxPoint& position, const wxSize& size, long style) {
    KestrixChildFrame::Create(parent, id, title, position, size, style);
    // The controls take this frame as their parent, so its window must exist first.
    CreateControls();
    Centre(wxBOTH);
    Layout();
    return true;
}

void DashboardFrame::CreateControls() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    // The frame owns its child windows and deletes them with itself; toolBar_ and view_ only refer
    // to them.
    toolBar_ = new wxToolBar(this, kToolBarId, wxDefaultPosition, wxDefaultSize,
                             wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, "toolbar");
    toolBar_->SetToolBitmapSize(wxSize(16, 16));
    for (const DashboardFrameTool& tool : kDashboardFrameTools) {
        if (tool.label == nullptr) {
            toolBar_->AddSeparator();
            continue;
        }
        const wxString label = wxGetTranslation(tool.label);
        toolBar_->AddTool(tool.id, label, LoadBitmapFromArchive(tool.image, wxBITMAP_TYPE_PNG),
                          wxNullBitmap, wxITEM_NORMAL, label, wxGetTranslation(tool.longHelp));
        // Bound per tool id, so a new table row also needs its case in OnTool; without one the
        // click is skipped there.
        Bind(wxEVT_TOOL, &DashboardFrame::OnTool, this, tool.id);
    }
    // Realize must follow the last AddTool, because it lays out the tools added so far.
    toolBar_->Realize();
    sizer->Add(toolBar_, 0, wxEXPAND, 0);

    view_ = new DashBoard(this, kViewId, wxDefaultPosition, wxSize(100, 100), 0, wxString());
    // Proportion 1 against the toolbar's 0 gives the view all the height left, so its initial 100
    // by 100 does not last.
    sizer->Add(view_, 1, wxEXPAND, 0);
}

void DashboardFrame::OnTool(wxCommandEvent& event) {
    switch (event.GetId()) {
        case kLoadLayoutTool: view_->LoadLayout(); break;
        case kSaveLayoutTool: view_->SaveLayout(); break;
        // AddItem takes the registry's item kind, not the tool id: kAddGaugeTool, 19504, becomes
        // kind 1.
        case kAddGaugeTool: view_->AddItem(1); break;
        case kAddGraphTool: view_->AddItem(2); break;
        case kAddTableTool: view_->AddItem(3); break;
        case kAddMapTool: view_->AddItem(4); break;
        case kPrintTool:
            // The frame's own print command, which asks for this tab's print options first.
            if (auto* frame = dynamic_cast<ConfigurationFrame*>(GetMDIParentFrame())) {
                frame->ProcessMenuCommand(kCmdPrint);
            }
            break;
        default: event.Skip(); break;
    }
}

void DashboardFrame::OnLogFileChanged() { view_->ResetAllData(); }

void DashboardFrame::OnRefresh() { view_->UpdateAllData(); }

void DashboardFrame::OnRedraw(bool invalidate) { view_->RedrawAll(invalidate); }

void DashboardFrame::SaveTabState(XmlElementHandle element) { view_->WriteLayout(element); }

void DashboardFrame::LoadTabState(XmlElementHandle element) { view_->ReadLayout(element); }

wxHtmlPrintout* DashboardFrame::BuildPrintHtml() {
    return view_->BuildHtmlPrintout(TabHostOf(this));
}

// Makes the same view call as LoadTabState, so a layout is read alike through either entry.
void DashboardFrame::ReadLayout(XmlElementHandle element) { view_->ReadLayout(element); }

void DashboardFrame::LoadLayoutFile(const wxString& path) { view_->LoadLayoutFile(path); }
