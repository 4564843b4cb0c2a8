/*
 * Shows the stored and pending trouble codes and turns the tab's buttons into commands for the
 * OBD-II worker. The handlers for reading, clearing and looking up post commands and return at
 * once; the answers come in later through the Set* operations, which refill the lists, the lamp
 * and the description page. The lamp depends on two separate answers, so each one stores its part
 * and UpdateMilStatus then decides again from what is held. Reports are read back from the list
 * controls. Create must have succeeded before an answer is passed in, because the controls are
 * used without a null check.
 */
#include "diagnostics/trouble_code_frame.h"

#include <vector>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/html/htmlwin.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "app/report_printout.h"
#include "settings/core/edition_profile.h"
#include "app/tab_host.h"
#include "diagnostics/check_engine_light_panel.h"
#include "diagnostics/core/trouble_code_texts.h"
#include "diagnostics/trouble_code_extra_info_dialog.h"
#include "resources/builtin_images.h"

namespace {

const char kMilOffPicture[] = "images/mil_off.png";
const char kMilOnPicture[] = "images/mil_on.png";

// Replaces the list's contents. DeleteAllItems leaves the columns in place, so SetColumns runs
// once per list and not on each refill.
void FillList(wxListCtrl* list, const std::vector<TroubleCodeRow>& rows) {
    list->DeleteAllItems();
    for (size_t i = 0; i < rows.size(); ++i) {
        // InsertItem fills column 0 and returns the index the control gave the row; the other two
        // columns must be set through that index.
        const long index = list->InsertItem(static_cast<long>(i), rows[i].Code);
        list->SetItem(index, 1, rows[i].Description);
        list->SetItem(index, 2, rows[i].Ecu);
    }
}

// The reverse of FillList. The braces fill TroubleCodeRow by position, so its members must stay in
// the order code, description, ECU.
std::vector<TroubleCodeRow> TroubleCodeRowsOf(const wxListCtrl* list) {
    std::vector<TroubleCodeRow> rows;
    for (long i = 0; i < list->GetItemCount(); ++i) {
        rows.push_back({list->GetItemText(i, 0), list->GetItemText(i, 1), list->GetItemText(i, 2)});
    }
    return rows;
}

// The column positions are shared knowledge: FillList writes them, TroubleCodeRowsOf reads them,
// and OnStoredCodeSelected takes column 0 as the code. Moving a column means changing all of
// these.
void SetColumns(wxListCtrl* list) {
    list->InsertColumn(0, _("DTC"), wxLIST_FORMAT_LEFT, 70);
    list->InsertColumn(1, _("Description"), wxLIST_FORMAT_LEFT, 450);
    list->InsertColumn(2, _("ECU"), wxLIST_FORMAT_LEFT, 100);
}

// A list's caption: centred, framed, bold on white, reading as one box with the list.
wxStaticText* Caption(wxWindow* parent, const wxString& text) {
    auto* caption = new wxStaticText(parent, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize,
                                     wxALIGN_CENTRE_HORIZONTAL | wxBORDER_SIMPLE);
    caption->SetBackgroundColour(*wxWHITE);
    caption->SetFont(caption->GetFont().Bold());
    return caption;
}

wxBitmap MilPicture(bool lit) {
    return LoadBitmapFromArchive(lit ? kMilOnPicture : kMilOffPicture, wxBITMAP_TYPE_PNG);
}

}  // namespace

// Creating the class by name goes through the default constructor, which builds no controls;
// Create has to follow.
wxIMPLEMENT_DYNAMIC_CLASS(TroubleCodeFrame, KestrixChildFrame);

// One flat table; the growing indentation has no meaning. Only the stored list has a selection
// handler, so selecting a pending code starts no lookup.
wxBEGIN_EVENT_TABLE(TroubleCodeFrame, KestrixChildFrame)
    EVT_BUTTON(TroubleCodeFrame::kIdRead, TroubleCodeFrame::OnReadTroubleCodes)
        EVT_UPDATE_UI(TroubleCodeFrame::kIdRead, TroubleCodeFrame::OnUpdateReadTroubleCodes)
            EVT_BUTTON(TroubleCodeFrame::kIdClear, TroubleCodeFrame::OnClearTroubleCodes)
                EVT_UPDATE_UI(TroubleCodeFrame::kIdClear,
                              TroubleCodeFrame::OnUpdateClearTroubleCodes)
                    EVT_BUTTON(TroubleCodeFrame::kIdExtraInfo, TroubleCodeFrame::OnExtraInfo)
                        EVT_LIST_ITEM_SELECTED(TroubleCodeFrame::kIdStoredList,
                                               TroubleCodeFrame::OnStoredCodeSelected)
                            EVT_BUTTON(TroubleCodeFrame::kIdLookup,
                                       TroubleCodeFrame::OnLookupDescription) wxEND_EVENT_TABLE()

                                TroubleCodeFrame::TroubleCodeFrame()
    : lastInfo_(new TroubleCodeInfoEvent) {}

// The blank record is made before Create, so lastInfo_ is never null: UpdateMilStatus and
// GetLastInfo dereference it without a check, even before the first answer arrives.
TroubleCodeFrame::TroubleCodeFrame(wxAuiMDIParentFrame* parent, wxWindowID id,
                                   const wxString& title, const wxPoint& position,
                                   const wxSize& size, long style)
    : lastInfo_(new TroubleCodeInfoEvent) {
    Create(parent, id, title, position, size, style);
}

// Defined here and not in the header, where TroubleCodeInfoEvent is only declared: the unique_ptr
// needs the complete type to delete its record.
TroubleCodeFrame::~TroubleCodeFrame() = default;

// The new tab belongs to its parent frame, as wxWidgets child windows do; the caller must not
// delete it.
KestrixChildFrame* TroubleCodeFrame::Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                          const wxSize& size) {
    return new TroubleCodeFrame(frame, id, title, wxDefaultPosition, size);
}

bool TroubleCodeFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                              const wxPoint& position, const wxSize& size, long style) {
    // If the base window cannot be created, no controls are built and the control pointers stay
    // null.
    if (!KestrixChildFrame::Create(parent, id, title, position, size, style)) return false;
    CreateControls();
    Centre(wxBOTH);
    SetColumns(storedList_);
    SetColumns(pendingList_);
    // Nothing shows the lower area again; its controls still take every update.
    mainSizer_->Hide(lowerSizer_);
    // Hiding a sizer does not move anything by itself; this call hands the freed height to the
    // upper area.
    mainSizer_->Layout();
    return true;
}

// Builds the sizers from the outside in: a scrolled panel fills the frame, the lamp and buttons
// stand left of the two lists, and the lower area comes beneath. Columns and the hiding of the
// lower area are left to Create.
void TroubleCodeFrame::CreateControls() {
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(frameSizer);
    auto* panel = new wxScrolledWindow(this, kIdPanel, wxDefaultPosition, wxDefaultSize,
                                       wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL, "panel");
    // Without a scroll rate the panel would not scroll at all; one pixel per step makes it smooth.
    panel->SetScrollRate(1, 1);
    frameSizer->Add(panel, 1, wxEXPAND);

    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(mainSizer_);

    auto* upper = new wxBoxSizer(wxHORIZONTAL);
    mainSizer_->Add(upper, 1, wxEXPAND | wxALL, 5);
    auto* left = new wxBoxSizer(wxVERTICAL);
    // Proportion 0 keeps this column at its natural width, while the lists' column, added with 1,
    // takes the remaining width.
    upper->Add(left, 0, wxEXPAND);
    lamp_ = new CheckEngineLightPanel(panel, kIdLamp, wxDefaultPosition, wxSize(100, 100),
                                      wxBORDER_SUNKEN | wxTAB_TRAVERSAL);
    left->Add(lamp_, 0, wxEXPAND | wxALL, 5);
    left->Add(5, 10);
    readButton_ = new wxButton(panel, kIdRead, _("Read Trouble Codes"));
    left->Add(readButton_, 0, wxEXPAND | wxALL, 5);
    clearButton_ = new wxButton(panel, kIdClear, _("Clear Trouble Codes"));
    left->Add(clearButton_, 0, wxEXPAND | wxALL, 5);
    left->Add(new wxButton(panel, kIdExtraInfo, _("Extra Info")), 0, wxEXPAND | wxALL, 5);

    auto* right = new wxBoxSizer(wxVERTICAL);
    upper->Add(right, 1, wxEXPAND);
    right->Add(Caption(panel, _("Stored Trouble Codes")), 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT,
               5);
    storedList_ = new wxListCtrl(panel, kIdStoredList, wxDefaultPosition, wxSize(300, 100),
                                 wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "listCtrl");
    right->Add(storedList_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    right->Add(Caption(panel, _("Pending Trouble Codes")), 0, wxEXPAND | wxTOP | wxLEFT | wxRIGHT,
               5);
    pendingList_ = new wxListCtrl(panel, kIdPendingList, wxDefaultPosition, wxSize(300, 100),
                                  wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "listCtrl");
    right->Add(pendingList_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    // Kept as a member so that Create can hide the whole area and IsLowerAreaShown can ask about
    // it. Its proportion equals the upper area's, so the two would share the spare height if both
    // were shown.
    lowerSizer_ = new wxBoxSizer(wxVERTICAL);
    mainSizer_->Add(lowerSizer_, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    lowerSizer_->Add(row, 0, wxALL, 5);
    auto* milBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Malfunction Indicator Lamp (MIL)"));
    row->Add(milBox, 1, wxEXPAND);
    // Starts unlit, in step with the label below and with milLit_, until the first answer calls
    // UpdateMilStatus.
    milPicture_ = new wxStaticBitmap(panel, wxID_STATIC, MilPicture(false), wxDefaultPosition,
                                     wxSize(54, 36));
    milBox->Add(milPicture_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    milLabel_ = new wxStaticText(panel, wxID_STATIC, _("MIL is OFF"));
    milLabel_->SetFont(
        wxFont(18, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Arial"));
    milBox->Add(milLabel_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* lookupBox = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Offline Lookup"));
    row->Add(lookupBox, 2, wxEXPAND);
    auto* lookup = new wxBoxSizer(wxVERTICAL);
    lookupBox->Add(lookup, 2, wxALIGN_CENTER_VERTICAL);
    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    lookup->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL);
    grid->Add(new wxStaticText(panel, wxID_STATIC, _("Manufacturer:")), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    // Read-only, so the user can choose only a listed name. The control sorts its entries itself,
    // which means a position in it need not match the position in the array given to
    // SetDtcManufacturers.
    manufacturers_ =
        new wxComboBox(panel, kIdManufacturer, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                       nullptr, wxCB_READONLY | wxCB_SORT, wxDefaultValidator, "comboBox");
    grid->Add(manufacturers_, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxStaticText(panel, wxID_STATIC, _("Enter DTC:")), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);
    dtcText_ = new wxTextCtrl(panel, kIdDtcText, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                              wxDefaultValidator, "text");
    grid->Add(dtcText_, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);
    lookup->Add(new wxButton(panel, kIdLookup, _("Lookup Description")), 0,
                wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    description_ = new wxHtmlWindow(panel, kIdDescription, wxDefaultPosition, wxSize(200, 150),
                                    wxHW_SCROLLBAR_AUTO | wxBORDER_SUNKEN, "htmlWindow");
    lowerSizer_->Add(description_, 1, wxEXPAND | wxALL, 10);
}

// The null check covers a default-constructed frame on which CreateControls has not run yet.
bool TroubleCodeFrame::IsLowerAreaShown() const {
    return mainSizer_ != nullptr && mainSizer_->IsShown(lowerSizer_);
}

void TroubleCodeFrame::SetClearConfirmation(std::function<bool(const wxString&)> ask) {
    confirmClear_ = std::move(ask);
}

// Asks the tab host when there is one. Without a host, it only tests for a connection, and
// connectAfter has no effect.
bool TroubleCodeFrame::CheckConnection(bool connectAfter) {
    KestrixTabHost* host = TabHostOf(this);
    return host != nullptr ? host->CheckConnectionRequired(connectAfter) : IsObdiiConnected();
}

// With nothing selected, GetSelection gives wxNOT_FOUND, which is no valid index for GetString; an
// empty name is passed instead.
StringArray TroubleCodeFrame::ManufacturerList() const {
    const int selection = manufacturers_->GetSelection();
    return BuildManufacturerList(selection == wxNOT_FOUND ? wxString()
                                                          : manufacturers_->GetString(selection));
}

// Posts nothing if the connection check fails. The lists keep their old rows until the answer
// reaches SetTroubleCodes.
void TroubleCodeFrame::OnReadTroubleCodes(wxCommandEvent&) {
    if (!CheckConnection(true)) return;
    // The worker answers in the same order: the codes, then the information.
    PostObdiiCommand(ScanTroubleCodesCommandEvent(ManufacturerList()));
    PostObdiiCommand(ReadTroubleCodeInfoCommandEvent());
}

// Read and Clear stay enabled whatever the connection state; the check is made on the click.
void TroubleCodeFrame::OnUpdateReadTroubleCodes(wxUpdateUIEvent& event) { event.Enable(true); }

void TroubleCodeFrame::OnUpdateClearTroubleCodes(wxUpdateUIEvent& event) { event.Enable(true); }

// Checks the connection first, so the question is not asked when the clear could not go ahead.
// Unless the answer is Yes, nothing is posted.
void TroubleCodeFrame::OnClearTroubleCodes(wxCommandEvent&) {
    if (!CheckConnection(false)) return;
    const wxString message = BuildClearConfirmationText();
    bool yes = false;
    if (confirmClear_) {
        yes = confirmClear_(message);
    } else {
        // The main frame is reached through a type that need not be a window. If the cast gives
        // null, the MDI parent becomes the box's owner.
        wxWindow* parent = dynamic_cast<wxWindow*>(GetMainFrame());
        if (parent == nullptr) parent = GetMDIParentFrame();
        yes = wxMessageBox(message, _("Confirm Action"), wxYES_NO | wxICON_WARNING | wxCENTRE,
                           parent) == wxYES;
    }
    if (!yes) return;
    // The worker takes commands in order: the codes are read again once the clear has run.
    PostObdiiCommand(ClearTroubleCodesCommandEvent());
    // The read handler ignores its event, so a blank one will do. It repeats the connection check,
    // this time with connectAfter true.
    wxCommandEvent none;
    OnReadTroubleCodes(none);
}

// The dialog borrows the record. ShowModal runs an event loop in which a new answer may replace
// lastInfo_, so the dialog must not use the pointer once it is built.
void TroubleCodeFrame::OnExtraInfo(wxCommandEvent&) {
    TroubleCodeExtraInfoDialog dialog(lastInfo_.get(), this, 10351, _("Trouble Code Extra Info"),
                                      wxDefaultPosition, wxSize(400, 300),
                                      wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    dialog.ShowModal();
}

// Looks up whatever the text box holds and, unlike reading and clearing, makes no connection
// check.
void TroubleCodeFrame::OnLookupDescription(wxCommandEvent&) {
    // The UTF-8 buffer lives only until the end of this statement; a pointer kept from it in a
    // variable would dangle.
    PostObdiiCommand(LookupTroubleCodeCommandEvent(
        BaseString(dtcText_->GetValue().utf8_str().data()), ManufacturerList()));
}

// The text box must be set before the lookup, which takes its code from there.
void TroubleCodeFrame::OnStoredCodeSelected(wxListEvent& event) {
    dtcText_->SetValue(storedList_->GetItemText(event.GetIndex(), 0));
    wxCommandEvent none;
    OnLookupDescription(none);
}

// Pending codes are only listed; the lamp depends on the stored ones. The count comes from the
// event and not from the list's rows, which are made from the codes and the result together. With
// two stored and three pending codes, storedCount_ becomes 2.
void TroubleCodeFrame::SetTroubleCodes(const TroubleCodesEvent& event) {
    FillList(storedList_,
             BuildTroubleCodeRows(event.GetStoredCodes(), event.GetStoredResult(), false));
    storedCount_ = event.GetStoredCodes().Count();
    storedReadFailed_ = event.GetStoredResult() != kObdiiSuccess;
    FillList(pendingList_,
             BuildTroubleCodeRows(event.GetPendingCodes(), event.GetPendingResult(), true));
    UpdateMilStatus();
}

// The event belongs to the caller, so a copy is kept; reset deletes the previous one. The lamp is
// decided afterwards, from the new record.
void TroubleCodeFrame::SetTroubleCodeInfo(const TroubleCodeInfoEvent& event) {
    lastInfo_.reset(static_cast<TroubleCodeInfoEvent*>(event.Clone()));
    UpdateMilStatus();
}

// One decision drives the picture, the label, the lamp panel and milLit_, which keeps them in
// step. After a read it runs twice: first with the new codes and the previous information, then
// again once the new information is in.
void TroubleCodeFrame::UpdateMilStatus() {
    const MilDecision mil = DecideMil(lastInfo_->IsMilOn(), storedCount_, storedReadFailed_);
    milLit_ = mil.On;
    milPicture_->SetBitmap(MilPicture(mil.On));
    milLabel_->SetLabel(mil.On ? _("MIL is ON") : _("MIL is OFF"));
    lamp_->SetLampState(mil.LampState);
}

void TroubleCodeFrame::SetDtcManufacturers(const StringArray& manufacturers) {
    manufacturers_->Clear();
    for (uint32_t i = 0; i < manufacturers.Count(); ++i) {
        manufacturers_->Append(wxString::FromUTF8(manufacturers.Item(i)->c_str()));
    }
    // Searches the control's own strings because sorting may have moved the entry. If none is
    // found, nothing is selected and ManufacturerList uses an empty name.
    const int generic = FindGenericManufacturer(manufacturers_->GetStrings());
    if (generic >= 0) manufacturers_->SetSelection(generic);
}

// The code comes from the text box as it stands when the answer arrives. The page is kept as well,
// for GetDescriptionPage.
void TroubleCodeFrame::SetTroubleCodeDescription(const TroubleCodeDescriptionEvent& event) {
    descriptionPage_ = BuildTroubleCodeDescriptionPage(
        dtcText_->GetValue(), wxString::FromUTF8(event.GetDescription().c_str()));
    description_->SetPage(descriptionPage_);
}

// Before the first read both lists are empty, and the report is built from no rows.
wxString TroubleCodeFrame::BuildReportHtml() const {
    return BuildTroubleCodesReportHtml(TroubleCodeRowsOf(storedList_),
                                       TroubleCodeRowsOf(pendingList_));
}

wxHtmlPrintout* TroubleCodeFrame::BuildPrintHtml() {
    return CreateReportPrintout(
        TabHostOf(this), wxString::Format(_("%s - Trouble Codes"), GetEditionProductNamePlain()),
        BuildReportHtml());
}
