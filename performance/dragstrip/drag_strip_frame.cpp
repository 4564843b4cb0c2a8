/*
 * Runs the drag strip tab: its controls, the run they act on and the files, prints and images made
 * from its time slip. A start posts a logging command, incoming PID values go into run_, and a
 * timer that ticks for the tab's whole life passes run_ and host_ to the staging rules, which act
 * on the lights and show messages through that host. Loading, saving, printing and exporting all
 * work on the time slip held by run_. Create must run before anything else is called, because it
 * makes the controls the other methods use without checking.
 */
#include "performance/dragstrip/drag_strip_frame.h"

#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/html/htmlwin.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/core/frame_file_dialogs.h"
#include "app/frame_file_dialog.h"
#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "app/core/status_scope.h"
#include "app/tab_host.h"
#include "base/safe_file_writer.h"
#include "engine/obdii_scan_mode.h"
#include "performance/core/drag_run_file.h"
#include "performance/core/drag_staging.h"
#include "performance/core/drag_time_slip.h"
#include "performance/dragstrip/drag_strip_render_panel.h"
#include "session/core/pid_configuration.h"
#include "settings/core/edition_profile.h"
#include "settings/image_export_options_dialog.h"

namespace {

const char kDragSpeedPid[] = "SAE.VSS";
// wxTRANSLATE only marks a text for the catalogue and leaves it in English, so whoever displays
// these strings has to look up the translation.
const FrameFileDialogDef kDragOpenRunDialog = {
    wxTRANSLATE("Open Drag Strip Run"),
    wxTRANSLATE("Drag Strip Files (*.drg)|*.drg|All Files (*.*)|*"), false, "drg"};
const FrameFileDialogDef kDragSaveRunDialog = {
    wxTRANSLATE("Save Drag Strip Run"),
    wxTRANSLATE("Drag Strip Files (*.drg)|*.drg|All Files (*.*)|*"), true, "drg"};

// Gives only the default file extension. The encoder is picked from the image type itself, so a
// type added to the options needs a case here to avoid being named "png".
const char* DragImageExtension(int32_t imageType) {
    switch (imageType) {
        case wxBITMAP_TYPE_BMP: return "bmp";
        case wxBITMAP_TYPE_JPEG: return "jpg";
        default: return "png";
    }
}

// Shows real windows for each prompt. It keeps no state, which is why one instance can serve
// several tabs.
class WindowDragPrompts : public DragStripPrompts {
public:
    int ShowMessage(const wxString& text, const wxString& caption, long style,
                    wxWindow* parent) override {
        return wxMessageBox(text, caption, style, parent);
    }
    bool ChooseFile(const FrameFileDialogDef& def, wxWindow* parent, wxString& path) override {
        return ShowFrameFileDialog(parent, def, path);
    }
    bool ChooseExportOptions(wxWindow* parent, DragExportChoice& choice) override {
        ImageExportOptionsDialog dialog(parent, ImageExportOptionsDialog::kDialogId,
                                        _("Image Export Options"), wxDefaultPosition,
                                        wxSize(400, 300));
        // A cancelled dialog leaves the caller's choice as it was.
        if (dialog.ShowModal() != wxID_OK) return false;
        choice.ImageType = dialog.GetImageType();
        choice.Greyscale = dialog.IsGreyscale();
        choice.Width = dialog.GetImageWidth();
        choice.Height = dialog.GetImageHeight();
        return true;
    }
};

}  // namespace

DragStripPrompts::~DragStripPrompts() = default;

DragStripPrompts& WindowDragStripPrompts() {
    // Made on first use and kept until the program ends; callers get a reference and must not
    // delete it.
    static WindowDragPrompts prompts;
    return prompts;
}

// Creation by class name needs a constructor without arguments, hence the default constructor with
// a separate Create.
wxIMPLEMENT_DYNAMIC_CLASS(DragStripFrame, KestrixChildFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(DragStripFrame, KestrixChildFrame)
    EVT_BUTTON(DragStripFrame::kStartButtonId, DragStripFrame::OnButton)
    EVT_UPDATE_UI(DragStripFrame::kStartButtonId, DragStripFrame::OnStartRunUpdateUi)
    EVT_BUTTON(DragStripFrame::kStopButtonId, DragStripFrame::OnButton)
    EVT_UPDATE_UI(DragStripFrame::kStopButtonId, DragStripFrame::OnStopRunUpdateUi)
    EVT_BUTTON(DragStripFrame::kLoadButtonId, DragStripFrame::OnButton)
    EVT_BUTTON(DragStripFrame::kSaveButtonId, DragStripFrame::OnButton)
    EVT_BUTTON(DragStripFrame::kPrintButtonId, DragStripFrame::OnButton)
    EVT_BUTTON(DragStripFrame::kExportButtonId, DragStripFrame::OnButton)
    EVT_RADIOBOX(DragStripFrame::kUnitSystemId, DragStripFrame::OnUnitSystem)
    EVT_TIMER(wxID_ANY, DragStripFrame::OnStagingTimer)
wxEND_EVENT_TABLE();
// clang-format on

int DragStripFrame::RunHost::GetLightState() { return tab_->lights_->GetLightState(); }

// The host forwards to the tab's light panel, so it can be used only once CreateControls has made
// lights_.
void DragStripFrame::RunHost::SetLightState(int state) { tab_->lights_->SetLightState(state); }

void DragStripFrame::RunHost::SetRedLight(bool on) { tab_->lights_->SetRedLight(on); }

// With the window prompts this is a modal box that runs its own event loop, so further staging
// ticks and PID values can arrive before it returns. Code after the call cannot count on an
// unchanged run.
void DragStripFrame::RunHost::ShowRunFinished(const wxString& message) {
    tab_->Prompts().ShowMessage(message, _("Done"), wxOK | wxICON_INFORMATION | wxCENTRE, tab_);
}

// Leaves a frame without controls or timer; Create has to follow before it is used.
DragStripFrame::DragStripFrame() = default;

DragStripFrame::DragStripFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

// Stopped before the members are destroyed, so no tick can reach a tab that is partly gone.
DragStripFrame::~DragStripFrame() { timer_.Stop(); }

bool DragStripFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                            const wxPoint& position, const wxSize& size, long style) {
    KestrixChildFrame::Create(parent, id, title, position, size, style);
    CreateControls();
    // The page was sized before it had controls: lay them out now.
    Layout();
    Centre(wxBOTH);
    // The controls have to exist by now, because the time slip is drawn into slip_.
    run_.ResetDragRun();
    RefreshTimeSlip();
    timer_.SetOwner(this);
    // Started last, since a tick can reach lights_ through host_. It is not tied to a run: it
    // continues between runs until the destructor stops it.
    timer_.Start(kStagingPeriodMs, wxTIMER_CONTINUOUS);
    return true;
}

// Builds the page from top to bottom: the buttons, then a row with units, staging time and status,
// then the time slip beside the lights. Only this last row has a vertical stretch factor, so it
// takes the spare height. The windows belong to their parents and the sizers to the window or
// sizer that holds them, so the member pointers own nothing.
void DragStripFrame::CreateControls() {
    auto* panel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);

    auto* operations = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Drag Strip Operations"));
    sizer->Add(operations, 0, wxEXPAND | wxALL, 5);
    // A new button needs three things: a row here, an entry in the event table and a case in
    // OnButton. The labels are only marked here and are translated in the loop below.
    const struct {
        int id;
        const char* label;
    } buttons[] = {
        {kStartButtonId, wxTRANSLATE("Start Run")},       {kStopButtonId, wxTRANSLATE("Stop Run")},
        {kLoadButtonId, wxTRANSLATE("Load Run")},         {kSaveButtonId, wxTRANSLATE("Save Run")},
        {kPrintButtonId, wxTRANSLATE("Print Time Slip")}, {kExportButtonId, wxTRANSLATE("Export")},
    };
    for (const auto& button : buttons) {
        // The button's parent is the static box rather than the panel, as wxWidgets advises for
        // controls placed inside a box.
        operations->Add(new wxButton(operations->GetStaticBox(), button.id,
                                     wxGetTranslation(button.label)),
                        0, wxALL, 5);
    }

    auto* options = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(options, 0, wxEXPAND | wxALL, 5);
    // The order matters: IsMetric takes index 1 as metric, and index 0 is preselected below to
    // match the mph and miles of the first status texts.
    const wxString unitChoices[] = {_("&English"), _("&Metric")};
    units_ = new wxRadioBox(panel, kUnitSystemId, _("Unit System"), wxDefaultPosition,
                            wxDefaultSize, 2, unitChoices, 1, wxRA_SPECIFY_ROWS);
    units_->SetSelection(0);
    options->Add(units_, 0, wxALL, 5);

    auto* staging = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Drag Strip Options"));
    options->Add(staging, 0, wxEXPAND | wxALL, 5);
    wxWindow* stagingBox = staging->GetStaticBox();
    staging->Add(new wxStaticText(stagingBox, wxID_STATIC, _("Staging Time:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The range of 0 to 60 bounds what StartRun can hand to the lights; the spin control itself
    // keeps typed values inside it.
    stagingTime_ = new wxSpinCtrl(stagingBox, kStagingTimeId, "10", wxDefaultPosition,
                                  wxDefaultSize, wxSP_ARROW_KEYS, 0, 60, 10);
    // Narrow, as wide as two digits need: GTK's spin buttons come with their own arrows beside
    // the text and refuse a width below that.
    stagingTime_->SetInitialSize(
        stagingTime_->GetSizeFromTextSize(stagingTime_->GetTextExtent("60").x));
    staging->Add(stagingTime_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* status = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Drag Strip Status"));
    options->Add(status, 1, wxEXPAND | wxALL, 5);
    wxWindow* statusBox = status->GetStaticBox();
    // Adds a caption and a red value beside it, and returns only the value's control, the part
    // UpdateDragStatus rewrites later.
    const auto addValue = [&](const wxString& label, const wxString& initial) {
        status->Add(new wxStaticText(statusBox, wxID_STATIC, label), 0,
                    wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* value = new wxStaticText(statusBox, wxID_STATIC, initial);
        value->SetForegroundColour(wxColour(255, 0, 0));
        status->Add(value, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return value;
    };
    timeText_ = addValue(_("Time:"), _("0.000 sec"));
    speedText_ = addValue(_("Speed:"), _("0.000 mph"));
    distanceText_ = addValue(_("Distance:"), _("0.000 miles"));

    auto* views = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(views, 1, wxEXPAND | wxALL, 5);
    slip_ = new wxHtmlWindow(panel, kTimeSlipId, wxDefaultPosition, wxSize(200, 150),
                             wxHW_SCROLLBAR_AUTO | wxSUNKEN_BORDER);
    views->Add(slip_, 1, wxEXPAND | wxALL, 5);
    // Records that the slip has been painted at least once, which ExportScale asks for. Skip
    // passes the event on to the HTML window's own painting; without it the page would stay
    // undrawn.
    slip_->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        slipShown_ = true;
        event.Skip();
    });
    lights_ = new DragStripRenderPanel(panel, kLightsPanelId, wxDefaultPosition, wxDefaultSize,
                                       wxSUNKEN_BORDER);
    views->Add(lights_, 1, wxEXPAND | wxALL, 5);
}

// Looked up anew for each dialog, so replacing prompts_ takes effect with the next one. While it
// is null, the shared window prompts are used.
DragStripPrompts& DragStripFrame::Prompts() const {
    return prompts_ != nullptr ? *prompts_ : WindowDragStripPrompts();
}

// Hands ChooseSavePath two callbacks, one that asks for a path and one that confirms replacing a
// file. Both go through Prompts(), so a substitute set there answers them too. The path is meant
// for use only when this returns true.
bool DragStripFrame::ChooseDragSavePath(const FrameFileDialogDef& def, wxString& path) {
    DragStripPrompts& prompts = Prompts();
    const auto choose = [&](wxString& typed) { return prompts.ChooseFile(def, this, typed); };
    const auto mayReplace = [&](const wxString& file) {
        // No is the default button, so pressing Enter by reflex does not replace a file.
        return prompts.ShowMessage(ReplaceFileQuestion(file), _("Confirm"),
                                   wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE,
                                   this) == wxYES;
    };
    return ChooseSavePath(def, choose, mayReplace, path);
}

void DragStripFrame::ShowError(const wxString& text) {
    Prompts().ShowMessage(text, _("Error"), wxOK | wxICON_ERROR, this);
}

bool DragStripFrame::IsMetric() const { return units_->GetSelection() == 1; }

void DragStripFrame::OnPidValue(const ObdiiPidValue* value) {
    // Values of every PID are passed on; none is filtered out here by its id.
    if (value != nullptr) run_.OnPidValue(*value);
}

// The texts are built from the run and the unit chosen at this moment, so a change of unit needs
// another call to show.
void DragStripFrame::UpdateDragStatus() {
    const DragStatusTexts texts = BuildDragStatusTexts(run_, IsMetric());
    timeText_->SetLabel(texts.Time);
    speedText_->SetLabel(texts.Speed);
    distanceText_->SetLabel(texts.Distance);
    // The new texts can differ in width from the old ones, so the row is laid out again to keep
    // them from being cut off or overlapping.
    Layout();
}

// Rebuilds the whole page from run_. Nothing observes the run, so whoever changes its time slip or
// the unit has to see that this is called, as Create, StartRun and LoadDragRun do.
void DragStripFrame::RefreshTimeSlip() {
    slip_->SetPage(
        BuildTimeSlipHtml(run_.GetTimeSlip(), false, IsMetric(), GetEditionProductName()));
}

// Sets no flag of its own: the Stop button follows the logging session type, which
// OnStopRunUpdateUi reads.
void DragStripFrame::OnStopRun() { PostObdiiCommand(StopLoggingCommandEvent()); }

void DragStripFrame::StagingTick() { DragStagingTick(run_, host_); }

// The speed parameter is checked before anything changes, so a refused start leaves the lights and
// the previous time slip as they were.
void DragStripFrame::StartRun() {
    const PidConfiguration* configuration = GetPidConfiguration();
    // Having no configuration at all counts as not supporting the speed parameter and gives the
    // same message.
    if (configuration == nullptr || !configuration->IsPidSupported(BaseString(kDragSpeedPid))) {
        ShowError(_("The vehicle speed parameter is not supported!\nPlease validate the "
                    "parameters."));
        return;
    }
    StringArray ids;
    ids.Add(BaseString(kDragSpeedPid));
    // The session type sent here is the one OnStopRunUpdateUi compares with, so the two have to
    // stay the same for Stop to become available.
    PostObdiiCommand(StartLoggingCommandEvent(kLogSessionDragStripRun,
                                              ObdiiScanMode::kLoggingModeSinglePid, ids));
    // The staging time goes in negated: 10 seconds becomes light state -10, and 0 stays 0. The
    // staging rules can read it back through the host's GetLightState.
    lights_->SetLightState(-stagingTime_->GetValue());
    lights_->SetRedLight(false);
    // The reset has to precede the refresh, or the page would still show the previous run's slip.
    run_.ResetDragRun();
    RefreshTimeSlip();
}

void DragStripFrame::UnitSystemChanged() { DragUnitSystemChanged(run_, host_); }

void DragStripFrame::LoadDragRun() {
    wxString path;
    // The status text is set only after the file has been chosen, so it does not show while the
    // dialog is open or after a cancel.
    if (!Prompts().ChooseFile(kDragOpenRunDialog, this, path)) return;
    StatusScope status(_("Loading Drag Strip Run"), false);
    // The file is read into a local slip that reaches run_ only on kLoaded. Both failures return
    // earlier, so the run on screen survives an unreadable or invalid file.
    TimeSlip slip;
    switch (LoadDragRunFile(path, slip)) {
        case DragRunFileResult::kUnreadable:
            ShowError(_("Failed to load drag strip run information!"));
            return;
        case DragRunFileResult::kInvalid:
            ShowError(_("Invalid drag strip run information file!"));
            return;
        case DragRunFileResult::kLoaded: break;
    }
    run_.SetTimeSlip(slip);
    RefreshTimeSlip();
}

void DragStripFrame::SaveDragRun() {
    wxString path;
    // Any question about replacing an existing file has been settled once this returns true, so
    // the save below does not ask again.
    if (!ChooseDragSavePath(kDragSaveRunDialog, path)) return;
    StatusScope status(_("Saving Drag Strip Run"), false);
    if (!SaveDragRunFile(path, run_.GetTimeSlip())) {
        ShowError(_("Failed to save drag strip run information!"));
    }
}

// Returns a new printout that the caller has to delete. It is built from the current slip and
// unit, so a later change of either does not alter it.
wxHtmlPrintout* DragStripFrame::BuildPrintHtml() {
    wxBusyCursor busy;
    auto* printout =
        new wxHtmlPrintout(wxString::Format(_("%s Time Slip"), GetEditionProductNamePlain()));
    printout->SetHtmlText(BuildTimeSlipHtml(run_.GetTimeSlip(), true, IsMetric(),
                                            GetEditionProductName()),
                          wxString(), true);
    const KestrixTabHost* host = TabHostOf(this);
    // Without a tab host or a page setup the printout keeps its default margins.
    const wxPageSetupDialogData* setup = host != nullptr ? host->GetReportPageSetup() : nullptr;
    if (setup != nullptr) {
        const wxPoint topLeft = setup->GetMarginTopLeft();
        const wxPoint bottomRight = setup->GetMarginBottomRight();
        // SetMargins takes top, bottom, left, right, while the page setup stores points: y holds
        // the top or bottom margin and x the left or right one. The last argument is the gap
        // between the text and a header or footer.
        printout->SetMargins(topLeft.y, bottomRight.y, topLeft.x, bottomRight.x, 5);
    }
    return printout;
}

double DragStripFrame::ExportScale(int width, int height) const {
    // A page never shown has no size on screen to scale from, whatever it was laid out at.
    const wxHtmlContainerCell* page = slipShown_ ? slip_->GetInternalRepresentation() : nullptr;
    // The one test covers both cases without a usable page, a slip never painted and a window
    // without parsed content; the image is then drawn at scale 1.
    if (page == nullptr) return 1.0;
    return TimeSlipExportScale(width, height, page->GetWidth(), page->GetHeight());
}

// Draws the slip into an off-screen bitmap of the requested size. It parses the HTML afresh, so
// the window contributes only its page size, through ExportScale.
wxImage DragStripFrame::RenderTimeSlipImage(int width, int height, bool greyscale) const {
    wxBitmap bitmap(width, height, 24);
    {
        wxMemoryDC dc(bitmap);
        // A new bitmap has undefined content and the HTML does not cover all of it, so the whole
        // area is painted white first, with a white pen so that the border matches.
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(0, 0, width, height);
        wxHtmlDCRenderer renderer;
        // The renderer needs its device context before the size and the text, because it lays the
        // page out against that context as soon as the text is set.
        renderer.SetDC(&dc, ExportScale(width, height));
        renderer.SetSize(width, height);
        renderer.SetHtmlText(BuildTimeSlipHtml(run_.GetTimeSlip(), true, IsMetric(),
                                               GetEditionProductName()),
                             wxString(), true);
        renderer.Render(0, 0);
        // The bitmap has to be released from the device context before it is converted, as some
        // platforms cannot read one that is still selected.
        dc.SelectObject(wxNullBitmap);
    }
    wxImage image = bitmap.ConvertToImage();
    // The weights add up to 1, so white stays 255, while pure red becomes 0.299 × 255, about 76.
    if (greyscale) image = image.ConvertToGreyscale(0.299, 0.587, 0.114);
    return image;
}

void DragStripFrame::ExportTimeSlip() {
    DragExportChoice choice;
    // The options come before the path because the chosen image type decides the default extension
    // in the save dialog.
    if (!Prompts().ChooseExportOptions(this, choice)) return;
    const FrameFileDialogDef def = {wxTRANSLATE("Export Time Slip"),
                                    wxTRANSLATE("All Files (*.*)|*"), true,
                                    DragImageExtension(choice.ImageType)};
    wxString path;
    if (!ChooseDragSavePath(def, path)) return;
    wxBusyCursor busy;
    const wxImage image = RenderTimeSlipImage(choice.Width, choice.Height, choice.Greyscale);
    // The image is encoded in memory first, so a failing encoder is noticed before the target file
    // is touched.
    wxMemoryOutputStream encoded;
    if (!image.SaveFile(encoded, static_cast<wxBitmapType>(choice.ImageType))) {
        ShowError(_("Failed to export the time slip!"));
        return;
    }
    const wxStreamBuffer* buffer = encoded.GetOutputStreamBuffer();
    // The callback reports success only when the write returned 0 and took every byte, so a short
    // write counts as a failure. The buffer belongs to encoded, which has to outlive this call.
    const int failed = ReplaceFile(path.fn_str(), 1, [&](SafeFileWriter& writer) {
        const uint32_t size = static_cast<uint32_t>(encoded.GetSize());
        uint32_t written = 0;
        const int rc = writer.Stream().Write(buffer->GetBufferStart(), size, written);
        return rc == 0 && written == size ? 0 : 1;
    });
    if (failed != 0) ShowError(_("Failed to export the time slip!"));
}

void DragStripFrame::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case kStartButtonId: StartRun(); break;
        case kStopButtonId: OnStopRun(); break;
        case kLoadButtonId: LoadDragRun(); break;
        case kSaveButtonId: SaveDragRun(); break;
        case kExportButtonId: ExportTimeSlip(); break;
        case kPrintButtonId: {
            // The frame's own Print command, which prints the active tab's report.
            wxCommandEvent print(wxEVT_MENU, kCmdPrint);
            if (wxWindow* frame = GetMDIParentFrame()) {
                print.SetEventObject(frame);
                // Processed at once rather than queued, so the local event object is still alive
                // while it is handled. Without a parent frame the button does nothing.
                frame->GetEventHandler()->ProcessEvent(print);
            }
            break;
        }
        // An id without a case is skipped, so other handlers still get the event.
        default: event.Skip(); break;
    }
}

void DragStripFrame::OnStartRunUpdateUi(wxUpdateUIEvent& event) {
    // wxWidgets asks again during idle time, so the button follows the connection without being
    // told. StartRun itself checks only the speed parameter, so these two conditions are kept
    // here.
    event.Enable(IsObdiiConnected() && !IsLoggingActive());
}

void DragStripFrame::OnStopRunUpdateUi(wxUpdateUIEvent& event) {
    // Stop posts a general command to end logging, so it is offered only while the session is this
    // tab's kind; a session of another type leaves the button disabled.
    event.Enable(GetLoggingSessionType() == kLogSessionDragStripRun);
}

void DragStripFrame::OnUnitSystem(wxCommandEvent&) { UnitSystemChanged(); }

void DragStripFrame::OnStagingTimer(wxTimerEvent&) { StagingTick(); }

// The two-step creation is finished when this returns, with the timer already running. The new tab
// belongs to the parent frame's windows, so the caller must not delete it directly.
KestrixChildFrame* DragStripFrame::Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                        const wxSize& size) {
    return new DragStripFrame(frame, id, title, wxDefaultPosition, size);
}
