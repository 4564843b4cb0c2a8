/*
 * Builds the window over the log held by the caller's manager: Create makes the controls, fits the
 * window, binds the handlers and calls Fill, which copies the log's data into the controls. After
 * that only the frame table is rebuilt, by ShowFrame, whenever the frame number changes. The log
 * is fetched through manager_ at each use and no pointer to it is kept, so the manager must
 * outlive the dialog. Edited notes stay in their field until OnOK writes them to the log.
 */
#include "logging/log_file_properties_dialog.h"

#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "logging/core/log_file_manager.h"
#include "logging/core/log_properties_texts.h"

wxIMPLEMENT_DYNAMIC_CLASS(LogFilePropertiesDialog, wxDialog);

bool LogFilePropertiesDialog::Create(wxWindow* parent, LogFileManager& manager, wxWindowID id,
                                     const wxString& title, const wxPoint& position,
                                     const wxSize& size, long style) {
    // Keeps command events that nothing here handles from travelling up to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    // On failure manager_ and the control pointers stay null, so ShowFrame must not be called
    // then.
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    manager_ = &manager;
    CreateControls();
    // Fit replaces the size passed in with what the sizers need, and SetMinSize then makes that
    // the lower limit for resizing.
    GetSizer()->Fit(this);
    SetMinSize(GetSize());
    Centre();
    // Arrow clicks and typed digits arrive as different events. A spin event is also a
    // wxCommandEvent, so one handler serves both.
    Bind(wxEVT_SPINCTRL, &LogFilePropertiesDialog::OnViewFrameChanged, this, kViewFrameId);
    Bind(wxEVT_TEXT, &LogFilePropertiesDialog::OnViewFrameChanged, this, kViewFrameId);
    Bind(wxEVT_BUTTON, &LogFilePropertiesDialog::OnOK, this, wxID_OK);
    Fill();
    return true;
}

void LogFilePropertiesDialog::CreateControls() {
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    wxBoxSizer* pagesRow = new wxBoxSizer(wxHORIZONTAL);
    // The pages have proportion 0 and the notes block 1, so extra height goes to the notes.
    column->Add(pagesRow, 0, wxEXPAND | wxALL, 5);
    wxNotebook* pages = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBK_TOP);
    pagesRow->Add(pages, 1, wxALL, 5);

    wxPanel* frames = new wxPanel(pages, wxID_ANY);
    wxBoxSizer* framesColumn = new wxBoxSizer(wxVERTICAL);
    frames->SetSizer(framesColumn);
    wxBoxSizer* frameRow = new wxBoxSizer(wxHORIZONTAL);
    framesColumn->Add(frameRow, 0, wxEXPAND | wxALL, 5);
    frameRow->Add(new wxStaticText(frames, wxID_STATIC, _("View Frame:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
    viewFrame_ = new wxSpinCtrl(frames, kViewFrameId, "0", wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 0, 100, 0);
    frameRow->Add(viewFrame_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    frameRow->Add(new wxStaticText(frames, wxID_STATIC, _("Last Frame:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
    lastFrame_ = new wxTextCtrl(frames, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_READONLY);
    frameRow->Add(lastFrame_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Sample text of realistic length: Create fits the window before Fill puts the real start time
    // here.
    startLabel_ =
        new wxStaticText(frames, wxID_STATIC, _("Logging started on 01/01/01 00:00:00.000"));
    framesColumn->Add(startLabel_, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    frameList_ = new wxListCtrl(frames, wxID_ANY, wxDefaultPosition, wxSize(100, 100),
                                wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    framesColumn->Add(frameList_, 1, wxEXPAND | wxALL, 5);
    pages->AddPage(frames, _("Frames"));

    // Adds a page holding one HTML view and returns the view for Fill to load. The panel belongs
    // to the notebook and the view to the panel, so wxWidgets deletes both.
    const auto htmlPage = [pages](const wxString& label) {
        wxPanel* panel = new wxPanel(pages, wxID_ANY);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        panel->SetSizer(sizer);
        auto* html =
            new wxHtmlWindow(panel, wxID_ANY, wxDefaultPosition, wxSize(200, 150),
                             wxHW_SCROLLBAR_AUTO | wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL);
        sizer->Add(html, 0, wxEXPAND | wxALL, 5);
        pages->AddPage(panel, label);
        return html;
    };
    vehiclePage_ = htmlPage(_("Vehicle Info"));
    ownerPage_ = htmlPage(_("Owner Info"));

    wxBoxSizer* nameRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(nameRow, 0, wxEXPAND | wxALL, 5);
    nameRow->Add(new wxStaticText(this, wxID_STATIC, _("Log File:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    fileName_ =
        new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    nameRow->Add(fileName_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* notesBlock = new wxBoxSizer(wxVERTICAL);
    column->Add(notesBlock, 1, wxEXPAND | wxALL, 5);
    notesBlock->Add(new wxStaticText(this, wxID_STATIC, _("Log file notes/comments:")), 0,
                    wxLEFT | wxRIGHT | wxTOP, 5);
    notes_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(400, 100),
                            wxTE_MULTILINE);
    notesBlock->Add(notes_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxButton* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 5);
}

// Meant to run once, after CreateControls: another call would insert the two columns again.
void LogFilePropertiesDialog::Fill() {
    const LogFile& log = manager_->GetLogFile();
    // ChangeValue, unlike SetValue, sends no text event.
    fileName_->ChangeValue(manager_->GetFileName());
    notes_->ChangeValue(log.GetNotes());
    const uint32_t last = GetLastViewFrame(log);
    lastFrame_->ChangeValue(wxString::Format("%u", last));
    // The control counts in int: a log longer than that still opens, on its first frames.
    const int top = last > 0x7fffffffu ? 0x7fffffff : static_cast<int>(last);
    // Both ends are included: with last = 41 the control takes 0 to 41. With last = 3000000000 it
    // stops at 2147483647, while the last-frame field still shows 3000000000.
    viewFrame_->SetRange(0, top);
    viewFrame_->SetValue(0);
    frameList_->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 150);
    frameList_->InsertColumn(1, wxString(), wxLIST_FORMAT_LEFT, 250);
    startLabel_->SetLabel(FormatLogStartLabel(log));
    // Needs the columns and the range set above, since it adds rows with two cells and reads the
    // spin control.
    ShowFrame();
    vehiclePage_->SetPage(BuildLogVehicleInfoHtml(log));
    ownerPage_->SetPage(BuildLogOwnerInfoHtml(log));
}

void LogFilePropertiesDialog::ShowFrame() {
    const int value = viewFrame_->GetValue();
    // A negative value counts as frame 0; a plain cast would turn -1 into 4294967295.
    const uint32_t frame = value > 0 ? static_cast<uint32_t>(value) : 0;
    // Holds back painting until Thaw, so the list does not flicker through an empty state while it
    // is refilled.
    frameList_->Freeze();
    frameList_->DeleteAllItems();
    const std::vector<LogFrameViewerRow> rows =
        BuildFrameViewerRows(manager_->GetLogFile(), frame, GetPidConfiguration());
    for (size_t i = 0; i < rows.size(); ++i) {
        // InsertItem fills column 0 and returns the row's index, which SetItem needs to put the
        // value in column 1.
        const long item = frameList_->InsertItem(static_cast<long>(i), rows[i].Label);
        frameList_->SetItem(item, 1, rows[i].Value);
    }
    frameList_->Thaw();
    frameList_->Refresh();
}

void LogFilePropertiesDialog::OnViewFrameChanged(wxCommandEvent&) { ShowFrame(); }

// Stores the notes whether or not they were edited. Skip then lets wxDialog's own OK handling
// validate and close the window; without it the dialog would stay open.
void LogFilePropertiesDialog::OnOK(wxCommandEvent& event) {
    manager_->GetLogFile().SetNotes(notes_->GetValue());
    event.Skip();
}
