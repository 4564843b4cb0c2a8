// The modal editor of one gauge of a classic dashboard box: a notebook of pages (general,
// metrics of each gauge type, colour bands, needles, text areas, ticks) over a working copy of
// the gauge, a preview dashboard that shows every edit at once, and the Load, Save As and Reset
// buttons of gauge templates. Every change of a control is stored into the working copy, its
// page is rewritten from the copy and the copy is pushed into the preview. Pickers, file
// dialogs and questions go through the prompts of the box's view (DashboardBoxPrompts), which
// tests script. GUI thread only.
#ifndef ORV_GAUGES_GAUGE_SETTINGS_DIALOG_H
#define ORV_GAUGES_GAUGE_SETTINGS_DIALOG_H

#include <wx/dialog.h>

#include "gauges/settings_dialog_parts.h"
#include "gauges/virtual_gauge.h"

class DashBoard;
class DashboardBoxPrompts;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxListBox;
class wxNotebook;
class wxRadioButton;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;
class wxBookCtrlEvent;
struct DashboardSettingsDialogSetup;

class GaugeSettingsDialog : public wxDialog {
public:
    enum {
        ID_DIALOG = 10176,
        ID_SETTINGS_NOTEBOOK = 10111,
        ID_PREVIEW = 10113,
        ID_LOAD = 10173,
        ID_SAVE_AS = 10174,
        ID_RESET = 10175,
        // Pages.
        ID_GENERAL_PAGE = 10112,
        ID_METRICS_PAGE = 10162,
        ID_METRICS_NOTEBOOK = 10101,
        ID_METRICS_GENERAL_PAGE = 10102,
        ID_DIAL_PAGE = 10103,
        ID_BAR_PAGE = 10163,
        ID_ANALOG_METER_PAGE = 10164,
        ID_COLOR_BANDS_PAGE = 10114,
        ID_NEEDLES_PAGE = 10119,
        ID_TEXT_AREAS_PAGE = 10121,
        ID_TICKS_PAGE = 10144,
        // General.
        ID_PID_TEXT = 10178,
        ID_SELECT_PID = 10179,
        ID_ENGLISH = 10109,
        ID_METRIC = 10110,
        ID_GAUGE_TYPE = 10181,
        ID_RANGE_MINIMUM = 10160,
        ID_RANGE_MAXIMUM = 10161,
        // Metrics: general.
        ID_BACKGROUND_SWATCH = 10003,
        ID_BACKGROUND_BUTTON = 10004,
        ID_FACE_SWATCH = 10005,
        ID_FACE_BUTTON = 10006,
        ID_OUTLINE_SWATCH = 10007,
        ID_OUTLINE_BUTTON = 10008,
        ID_OUTLINE_WIDTH = 10009,
        ID_MULTIPLIER = 10010,
        ID_MARGIN = 10011,
        ID_BORDER_OFFSET = 10012,
        // Metrics: dial, bar, analog meter.
        ID_ARC_START = 10001,
        ID_ARC_SWEEP = 10002,
        ID_BAR_LEFT = 10013,
        ID_BAR_TOP = 10014,
        ID_BAR_WIDTH = 10015,
        ID_BAR_HEIGHT = 10016,
        ID_BAR_ORIENTATION = 10017,
        ID_BAR_DIRECTION = 10018,
        ID_BAR_LABEL_POSITION = 10019,
        ID_BAR_START_POSITION = 10020,
        ID_METER_RADIUS = 10021,
        ID_METER_CENTER_ANGLE = 10022,
        ID_METER_SWEEP = 10023,
        ID_METER_OFFSET_X = 10025,
        ID_METER_OFFSET_Y = 10026,
        ID_DRAW_OUTER_BORDER = 10093,
        // Needles.
        ID_NEEDLE_LIST = 10217,
        ID_SHOW_PIVOT = 10120,
        ID_SHOW_NEEDLE = 10218,
        ID_NEEDLE_BORDER_SWATCH = 10219,
        ID_NEEDLE_BORDER_BUTTON = 10220,
        ID_NEEDLE_FILL_SWATCH = 10221,
        ID_NEEDLE_FILL_BUTTON = 10222,
        ID_NEEDLE_LENGTH = 10224,
        ID_NEEDLE_WIDTH = 10226,
        ID_NEEDLE_TYPE = 10086,
        // Text areas.
        ID_TEXT_AREA_LIST = 10122,
        ID_TEXT_AREA_VISIBLE = 10137,
        ID_HIGHLIGHT_ALL = 10136,
        ID_SAMPLE_TEXT = 10123,
        ID_FONT = 10124,
        ID_TEXT_BACKGROUND = 10125,
        ID_TEXT_COLOR = 10126,
        ID_AUTO_SIZE_FONT = 10127,
        ID_TRANSPARENT_BACKGROUND = 10138,
        ID_HORZ_JUSTIFY = 10128,
        ID_VERT_JUSTIFY = 10129,
        ID_MIN_DIGITS = 10130,
        ID_FORMAT_STRING = 10131,
        ID_ROTATION_ANGLE = 10000,
        ID_TEXT_AREA_LEFT = 10132,
        ID_TEXT_AREA_TOP = 10133,
        ID_TEXT_AREA_WIDTH = 10134,
        ID_TEXT_AREA_HEIGHT = 10135,
        // Ticks.
        ID_TICK_LABEL_OFFSET = 10288,
    };
    // The five colour band rows and the three tick sets, in order.
    static const int kBandNumberIds[kGaugeBandCount], kBandActiveIds[kGaugeBandCount],
        kBandFromIds[kGaugeBandCount], kBandToLabelIds[kGaugeBandCount],
        kBandToIds[kGaugeBandCount], kBandSwatchIds[kGaugeBandCount],
        kBandButtonIds[kGaugeBandCount];
    static const int kTickCountIds[kGaugeTickSetCount], kTickLengthIds[kGaugeTickSetCount],
        kTickWidthIds[kGaugeTickSetCount], kTickButtonIds[kGaugeTickSetCount],
        kTickSwatchIds[kGaugeTickSetCount];
    static const TextAreaPageIds kTextAreaIds;
    // The preview's one box, in pixels.
    static constexpr int kPreviewWidth = 300, kPreviewHeight = 225;

    GaugeSettingsDialog(wxWindow* parent, wxWindowID id = ID_DIALOG,
                        const wxString& caption = wxEmptyString,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize,
                        long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                     wxMAXIMIZE_BOX | wxCLIP_CHILDREN);
    ~GaugeSettingsDialog() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                const wxSize& size, long style);

    // The whole item (base part and record) becomes the working copy; the pages and the
    // preview show it.
    void SetGaugeInfo(const VirtualGauge& gauge);
    // A copy of the working copy.
    VirtualGauge GetGaugeInfo() const { return working_; }

    DashBoard* GetPreview() const { return preview_; }
    wxNotebook* GetSettingsNotebook() const { return notebook_; }

    // Rewrite the controls from the working copy; each ends by updating the preview.
    void RefreshAllPages();
    void RefreshGeneralPage();
    void RefreshMetricsPages();
    void RefreshColorBandsPage();
    void RefreshNeedlesPage();
    void RefreshTextAreasPage();
    void RefreshTicksPage();
    // The preview's box takes a copy of the working copy, marked for a new static layer.
    void UpdatePreview();

private:
    void CreateControls();
    void CreateGeneralPage();
    void CreateMetricsPage();
    void CreateColorBandsPage();
    void CreateNeedlesPage();
    void CreateTextAreasPage();
    void CreateTicksPage();
    void SetUpPreview();

    // The pickers, file dialogs and questions: those of the nearest view above the parent that
    // hosts dashboard boxes.
    DashboardBoxPrompts& Prompts() const;
    // Whether a control's event is the user's: not while the dialog is built or a page is
    // rewritten.
    bool Editing() const { return built_ && refreshing_ == 0; }
    int SelectedNeedle() const;
    int SelectedTextArea() const;
    // The colour field a "Pick Color" button edits, and the refresh of its page.
    DashColor* ColourOfButton(int id);
    void RefreshPageOfButton(int id);

    void OnPageChanged(wxBookCtrlEvent& event);
    void OnSelectParameter(wxCommandEvent& event);
    void OnUnitSystem(wxCommandEvent& event);
    void OnGaugeTypeSelected(wxCommandEvent& event);
    void OnRangeText(wxCommandEvent& event);
    void OnColourButton(wxCommandEvent& event);
    void OnMetricsSpinText(wxCommandEvent& event);
    void OnMultiplierSelected(wxCommandEvent& event);
    void OnBarChoice(wxCommandEvent& event);
    void OnMetricsNumberText(wxCommandEvent& event);
    void OnDrawOuterBorder(wxCommandEvent& event);
    void OnBandActive(wxCommandEvent& event);
    void OnBandText(wxCommandEvent& event);
    void OnNeedleSelected(wxCommandEvent& event);
    void OnShowPivot(wxCommandEvent& event);
    void OnShowNeedle(wxCommandEvent& event);
    void OnNeedleType(wxCommandEvent& event);
    void OnTextAreaSelected(wxCommandEvent& event);
    // The text area's check boxes, justification lists and format string.
    void OnTextAreaControl(wxCommandEvent& event);
    void OnHighlightAll(wxCommandEvent& event);
    void OnFont(wxCommandEvent& event);
    // The spin controls of the needles, text areas and ticks, by their arrows or their text.
    void OnSpin(wxSpinEvent& event);
    void OnSpinText(wxCommandEvent& event);
    void LoadGaugeTemplate(wxCommandEvent& event);
    void SaveGaugeTemplate(wxCommandEvent& event);
    void ResetGauge(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    void StoreSpin(int id, int value);
    void StoreNeedleSpin(int id, int value);
    // False for an id that is no tick spin.
    bool StoreTickSpin(int id, int value);
    int SpinValue(int id) const;

    VirtualGauge working_;
    bool built_ = false;
    int refreshing_ = 0;

    wxNotebook* notebook_ = nullptr;
    DashBoard* preview_ = nullptr;
    // General.
    wxTextCtrl* pidText_ = nullptr;
    wxRadioButton *englishRadio_ = nullptr, *metricRadio_ = nullptr;
    wxComboBox* gaugeTypeCombo_ = nullptr;
    wxTextCtrl *rangeMinimumText_ = nullptr, *rangeMaximumText_ = nullptr;
    // Metrics.
    wxTextCtrl *backgroundSwatch_ = nullptr, *faceSwatch_ = nullptr, *outlineSwatch_ = nullptr;
    wxSpinCtrl *outlineWidthSpin_ = nullptr, *marginSpin_ = nullptr, *borderOffsetSpin_ = nullptr;
    wxComboBox* multiplierCombo_ = nullptr;
    wxSpinCtrl *arcStartSpin_ = nullptr, *arcSweepSpin_ = nullptr;
    wxSpinCtrl *barLeftSpin_ = nullptr, *barTopSpin_ = nullptr, *barWidthSpin_ = nullptr,
               *barHeightSpin_ = nullptr;
    wxChoice *barOrientationChoice_ = nullptr, *barDirectionChoice_ = nullptr,
             *barLabelPositionChoice_ = nullptr;
    wxTextCtrl *barStartPositionText_ = nullptr, *meterRadiusText_ = nullptr,
               *meterCenterAngleText_ = nullptr, *meterSweepText_ = nullptr;
    wxSpinCtrl *meterOffsetXSpin_ = nullptr, *meterOffsetYSpin_ = nullptr;
    wxCheckBox* drawOuterBorderCheck_ = nullptr;
    // Colour bands.
    wxCheckBox* bandActiveChecks_[kGaugeBandCount] = {};
    wxTextCtrl* bandFromTexts_[kGaugeBandCount] = {};
    wxTextCtrl* bandToTexts_[kGaugeBandCount] = {};
    wxTextCtrl* bandSwatches_[kGaugeBandCount] = {};
    wxButton* bandButtons_[kGaugeBandCount] = {};
    // Needles.
    wxListBox* needleList_ = nullptr;
    wxCheckBox *showPivotCheck_ = nullptr, *showNeedleCheck_ = nullptr;
    wxTextCtrl *needleBorderSwatch_ = nullptr, *needleFillSwatch_ = nullptr;
    wxSpinCtrl *needleLengthSpin_ = nullptr, *needleWidthSpin_ = nullptr;
    wxChoice* needleTypeChoice_ = nullptr;
    TextAreaPageControls textAreas_;
    // Ticks.
    wxSpinCtrl* tickCountSpins_[kGaugeTickSetCount] = {};
    wxSpinCtrl* tickLengthSpins_[kGaugeTickSetCount] = {};
    wxSpinCtrl* tickWidthSpins_[kGaugeTickSetCount] = {};
    wxTextCtrl* tickSwatches_[kGaugeTickSetCount] = {};
    wxSpinCtrl* tickLabelOffsetSpin_ = nullptr;

    wxDECLARE_CLASS(GaugeSettingsDialog);
    wxDECLARE_EVENT_TABLE();
};

// The gauge kind's settings command: the dialog over parent with the setup, on the working
// copy, which takes the result on OK; true when the dialog ended with OK.
bool RunGaugeSettingsDialog(wxWindow* parent, const DashboardSettingsDialogSetup& setup,
                            DashboardItemInfo& workingCopy);

#endif
