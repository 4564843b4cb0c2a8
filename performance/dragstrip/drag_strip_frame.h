// The "Drag Strip" tab: stages a start on its lights, runs a drag strip session that streams
// the vehicle speed into the run, shows the live time, speed and distance and the time slip of
// the current or loaded run, keeps runs in .drg files, prints the slip and exports it as an
// image. The staging timer ticks every 500 ms for the life of the tab. GUI thread only.
#ifndef ORV_PERFORMANCE_DRAGSTRIP_DRAG_STRIP_FRAME_H
#define ORV_PERFORMANCE_DRAGSTRIP_DRAG_STRIP_FRAME_H

#include <cstdint>

#include <wx/timer.h>

#include "app/child_frame.h"
#include "performance/core/drag_run.h"

struct FrameFileDialogDef;
class DragStripRenderPanel;
class wxHtmlWindow;
class wxRadioBox;
class wxSpinCtrl;
class wxStaticText;

// What the user picks for an image export.
struct DragExportChoice {
    int32_t ImageType = 0;  // wxBITMAP_TYPE_BMP, _JPEG or _PNG
    bool Greyscale = false;
    int32_t Width = 0;
    int32_t Height = 0;
};

// The tab's dialogs; tests put their own answers in.
class DragStripPrompts {
public:
    virtual ~DragStripPrompts();
    virtual int ShowMessage(const wxString& text, const wxString& caption, long style,
                            wxWindow* parent) = 0;
    // The path typed or picked; false when cancelled.
    virtual bool ChooseFile(const FrameFileDialogDef& def, wxWindow* parent, wxString& path) = 0;
    // The image export options; false when cancelled.
    virtual bool ChooseExportOptions(wxWindow* parent, DragExportChoice& choice) = 0;
};

// The windows' dialogs.
DragStripPrompts& WindowDragStripPrompts();

class DragStripFrame : public KestrixChildFrame {
public:
    enum : int {
        kPrintButtonId = 21000,
        kUnitSystemId = 21001,
        kExportButtonId = 21002,
        kStartButtonId = 21019,
        kStopButtonId = 21020,
        kLoadButtonId = 21021,
        kSaveButtonId = 21022,
        kStagingTimeId = 21023,
        kTimeSlipId = 21024,
        kLightsPanelId = 21025,
    };
    static const int kStagingPeriodMs = 500;

    DragStripFrame();
    DragStripFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_FRAME_STYLE);
    ~DragStripFrame() override;
    // The tab base's Create, the controls, centring, a reset run with its slip shown and the
    // staging timer started.
    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);
    void CreateControls();

    void OnPidValue(const ObdiiPidValue* value) override;
    bool HasReport() override { return true; }
    // The slip in print colours, titled with the product name, with the frame's margins.
    wxHtmlPrintout* BuildPrintHtml() override;

    // The run's host calls.
    void UpdateDragStatus();
    void RefreshTimeSlip();
    void OnStopRun();

    // One staging tick, as the timer gives it.
    void StagingTick();
    // The button and radio box handlers, callable without an event.
    void StartRun();
    void LoadDragRun();
    void SaveDragRun();
    void ExportTimeSlip();
    void UnitSystemChanged();
    bool IsMetric() const;

    // The pixel scale at which the slip renders into an image of width x height: the image
    // against the page laid out on screen, 1 while it was never shown.
    double ExportScale(int width, int height) const;
    // Renders the slip in print colours at width x height, grey when asked.
    wxImage RenderTimeSlipImage(int width, int height, bool greyscale) const;

    DragRun& GetRun() { return run_; }
    DragStripRenderPanel* GetLightsPanel() const { return lights_; }
    wxHtmlWindow* GetTimeSlipWindow() const { return slip_; }
    wxRadioBox* GetUnitSystemBox() const { return units_; }
    wxSpinCtrl* GetStagingTimeCtrl() const { return stagingTime_; }
    wxStaticText* GetTimeText() const { return timeText_; }
    wxStaticText* GetSpeedText() const { return speedText_; }
    wxStaticText* GetDistanceText() const { return distanceText_; }
    wxTimer& GetStagingTimer() { return timer_; }
    // Not owned; null restores the windows' dialogs.
    void SetPrompts(DragStripPrompts* prompts) { prompts_ = prompts; }

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

private:
    // The run's view of the tab, its lights and the shell.
    class RunHost : public DragRunShellHost {
    public:
        explicit RunHost(DragStripFrame* tab) : tab_(tab) {}
        int GetLightState() override;
        void SetLightState(int state) override;
        void SetRedLight(bool on) override;
        void UpdateDragStatus() override { tab_->UpdateDragStatus(); }
        void RefreshTimeSlip() override { tab_->RefreshTimeSlip(); }
        void OnStopRun() override { tab_->OnStopRun(); }
        void ShowRunFinished(const wxString& message) override;

    private:
        DragStripFrame* tab_;
    };

    DragStripPrompts& Prompts() const;
    void ShowError(const wxString& text);
    // The save dialog's path with the extension completed, after a Yes to replacing a file
    // of that name; false when cancelled.
    bool ChooseDragSavePath(const FrameFileDialogDef& def, wxString& path);
    void OnButton(wxCommandEvent& event);
    void OnStartRunUpdateUi(wxUpdateUIEvent& event);
    void OnStopRunUpdateUi(wxUpdateUIEvent& event);
    void OnUnitSystem(wxCommandEvent& event);
    void OnStagingTimer(wxTimerEvent& event);

    RunHost host_{this};
    DragRun run_{&host_};
    wxTimer timer_;
    DragStripPrompts* prompts_ = nullptr;
    bool slipShown_ = false;  // the time slip window has been drawn on screen

    wxRadioBox* units_ = nullptr;
    wxSpinCtrl* stagingTime_ = nullptr;
    wxStaticText* timeText_ = nullptr;
    wxStaticText* speedText_ = nullptr;
    wxStaticText* distanceText_ = nullptr;
    wxHtmlWindow* slip_ = nullptr;
    DragStripRenderPanel* lights_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DragStripFrame);
    wxDECLARE_EVENT_TABLE();
};

#endif
