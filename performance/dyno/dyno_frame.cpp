/*
 * Runs the dyno tab: it records a pull or estimates the final drive ratio from streamed PID
 * values, turns the samples into power and torque, and draws them as a chart. Both kinds of
 * session start in BeginSession, which sets mode_, asks the worker to log and starts a timer.
 * OnPidValue and the timer then lead to CheckSessionEnd, which finishes the session through
 * EndSession. The text fields hold the vehicle data and are parsed whenever a calculation needs
 * them. ConfigureDynoChart has to run before DrawDynoGraph, because the latter works through the
 * pointers in parts_.
 */
#include "performance/dyno/dyno_frame.h"

#include <vector>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/datetime.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/core/frame_file_dialogs.h"
#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "app/core/status_scope.h"
#include "app/frame_file_dialog.h"
#include "base/clock.h"
#include "base/safe_file_writer.h"
#include "graphics/chart/chart.h"
#include "performance/core/dyno_pull_file.h"
#include "performance/dyno/dyno_graph_panel.h"
#include "session/core/pid_configuration.h"
#include "settings/core/edition_profile.h"
#include "settings/edition_pictures.h"
#include "settings/image_export_options_dialog.h"

namespace {

// The wildcards in the toolkit's form; "*" is every file, names without a dot too.
const FrameFileDialogDef kDynoSavePullDialog = {
    wxTRANSLATE("Save Dyno Pull"), wxTRANSLATE("Dyno Files (*.dyn)|*.dyn|All Files (*.*)|*"), true,
    "dyn"};
const FrameFileDialogDef kDynoOpenPullDialog = {
    wxTRANSLATE("Open Dyno Pull"), wxTRANSLATE("Dyno Files (*.dyn)|*.dyn|All Files (*.*)|*"), false,
    "dyn"};

// Milliseconds are cut to whole seconds, so 1999 ms gives 1. DrawDynoSheetHeader reads the result
// back as a time_t.
uint32_t DynoNowSeconds() { return static_cast<uint32_t>(CurrentUtcTimeMs() / 1000); }

// Chart texts are passed as UTF-8, so translated labels keep their accented letters.
BaseString DynoChartText(const wxString& text) { return BaseString(text.utf8_str()); }

// PNG is also the answer for a type that is neither BMP nor JPEG.
const char* DynoImageExtension(int type) {
    switch (type) {
        case wxBITMAP_TYPE_BMP: return "bmp";
        case wxBITMAP_TYPE_JPEG: return "jpg";
        default: return "png";
    }
}

// The encoded image through the safe writer, so that a failed export leaves an older file.
bool DynoSaveImage(const wxImage& image, const wxString& path, int type) {
    // Encoding into memory first means that an encoder failure returns before the target file is
    // touched.
    wxMemoryOutputStream encoded;
    if (!image.SaveFile(encoded, static_cast<wxBitmapType>(type))) return false;
    std::vector<char> bytes(encoded.GetSize());
    encoded.CopyTo(bytes.data(), bytes.size());
    // Inside the callback 0 means success. A short write counts as a failure even when the stream
    // itself returned 0, so that a truncated image is not taken for a good one.
    return ReplaceFile(path.utf8_str(), 1, [&](SafeFileWriter& writer) {
               uint32_t written = 0;
               const auto size = static_cast<uint32_t>(bytes.size());
               const int rc = writer.Stream().Write(bytes.data(), size, written);
               return rc == 0 && written == size ? 0 : 1;
           }) == 0;
}

// With right justification x is where the text ends, so header lines of different length given the
// same x line up on their right side.
ChartTextItem* DynoHeaderText(const wxString& text, double x, double y) {
    auto* item = new ChartTextItem;
    item->SetText(DynoChartText(text));
    item->SetPosition({x, y});
    item->SetHorzJustification(kJustifyRight);
    item->GetTextStyle().SetSize(1.5, 1.5);
    return item;
}

// The height of -1 leaves the control at the toolkit's default height; only the width is chosen.
wxTextCtrl* DynoField(wxWindow* parent, int id, int width, const wxString& value, long style = 0) {
    return new wxTextCtrl(parent, id, value, wxDefaultPosition, wxSize(width, -1), style);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(DynoFrame, KestrixChildFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(DynoFrame, KestrixChildFrame)
    EVT_BUTTON(DynoFrame::kBeginPullId, DynoFrame::OnBeginDynoPull)
    EVT_BUTTON(DynoFrame::kRecalculateId, DynoFrame::OnRecalculateResults)
    EVT_BUTTON(DynoFrame::kLoadPullId, DynoFrame::LoadDynoPull)
    EVT_BUTTON(DynoFrame::kSavePullId, DynoFrame::SaveDynoPull)
    EVT_BUTTON(DynoFrame::kPrintSheetId, DynoFrame::OnPrintDynoSheet)
    EVT_BUTTON(DynoFrame::kExportGraphId, DynoFrame::OnExportDynoGraph)
    EVT_RADIOBOX(DynoFrame::kUnitSystemId, DynoFrame::OnUnitSystemChanged)
    EVT_TEXT(DynoFrame::kTireWidthId, DynoFrame::OnTireSpecChanged)
    EVT_TEXT(DynoFrame::kTireRatioId, DynoFrame::OnTireSpecChanged)
    EVT_TEXT(DynoFrame::kRimDiameterId, DynoFrame::OnTireSpecChanged)
    EVT_BUTTON(DynoFrame::kCalculateFinalDriveId, DynoFrame::OnCalculateFinalDrive)
wxEND_EVENT_TABLE();
// clang-format on

DynoFrame::DynoFrame() : chart_(std::make_unique<Chart>()), dynoTime_(DynoNowSeconds()) {
    // SetOwner gives the timer its id, so it must come before the Bind that reads the id. In the
    // other order the handler would listen for the wrong id and a cancel would go unnoticed while
    // no values arrive.
    sessionTimer_.SetOwner(this);
    Bind(wxEVT_TIMER, &DynoFrame::OnSessionTimer, this, sessionTimer_.GetId());
}

// Delegates to the default constructor first, so the chart exists and the timer is bound before
// Create builds the controls and configures the chart.
DynoFrame::DynoFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                     const wxPoint& position, const wxSize& size, long style)
    : DynoFrame() {
    Create(parent, id, title, position, size, style);
}

DynoFrame::~DynoFrame() {
    // Nothing is computed or drawn any more: the session ends and its status closes.
    if (mode_ != kModeIdle) EndSession();
    status_.reset();
}

bool DynoFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position, const wxSize& size, long style) {
    KestrixChildFrame::Create(parent, id, title, position, size, style);
    CreateControls();
    Centre(wxBOTH);
    // The smoothing field is hidden but still in use: it starts at "1" and GetSmoothFactor reads
    // it for each calculation. Hiding it before Layout lets the column close the gap.
    if (smoothingGroup_ != nullptr) smoothingGroup_->ShowItems(false);
    Layout();
    ConfigureDynoChart();
    return true;
}

KestrixChildFrame* DynoFrame::Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size) {
    return new DynoFrame(frame, id, title, wxDefaultPosition, size);
}

// Builds one panel that fills the frame: the graph takes the spare width, and a column of option
// boxes keeps its own width on the right. The field pointers stored here are what the getters,
// load and save work on.
void DynoFrame::CreateControls() {
    auto* panel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    panel->SetSizer(sizer);
    graph_ = new DynoFrameGraphPanel(panel, this, kGraphPanelId);
    sizer->Add(graph_, 1, wxEXPAND | wxALL, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    sizer->Add(column, 0, wxEXPAND | wxTOP | wxBOTTOM | wxRIGHT, 5);

    auto* operations = new wxStaticBoxSizer(wxVERTICAL, panel, _("Dyno Operations"));
    column->Add(operations, 0, wxEXPAND | wxALL, 3);
    // wxTRANSLATE only marks a literal for the message catalogue. The loop below looks up the
    // translation when it creates the button, so the table can hold plain strings.
    const struct {
        int id;
        const char* label;
    } buttons[] = {
        {kBeginPullId, wxTRANSLATE("Begin Dyno Pull")},
        {kRecalculateId, wxTRANSLATE("Recalculate Results")},
        {kLoadPullId, wxTRANSLATE("Load Dyno Pull")},
        {kSavePullId, wxTRANSLATE("Save Dyno Pull")},
        {kPrintSheetId, wxTRANSLATE("Print Dyno Sheet")},
        {kExportGraphId, wxTRANSLATE("Export")},
    };
    for (const auto& button : buttons) {
        // Controls inside a static box sizer are made children of the box itself, as wxWidgets
        // recommends, not of the panel behind it.
        operations->Add(new wxButton(operations->GetStaticBox(), button.id,
                                     wxGetTranslation(button.label)),
                        0, wxEXPAND | wxALL, 3);
    }

    // The order matters: IsMetric tests for selection 1, and pull files store the same 0 for
    // English and 1 for metric.
    const wxString units[] = {_("&English"), _("&Metric")};
    unitSystem_ = new wxRadioBox(panel, kUnitSystemId, _("Unit System"), wxDefaultPosition,
                                 wxDefaultSize, 2, units, 1, wxRA_SPECIFY_ROWS);
    column->Add(unitSystem_, 0, wxEXPAND | wxALL, 3);

    auto* tire = new wxStaticBoxSizer(wxVERTICAL, panel, _("Tire Size"));
    column->Add(tire, 0, wxEXPAND | wxALL, 3);
    wxWindow* tireBox = tire->GetStaticBox();
    auto* tireColumns = new wxBoxSizer(wxHORIZONTAL);
    tire->Add(tireColumns, 0, wxALL, 0);
    // Each row carries the address of a member pointer, so the loop can create the field and store
    // it in the right member.
    const struct {
        int id;
        const char* label;
        wxTextCtrl** field;
    } tireFields[] = {
        {kTireWidthId, wxTRANSLATE("Width"), &tireWidth_},
        {kTireRatioId, wxTRANSLATE("Ratio"), &tireRatio_},
        {kRimDiameterId, wxTRANSLATE("Rim Dia."), &rimDiameter_},
    };
    for (const auto& field : tireFields) {
        auto* cell = new wxBoxSizer(wxVERTICAL);
        cell->Add(new wxStaticText(tireBox, wxID_ANY, wxGetTranslation(field.label)), 0,
                  wxLEFT | wxRIGHT | wxTOP, 3);
        *field.field = DynoField(tireBox, field.id, 50, "0");
        cell->Add(*field.field, 0, wxALL, 3);
        tireColumns->Add(cell, 0);
    }
    auto* diameterRow = new wxBoxSizer(wxHORIZONTAL);
    tire->Add(diameterRow, 0, wxALL, 0);
    diameterRow->Add(new wxStaticText(tireBox, wxID_ANY, _("Tire Diameter (in.)")), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, 3);
    // Read-only because UpdateTireDiameter derives it from the three fields above.
    tireDiameter_ = DynoField(tireBox, kTireDiameterId, 50, "0", wxTE_READONLY);
    diameterRow->Add(tireDiameter_, 0, wxALL, 3);

    auto* finalDrive = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Final Drive Ratio"));
    column->Add(finalDrive, 0, wxEXPAND | wxALL, 3);
    finalDrive_ = DynoField(finalDrive->GetStaticBox(), kFinalDriveId, 80, "0");
    finalDrive->Add(finalDrive_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    finalDrive->Add(new wxButton(finalDrive->GetStaticBox(), kCalculateFinalDriveId,
                                 _("Calculate")),
                    0, wxALIGN_CENTER_VERTICAL | wxALL, 3);

    auto* mass = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Vehicle Mass"));
    column->Add(mass, 0, wxEXPAND | wxALL, 3);
    // The radio box starts on its first choice, English, so the label starts in that unit too.
    massLabel_ = new wxStaticText(mass->GetStaticBox(), wxID_ANY, DynoMassLabel(false));
    mass->Add(massLabel_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    vehicleMass_ = DynoField(mass->GetStaticBox(), kVehicleMassId, 80, "0");
    mass->Add(vehicleMass_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);

    auto* smoothing = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Smoothing"));
    column->Add(smoothing, 0, wxEXPAND | wxALL, 3);
    smoothing->Add(new wxStaticText(smoothing->GetStaticBox(), wxID_ANY, _("Smooth Factor")), 0,
                   wxALIGN_CENTER_VERTICAL | wxALL, 3);
    smoothFactor_ = DynoField(smoothing->GetStaticBox(), kSmoothFactorId, 80, "1");
    smoothing->Add(smoothFactor_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    // Kept so that Create can hide the whole group.
    smoothingGroup_ = smoothing;
}

// Builds the fixed layout once and keeps pointers in parts_ to what changes later. Axis ranges,
// series labels and the maxima set here are starting values, which DrawDynoGraph replaces before
// it renders.
void DynoFrame::ConfigureDynoChart() {
    chart_->SetBackgroundColor(RgbaColor(255, 255, 255, 255));

    auto* area = new ChartPlotArea(chart_.get());
    area->SetShadow(true);
    LineStyle border = area->GetBorderLineStyle();
    border.SetStyle(kLineSolid);
    border.SetWidth(0.1);
    area->SetBorderLineStyle(border);
    // The area spans x 10 to 90 (10 + 80) and y 15 to 90 (15 + 75). The vertical axes below repeat
    // these edges as positions 10 and 90 and as start 90 and end 15, so the numbers have to change
    // together.
    area->SetX(10);
    area->SetY(15);
    area->SetWidth(80);
    area->SetHeight(75);
    chart_->AddPlotArea(area);
    parts_.plotArea = area;

    ChartAxis* axes[3] = {new ChartAxis(area), new ChartAxis(area), new ChartAxis(area)};
    const char* titles[3] = {wxTRANSLATE("Engine Speed (RPM x 1000)"), wxTRANSLATE("Power"),
                             wxTRANSLATE("Torque")};
    axes[0]->SetMinimum(0);
    axes[0]->SetMaximum(6000);
    // Goes with the "x 1000" in the axis title: 6000 RPM is labelled 6.
    axes[0]->SetLabelScale(1000);
    for (int i = 0; i < 3; ++i) {
        ChartAxis* axis = axes[i];
        if (i > 0) {
            axis->SetMinimum(0);
            axis->SetMaximum(500);
        }
        axis->GetLabelItem().GetTextStyle().SetSize(1.5, 1.5);
        axis->GetTitle().GetTextStyle().SetSize(1.5, 1.5);
        axis->GetTitle().SetText(DynoChartText(wxGetTranslation(titles[i])));
        LineStyle minor = axis->GetMinorTickLineStyle();
        minor.SetStyle(kLineSolid);
        axis->SetMinorTickLineStyle(minor);
        // Engine speed gets major steps of 500 and minor steps of 250, power and torque 50 and 25.
        // Over the starting ranges this makes 12 and 10 major intervals. DrawDynoGraph changes the
        // ranges but not these steps.
        const double major = i == 0 ? 500 : 50;
        axis->GetMajorTicks().step = major;
        axis->GetMinorTicks().step = major / 2;
        axis->GetMajorGrid().step = major;
        axis->GetLabelSpacing().step = major;
    }
    const struct {
        ChartAxis* axis;
        const char* name;
        int side;
        double position;
    } verticals[] = {{axes[1], "HP", kAxisSideLow, 10}, {axes[2], "TQ", kAxisSideHigh, 90}};
    for (const auto& vertical : verticals) {
        // The curve groups refer to their axis by this name through SetYAxisName, so "HP" and "TQ"
        // must match in both tables.
        vertical.axis->SetName(vertical.name);
        vertical.axis->SetOrientation(kAxisVertical);
        vertical.axis->SetSide(vertical.side);
        vertical.axis->SetPosition(vertical.position);
        vertical.axis->SetStart(90);
        vertical.axis->SetEnd(15);
        vertical.axis->SetTitleOffset(8.0);
    }
    for (ChartAxis* axis : axes) area->AddAxis(axis);
    parts_.rpmAxis = axes[0];
    parts_.powerAxis = axes[1];
    parts_.torqueAxis = axes[2];

    const struct {
        const char* name;
        RgbaColor line;
        RgbaColor fill;
        const char* label;
        ChartSeriesGroup** group;
        ChartDataPidSeries** series;
    } curves[] = {
        {"HP", RgbaColor(255, 0, 0, 255), RgbaColor(255, 0, 0, 128), wxTRANSLATE("Power"),
         &parts_.powerGroup, &parts_.powerSeries},
        {"TQ", RgbaColor(0, 0, 255, 255), RgbaColor(0, 0, 255, 128), wxTRANSLATE("Torque"),
         &parts_.torqueGroup, &parts_.torqueSeries},
    };
    for (const auto& curve : curves) {
        // Both groups get the address of the tab's one calculator, which therefore has to outlive
        // their use by the chart.
        auto* group = new ChartSeriesGroup(area, &calculator_);
        auto* series = new ChartDataPidSeries;
        series->SetName(curve.name);
        series->GetLineStyle().SetColor(curve.line);
        series->GetFillStyle().SetColor(curve.fill);
        // Ties the curve to the legend named "L1" below; the two names must stay equal.
        series->SetLegendName("L1");
        series->SetLabel(DynoChartText(wxGetTranslation(curve.label)));
        group->AddSeries(series);
        group->SetYAxisName(curve.name);
        group->SetLineMode(kLineModeSmooth);
        area->AddSeriesGroup(group);
        *curve.group = group;
        *curve.series = series;
    }

    auto* seriesLegend = new ChartLegend;
    seriesLegend->SetName("L1");
    seriesLegend->SetX(12);
    seriesLegend->SetY(84);
    seriesLegend->SetWidth(35);
    seriesLegend->SetHeight(3.5);
    seriesLegend->SetColumns(2);
    seriesLegend->SetRows(1);
    seriesLegend->SetCellMargin(0.8);
    // A copy of the legend's fill with only the colour changed, to white at about half opacity
    // (128 of 255). The same copy is used for the maxima legend, so the two boxes look alike and
    // the grid shows through.
    FillStyle fill = seriesLegend->GetFillStyle();
    fill.SetColor(RgbaColor(255, 255, 255, 128));
    seriesLegend->SetFillStyle(fill);
    chart_->AddLegend(seriesLegend);
    parts_.seriesLegend = seriesLegend;

    auto* maxima = new ChartLegend;
    maxima->SetName("L2");
    maxima->SetAutomatic(2);
    maxima->SetX(55);
    maxima->SetY(81);
    maxima->SetWidth(34);
    maxima->SetHeight(7);
    maxima->SetColumns(1);
    maxima->SetRows(2);
    maxima->SetCellMargin(0.8);
    maxima->SetFillStyle(fill);
    // Starting entries, one for each of the legend's two rows. DrawDynoGraph clears them and puts
    // in the calculator's maxima before it renders.
    for (const char* text : {"Max Power: 416.02 @ 5876 RPM", "Max Torque: 396.78 @ 4230 RPM"}) {
        auto* entry = new ChartLegendEntry;
        entry->label = text;
        maxima->AddEntry(entry);
    }
    chart_->AddLegend(maxima);
    parts_.maximaLegend = maxima;

    auto* picture = new ChartPictureItem;
    picture->SetImage(CairoImage::CairoImageFromWx(GetEditionDynoLogo()));
    picture->SetPosition({30, 7.5});
    picture->SetSize({40, 10});
    chart_->AddPicture(picture);
}

// Gives null for an id that is not one of the tab's text fields, so callers must check the result
// when the id may be foreign.
wxTextCtrl* DynoFrame::GetField(int id) const {
    switch (id) {
        case kTireWidthId: return tireWidth_;
        case kTireRatioId: return tireRatio_;
        case kRimDiameterId: return rimDiameter_;
        case kTireDiameterId: return tireDiameter_;
        case kFinalDriveId: return finalDrive_;
        case kVehicleMassId: return vehicleMass_;
        case kSmoothFactorId: return smoothFactor_;
        default: return nullptr;
    }
}

// The number is parsed from the text on each call and not cached, here and in the getters below.
// An edit therefore counts from the next calculation on, without any change handler.
double DynoFrame::GetTireDiameter() const { return DynoFieldNumber(tireDiameter_->GetValue()); }

double DynoFrame::GetFinalDriveRatio() const { return DynoFieldNumber(finalDrive_->GetValue()); }

// The result is in pounds whichever unit is on display, which is the unit RecalculateResults hands
// to the calculator.
double DynoFrame::GetVehicleMassPounds() const {
    return DynoMassPounds(vehicleMass_->GetValue(), IsMetric());
}

double DynoFrame::GetSmoothFactor() const { return DynoFieldNumber(smoothFactor_->GetValue()); }

wxString DynoFrame::GetTireSizeText() const {
    return DynoTireSizeText(tireWidth_->GetValue(), tireRatio_->GetValue(),
                            rimDiameter_->GetValue());
}

bool DynoFrame::IsMetric() const { return unitSystem_->GetSelection() == 1; }

void DynoFrame::UpdateTireDiameter() {
    // A text event that arrives while CreateControls is still building the fields leaves here;
    // without the check it would use a null pointer.
    if (tireWidth_ == nullptr || tireRatio_ == nullptr || rimDiameter_ == nullptr ||
        tireDiameter_ == nullptr) {
        return;
    }
    const double diameter = DynoTireDiameter(DynoFieldNumber(tireWidth_->GetValue()),
                                             DynoFieldNumber(tireRatio_->GetValue()),
                                             DynoFieldNumber(rimDiameter_->GetValue()));
    // ChangeValue sends no text event, unlike SetValue. GetTireDiameter parses this text again, so
    // calculations use the diameter as formatted here and not the full double.
    tireDiameter_->ChangeValue(FormatDynoThousandths(diameter));
}

// Works from the raw samples kept in pull_, so the same pull can be computed again after any field
// is edited, with no new run on the road.
void DynoFrame::RecalculateResults() {
    calculator_.CalculateDyno(pull_.GetSamples(), GetFinalDriveRatio(), GetTireDiameter(),
                              GetVehicleMassPounds(), GetSmoothFactor());
    graph_->Refresh(true);
}

// Gathers the state afresh for the two refusal checks, so each start is judged on the connection
// and supported PIDs of that moment. With no PID configuration, speed and RPM both count as
// unsupported.
DynoSessionFacts DynoFrame::SessionFacts() const {
    DynoSessionFacts facts;
    facts.connected = IsObdiiConnected();
    // The tab's own pull or estimate counts before the worker has started its session.
    facts.loggingActive = IsLoggingActive() || mode_ != kModeIdle;
    const PidConfiguration* pids = GetPidConfiguration();
    facts.speedSupported = pids != nullptr && pids->IsPidSupported(BaseString("SAE.VSS"));
    facts.rpmSupported = pids != nullptr && pids->IsPidSupported(BaseString("SAE.RPM"));
    return facts;
}

void DynoFrame::ShowError(const wxString& text) {
    wxMessageBox(text, _("Error"), wxOK | wxICON_ERROR, this);
}

// The refusal, if any, as an error; otherwise the instructions, and true.
bool DynoFrame::MayStartSession(const wxString& refusal, const wxString& instructions) {
    if (!refusal.empty()) {
        ShowError(refusal);
        return false;
    }
    // The box is modal, so the session starts once it has been closed. Until then mode_ stays idle
    // and OnPidValue drops whatever arrives.
    wxMessageBox(instructions, _("Information"), wxOK | wxICON_INFORMATION, this);
    return true;
}

void DynoFrame::OnBeginDynoPull(wxCommandEvent&) {
    if (!MayStartSession(
            DynoPullRefusal(GetTireDiameter(), GetFinalDriveRatio(), GetVehicleMassPounds(),
                            SessionFacts()),
            _("Please make sure your vehicle is stopped, and put it into the gear that you will "
              "dyno in.\nWhen you're ready, click OK and accelerate as fast as possible.\nThis "
              "software will then calculate your dyno results up until you start to slow "
              "down."))) {
        return;
    }
    // Cleared before BeginSession sets the mode, so samples of the last pull cannot mix with the
    // new ones. The file name goes too, or the sheet header would name a file these samples did
    // not come from.
    pull_.Reset();
    pullFileName_.clear();
    StringArray ids;
    ids.Add(BaseString("SAE.VSS"));
    BeginSession(kModePull, ids, _("Dyno Pull In Progress..."));
}

void DynoFrame::OnCalculateFinalDrive(wxCommandEvent&) {
    if (!MayStartSession(
            DynoFinalDriveRefusal(GetTireDiameter(), SessionFacts()),
            _("Please put your vehicle into the same gear that you will dyno in, and slowly "
              "accelerate up to about 30 to 40 MPH.\nOnce you reach speed, click OK and try to "
              "maintain a constant speed while this software attempts to calculate your final "
              "drive ratio."))) {
        return;
    }
    // Old readings have to go first, or the estimate could settle on a ratio from an earlier gear.
    estimate_.Reset();
    StringArray ids;
    // The ratio needs engine speed as well as vehicle speed, whereas a pull asks for vehicle speed
    // alone.
    ids.Add(BaseString("SAE.RPM"));
    ids.Add(BaseString("SAE.VSS"));
    BeginSession(kModeFinalDrive, ids, _("Calculating Final Drive Ratio..."));
}

// The caller must have reset pull_ or estimate_ already. mode_ is set before the command is
// posted, so that the first logged value finds a running session and is not dropped.
void DynoFrame::BeginSession(Mode mode, const StringArray& ids, const wxString& status) {
    mode_ = mode;
    PostObdiiCommand(StartLoggingCommandEvent(kLogSessionDynoPull, 1, ids));
    status_ = std::make_unique<StatusScope>(status, true);
    // Ten checks a second, so that a cancel is noticed even when the vehicle sends no values.
    sessionTimer_.Start(100);
}

void DynoFrame::OnPidValue(const ObdiiPidValue* value) {
    if (value == nullptr || mode_ == kModeIdle) return;
    // Values logged for another kind of session do not belong to the pull or estimate, and a zero
    // time stamp gives no point in time, so both are ignored.
    if (GetLoggingSessionType() != kLogSessionDynoPull || value->TimeStamp == 0) return;
    if (mode_ == kModePull) {
        // A value the pull did not take cannot end it, so the check is left to the next value or
        // timer tick.
        if (!pull_.Add(*value)) return;
    } else {
        estimate_.Add(*value);
    }
    CheckSessionEnd();
}

void DynoFrame::OnSessionTimer(wxTimerEvent&) { CheckSessionEnd(); }

// Reached from each accepted value and each timer tick. Finishing sets mode_ to idle, so a tick
// that follows the last value returns at the first line and the session is not finished twice.
void DynoFrame::CheckSessionEnd() {
    if (mode_ == kModeIdle) return;
    const bool cancelled = status_ != nullptr && status_->IsCancelled();
    if (mode_ == kModePull) {
        // A cancelled pull is still computed, from the samples recorded up to then.
        if (cancelled || pull_.HasEnded()) FinishPull();
        return;
    }
    double ratio = 0.0;
    // Cancel is tested first, so a cancelled estimate never writes a ratio, even if one could be
    // computed by now. The null pointer tells FinishEstimate to leave the field as it is.
    if (cancelled) {
        FinishEstimate(nullptr);
    } else if (estimate_.Estimate(GetTireDiameter(), &ratio)) {
        FinishEstimate(&ratio);
    }
}

// Common end of both sessions. The mode goes idle before the stop command is posted, so values
// that still arrive while the worker winds down are dropped by OnPidValue. status_ stays open; the
// callers close it when their own work is done.
void DynoFrame::EndSession() {
    sessionTimer_.Stop();
    mode_ = kModeIdle;
    PostObdiiCommand(StopLoggingCommandEvent());
}

void DynoFrame::FinishPull() {
    EndSession();
    // The sheet is dated with the end of the pull, not its start.
    dynoTime_ = DynoNowSeconds();
    RecalculateResults();
    status_.reset();
}

// Writes the ratio without a text event and does not recalculate, so the curves stay as they were
// until the next calculation. A null ratio keeps the field's old text.
void DynoFrame::FinishEstimate(const double* ratio) {
    if (ratio != nullptr) finalDrive_->ChangeValue(FormatDynoThousandths(*ratio));
    EndSession();
    estimate_.Reset();
    status_.reset();
}

void DynoFrame::OnRecalculateResults(wxCommandEvent&) { RecalculateResults(); }

void DynoFrame::OnUnitSystemChanged(wxCommandEvent&) {
    // The radio box already holds the new choice when the event arrives, so this is the unit to
    // convert the mass to: 3000 lbs becomes about 1361 kg. It must run once per change, as the
    // text itself does not say which unit it is in.
    const bool metric = IsMetric();
    vehicleMass_->ChangeValue(ConvertDynoMassText(vehicleMass_->GetValue(), metric));
    massLabel_->SetLabel(DynoMassLabel(metric));
    Layout();
    // The samples are unchanged and the mass is turned back into pounds, so the results differ at
    // most by the rounding of the converted text.
    RecalculateResults();
}

void DynoFrame::OnTireSpecChanged(wxCommandEvent&) { UpdateTireDiameter(); }

void DynoFrame::SaveDynoPull(wxCommandEvent&) {
    wxString path;
    if (ShowFrameSaveDialog(this, kDynoSavePullDialog, path)) SaveDynoPullTo(path);
}

void DynoFrame::LoadDynoPull(wxCommandEvent&) {
    // A load would replace the samples of the running pull.
    if (mode_ != kModeIdle) {
        ShowError(_("You must stop all data logging before doing this!"));
        return;
    }
    wxString path;
    if (ShowFrameFileDialog(this, kDynoOpenPullDialog, path)) LoadDynoPullFrom(path);
}

// Saves the field texts as they stand, so a load can put back just what was typed. The exception
// is the mass, which is stored in pounds along with the unit system.
bool DynoFrame::SaveDynoPullTo(const wxString& path) {
    StatusScope status(_("Saving Dyno Pull"), false);
    const bool metric = IsMetric();
    DynoPullSpecs specs;
    specs.DynoTime = dynoTime_;
    specs.UnitSystem = metric ? 1 : 0;
    specs.TireWidth = tireWidth_->GetValue();
    specs.TireRatio = tireRatio_->GetValue();
    specs.RimDiameter = rimDiameter_->GetValue();
    specs.TireDiameter = tireDiameter_->GetValue();
    specs.FinalDriveRatio = finalDrive_->GetValue();
    specs.VehicleMassPounds = DynoMassPoundsText(vehicleMass_->GetValue(), metric);
    if (!SaveDynoPullFile(path, pull_.GetSamples(), specs)) {
        ShowError(_("Failed to save dyno pull information!"));
        return false;
    }
    // Set only after a successful save; the repaint then brings the name into the sheet header.
    pullFileName_ = wxFileName(path).GetFullName();
    graph_->Refresh(false);
    return true;
}

bool DynoFrame::LoadDynoPullFrom(const wxString& path) {
    // Repeats the button handler's check for direct callers, but quietly: the message is shown
    // there.
    if (mode_ != kModeIdle) return false;
    StatusScope status(_("Loading Dyno Pull"), false);
    // The file is read into locals, so a failed load returns with the current pull and fields
    // untouched.
    PidValueArray samples;
    DynoPullSpecs specs;
    switch (LoadDynoPullFile(path, &samples, &specs)) {
        case DynoPullLoad::kUnreadable:
            ShowError(_("Failed to load dyno pull information!"));
            return false;
        case DynoPullLoad::kInvalid:
            ShowError(_("Invalid dyno pull information file!"));
            return false;
        case DynoPullLoad::kLoaded: break;
    }
    pull_.SetSamples(samples);
    dynoTime_ = specs.DynoTime;
    // Selected without the unit-change handler: the stored mass is converted here.
    const bool metric = specs.UnitSystem == 1;
    unitSystem_->SetSelection(metric ? 1 : 0);
    tireWidth_->ChangeValue(specs.TireWidth);
    tireRatio_->ChangeValue(specs.TireRatio);
    rimDiameter_->ChangeValue(specs.RimDiameter);
    tireDiameter_->ChangeValue(specs.TireDiameter);
    finalDrive_->ChangeValue(specs.FinalDriveRatio);
    // The file holds pounds, so a metric pull needs the conversion before the text is shown.
    vehicleMass_->ChangeValue(metric ? ConvertDynoMassText(specs.VehicleMassPounds, true)
                                     : specs.VehicleMassPounds);
    massLabel_->SetLabel(DynoMassLabel(metric));
    Layout();
    // The ChangeValue calls above sent no text events, so this is called by hand. It replaces the
    // loaded diameter text with one computed from the loaded width, ratio and rim.
    UpdateTireDiameter();
    pullFileName_ = wxFileName(path).GetFullName();
    // Comes after the fields are filled, because the calculation reads mass, ratio and diameter
    // from them.
    RecalculateResults();
    return true;
}

void DynoFrame::OnExportDynoGraph(wxCommandEvent&) {
    ImageExportOptionsDialog options(this, ImageExportOptionsDialog::kDialogId,
                                     _("Image Export Options"), wxDefaultPosition,
                                     wxSize(400, 300));
    if (options.ShowModal() != wxID_OK) return;
    // Built for each export, because the default extension depends on the image type just chosen.
    const FrameFileDialogDef def = {wxTRANSLATE("Export Dyno Graph"),
                                    wxTRANSLATE("All Files (*.*)|*"), true,
                                    DynoImageExtension(options.GetImageType())};
    wxString path;
    if (!ShowFrameSaveDialog(this, def, path)) return;
    ExportDynoGraphTo(path, options.GetImageWidth(), options.GetImageHeight(),
                      options.GetImageType(), options.IsGreyscale());
}

bool DynoFrame::ExportDynoGraphTo(const wxString& path, int width, int height, int type,
                                  bool greyscale) {
    // A bitmap needs a positive size; nothing is written when either side is zero or negative.
    if (width <= 0 || height <= 0) return false;
    wxBusyCursor busy;
    wxBitmap bitmap(width, height, 24);
    {
        // The inner block ends the DC's life, which releases the bitmap before it is converted to
        // an image.
        wxMemoryDC dc(bitmap);
        DrawDynoGraph(dc, wxRect(0, 0, width, height));
    }
    wxImage image = bitmap.ConvertToImage();
    // The weights add up to 1, so white stays white. Pure red 255 becomes grey 76 and pure blue
    // 29, which keeps the power and torque lines apart in a grey image.
    if (greyscale) image = image.ConvertToGreyscale(0.299, 0.587, 0.114);
    return DynoSaveImage(image, path, type);
}

// Prints by way of the main frame's own print menu item, so the button follows the same path and
// the same enabled state as the menu. Without a frame, a menu bar or that item it does nothing.
void DynoFrame::OnPrintDynoSheet(wxCommandEvent&) {
    auto* frame = wxDynamicCast(GetMDIParentFrame(), wxFrame);
    if (frame == nullptr || frame->GetMenuBar() == nullptr) return;
    wxMenuItem* item = frame->GetMenuBar()->FindItem(kCmdPrint);
    if (item == nullptr) return;
    // The item's state as the frame's update handler gives it now, not as the last idle left it.
    wxUpdateUIEvent update(kCmdPrint);
    update.SetEventObject(frame);
    if (frame->ProcessWindowEvent(update) && update.GetSetEnabled()) {
        item->Enable(update.GetEnabled());
    }
    // ProcessCommand ignores a disabled item, which is why the state is brought up to date just
    // above.
    frame->ProcessCommand(item);
}

wxPrintout* DynoFrame::BuildPrintHtml() {
    return new DynoPrintout(graph_,
                            wxString::Format(_("%s Dyno Sheet"), GetEditionProductNamePlain()));
}

// Brings labels, maxima, axis ranges and header up to date before each render, so a caller need
// not prepare the chart after an edit or a change of unit. Export uses it with a memory DC of the
// image's size.
void DynoFrame::DrawDynoGraph(wxDC& dc, const wxRect& rect) {
    const bool metric = IsMetric();
    parts_.powerSeries->SetLabel(DynoChartText(metric ? _("Power (Kw)") : _("Power (HP)")));
    parts_.torqueSeries->SetLabel(DynoChartText(metric ? _("Torque (Nm)") : _("Torque (Ft/lbs)")));
    // Set before the maxima and ranges are read below, so that these figures are in the unit the
    // labels name.
    calculator_.SetMetric(metric);

    // Without this, each draw would add two more lines to the legend.
    parts_.maximaLegend->ClearEntries();
    const wxString maxima[2] = {
        wxString::Format(_("Max Power: %.2f @ %.0f RPM"), calculator_.GetMaxPower(),
                         calculator_.GetMaxPowerRpm()),
        wxString::Format(_("Max Torque: %.2f @ %.0f RPM"), calculator_.GetMaxTorque(),
                         calculator_.GetMaxTorqueRpm()),
    };
    for (const wxString& text : maxima) {
        auto* entry = new ChartLegendEntry;
        entry->label = DynoChartText(text);
        parts_.maximaLegend->AddEntry(entry);
    }

    // Power and torque share one vertical maximum, so equal numbers lie at equal heights on both
    // axes.
    const DynoAxisRanges ranges = DynoGraphRanges(calculator_);
    parts_.rpmAxis->SetMinimum(ranges.rpmMinimum);
    parts_.rpmAxis->SetMaximum(ranges.rpmMaximum);
    for (ChartAxis* axis : {parts_.powerAxis, parts_.torqueAxis}) {
        axis->SetMinimum(0);
        axis->SetMaximum(ranges.verticalMaximum);
    }

    DrawDynoSheetHeader();
    // Only the size of rect is passed on; its position has no effect.
    chart_->Render(dc, rect.width, rect.height);
}

// Rebuilds the header from the current fields on each draw. The old items are cleared first, or
// new text would be drawn over the old.
void DynoFrame::DrawDynoSheetHeader() {
    chart_->ClearTextItems();
    // dynoTime_ counts UTC seconds, while Format shows them in the computer's local time zone.
    const wxString time = wxDateTime(static_cast<time_t>(dynoTime_)).Format("%m/%d/%Y %I:%M %p");
    const wxString mass =
        wxString::Format(IsMetric() ? _("Vehicle Mass: %s kg") : _("Vehicle Mass: %s lbs"),
                         vehicleMass_->GetValue());
    // The lines end at x 89.5, just inside the plot's right edge at 90, and are stacked 2 units
    // apart from y 13.5 up to 5.5, above the plot's top at 15.
    chart_->AddTextItem(DynoHeaderText(time, 89.5, 13.5));
    chart_->AddTextItem(DynoHeaderText(mass, 89.5, 11.5));
    // %g drops trailing zeros, so 3.730 is printed as 3.73:1 and 4.000 as 4:1.
    chart_->AddTextItem(DynoHeaderText(
        wxString::Format(_("Final Drive Ratio: %g:1"), GetFinalDriveRatio()), 89.5, 9.5));
    chart_->AddTextItem(
        DynoHeaderText(wxString::Format(_("Tire Size: %s"), GetTireSizeText()), 89.5, 7.5));

    auto* title = new ChartTextItem;
    title->SetText(DynoChartText(wxString::Format(_("%s Dyno"), GetEditionProductNamePlain())));
    title->SetPosition({62, 8.5});
    title->GetTextStyle().SetLayoutMethod(1);
    title->GetTextStyle().SetSize(5, 20);
    chart_->AddTextItem(title);

    // The name is there only after a save or load, and a new pull clears it, so an unsaved pull
    // has no fifth line.
    if (!pullFileName_.empty()) chart_->AddTextItem(DynoHeaderText(pullFileName_, 89.5, 5.5));
}
