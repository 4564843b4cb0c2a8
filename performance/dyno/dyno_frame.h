// The dyno tab: the vehicle's tire size, final drive ratio and mass, a pull recorded from the
// live vehicle-speed stream and computed into power and torque curves over engine speed, an
// estimate of the final drive ratio from a steady cruise, pull files (.dyn), the graph's image
// export and the printed dyno sheet.
//
// A pull and an estimate are states of the tab (its mode), not loops: the start handler posts
// the session's start, keeps the status scope and returns. Every accepted value and a 100 ms
// timer test the end conditions and the status dialog's Cancel; the end posts the stop once and
// computes. Closing the frame or destroying the tab cancels a running pull or estimate. GUI
// thread only.
#ifndef ORV_PERFORMANCE_DYNO_DYNO_FRAME_H
#define ORV_PERFORMANCE_DYNO_DYNO_FRAME_H

#include <cstdint>
#include <memory>

#include <wx/timer.h>

#include "app/child_frame.h"
#include "performance/core/dyno_calculator.h"
#include "performance/core/dyno_rules.h"

// (the chart's headers stay out of this one: their text-extent record shares its name with the
// dashboards' own)
class Chart;
class ChartAxis;
class ChartLegend;
class ChartPlotArea;
class ChartSeriesGroup;
class DynoFrameGraphPanel;
class StatusScope;
class wxRadioBox;
class wxStaticText;
class wxTextCtrl;

// The chart's parts, owned by the chart once added.
struct DynoChartParts {
    ChartPlotArea* plotArea = nullptr;
    ChartAxis* rpmAxis = nullptr;
    ChartAxis* powerAxis = nullptr;
    ChartAxis* torqueAxis = nullptr;
    ChartLegend* seriesLegend = nullptr;
    ChartLegend* maximaLegend = nullptr;
    ChartSeriesGroup* powerGroup = nullptr;
    ChartSeriesGroup* torqueGroup = nullptr;
    ChartDataPidSeries* powerSeries = nullptr;
    ChartDataPidSeries* torqueSeries = nullptr;
};

class DynoFrame : public KestrixChildFrame {
public:
    enum : int {
        kGraphPanelId = 20501,
        kBeginPullId = 20502,
        kRecalculateId = 20503,
        kLoadPullId = 20504,
        kSavePullId = 20505,
        kTireWidthId = 20506,
        kTireRatioId = 20507,
        kRimDiameterId = 20508,
        kTireDiameterId = 20509,
        kFinalDriveId = 20510,
        kCalculateFinalDriveId = 20511,
        kVehicleMassId = 20512,
        kSmoothFactorId = 20513,
        kPrintSheetId = 20514,
        kUnitSystemId = 20515,
        kExportGraphId = 20516,
    };
    enum Mode : int {
        kModeIdle = 0,
        kModePull = 1,
        kModeFinalDrive = 2,
    };

    DynoFrame();
    DynoFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
              const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDEFAULT_FRAME_STYLE);
    // A running pull or estimate is cancelled: timer stopped, status closed, stop posted.
    ~DynoFrame() override;
    // The tab base's Create, the controls, centring, the hidden smoothing group, the layout
    // and the chart.
    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);

    // Records pull samples (mode 1) or the estimate's pairs (mode 2) of a dyno session.
    void OnPidValue(const ObdiiPidValue* value) override;
    bool HasReport() override { return true; }
    // A new DynoPrintout of the graph, titled "<product> Dyno Sheet".
    wxPrintout* BuildPrintHtml() override;

    // The fields as the calculation takes them.
    double GetTireDiameter() const;
    double GetFinalDriveRatio() const;
    double GetVehicleMassPounds() const;
    double GetSmoothFactor() const;
    wxString GetTireSizeText() const;  // width/ratio/rim as typed
    bool IsMetric() const;

    // The tire-diameter field from width, ratio and rim.
    void UpdateTireDiameter();
    // Computes the pull samples with the current fields and repaints the graph.
    void RecalculateResults();
    // The file work of Save and Load after their dialogs; errors are told in message boxes.
    bool SaveDynoPullTo(const wxString& path);
    bool LoadDynoPullFrom(const wxString& path);
    // Draws the graph into an image of the size and saves it as the type (a wxBitmapType),
    // converted to grey first when asked; false when it could not be saved.
    bool ExportDynoGraphTo(const wxString& path, int width, int height, int type, bool greyscale);

    // Prepares the chart for the results and units and draws it over the rectangle's size.
    void DrawDynoGraph(wxDC& dc, const wxRect& rect);

    int GetMode() const { return mode_; }
    const PidValueArray& GetPullSamples() const { return pull_.GetSamples(); }
    DynoCalculator& GetCalculator() { return calculator_; }
    Chart& GetChart() { return *chart_; }
    const DynoChartParts& GetChartParts() const { return parts_; }
    uint32_t GetDynoTime() const { return dynoTime_; }
    const wxString& GetPullFileName() const { return pullFileName_; }
    DynoFrameGraphPanel* GetGraphPanel() const { return graph_; }
    wxTextCtrl* GetField(int id) const;
    wxRadioBox* GetUnitSystemBox() const { return unitSystem_; }
    wxStaticText* GetMassLabel() const { return massLabel_; }

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

private:
    void CreateControls();
    void ConfigureDynoChart();
    // Replaces the chart's text items by the header block.
    void DrawDynoSheetHeader();

    void OnBeginDynoPull(wxCommandEvent& event);
    void OnRecalculateResults(wxCommandEvent& event);
    void LoadDynoPull(wxCommandEvent& event);
    void SaveDynoPull(wxCommandEvent& event);
    void OnPrintDynoSheet(wxCommandEvent& event);
    void OnExportDynoGraph(wxCommandEvent& event);
    void OnUnitSystemChanged(wxCommandEvent& event);
    void OnTireSpecChanged(wxCommandEvent& event);
    void OnCalculateFinalDrive(wxCommandEvent& event);
    void OnSessionTimer(wxTimerEvent& event);

    DynoSessionFacts SessionFacts() const;
    void ShowError(const wxString& text);
    bool MayStartSession(const wxString& refusal, const wxString& instructions);
    // Mode, status scope and timer of a new pull or estimate, and its session's start.
    void BeginSession(Mode mode, const StringArray& ids, const wxString& status);
    // Ends the session when its end condition holds or Cancel was pressed.
    void CheckSessionEnd();
    // Mode 0, timer stopped, the stop posted; the status scope is released by the caller.
    void EndSession();
    void FinishPull();
    void FinishEstimate(const double* ratio);

    DynoFrameGraphPanel* graph_ = nullptr;
    wxRadioBox* unitSystem_ = nullptr;
    wxTextCtrl* tireWidth_ = nullptr;
    wxTextCtrl* tireRatio_ = nullptr;
    wxTextCtrl* rimDiameter_ = nullptr;
    wxTextCtrl* tireDiameter_ = nullptr;
    wxTextCtrl* finalDrive_ = nullptr;
    wxStaticText* massLabel_ = nullptr;
    wxTextCtrl* vehicleMass_ = nullptr;
    wxSizer* smoothingGroup_ = nullptr;
    wxTextCtrl* smoothFactor_ = nullptr;
    std::unique_ptr<Chart> chart_;
    DynoChartParts parts_;
    DynoCalculator calculator_;
    int mode_ = kModeIdle;
    wxString pullFileName_;
    DynoFinalDriveEstimate estimate_;
    DynoPullRecorder pull_;
    uint32_t dynoTime_ = 0;
    std::unique_ptr<StatusScope> status_;
    wxTimer sessionTimer_;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DynoFrame);
    wxDECLARE_EVENT_TABLE();
};

#endif
