// The modal editor of one graph of a classic dashboard box: five pages (general, metrics, grid
// lines, text areas, axis info) over a working copy of the graph, a preview dashboard that
// shows every edit at once, and the Load, Save As and Reset buttons of graph templates. Every
// change of a control is stored into the working copy, its page is rewritten from the copy and
// the copy is pushed into the preview. Pickers, file dialogs and questions go through the
// prompts of the box's view (DashboardBoxPrompts), which tests script. GUI thread only.
#ifndef ORV_GAUGES_GRAPH_SETTINGS_DIALOG_H
#define ORV_GAUGES_GRAPH_SETTINGS_DIALOG_H

#include <wx/dialog.h>

#include "gauges/settings_dialog_parts.h"
#include "gauges/virtual_graph.h"

class DashBoard;
class DashboardBoxPrompts;
class wxBookCtrlEvent;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxNotebook;
class wxRadioButton;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;
struct DashboardSettingsDialogSetup;

class GraphSettingsDialog : public wxDialog {
public:
    enum {
        ID_DIALOG = 20000,
        ID_SETTINGS_NOTEBOOK = 20001,
        ID_PREVIEW = 20008,
        ID_LOAD = 20009,
        ID_SAVE_AS = 20010,
        ID_RESET = 20011,
        // Pages.
        ID_GENERAL_PAGE = 20002,
        ID_METRICS_PAGE = 20012,
        ID_GRID_LINES_PAGE = 20027,
        ID_TEXT_AREAS_PAGE = 20044,
        ID_AXIS_INFO_PAGE = 20062,
        // General.
        ID_PARAMETER_LIST = 20003,
        ID_PARAMETER_ACTIVE = 20034,
        ID_PID_TEXT = 20004,
        ID_SELECT_PID = 20005,
        ID_ENGLISH = 20006,
        ID_METRIC = 20007,
        ID_LINE_COLOR_SWATCH = 20035,
        ID_LINE_COLOR_BUTTON = 20036,
        ID_LINE_WIDTH = 20037,
        ID_LINE_STYLE = 20038,
        ID_SHOW_MARKER = 20039,
        ID_MARKER_TYPE = 20040,
        ID_MARKER_COLOR_SWATCH = 20041,
        ID_MARKER_COLOR_BUTTON = 20042,
        ID_MARKER_SIZE = 20043,
        // Metrics.
        ID_BACKGROUND_SWATCH = 20013,
        ID_BACKGROUND_BUTTON = 20014,
        ID_GRAPH_AREA_SWATCH = 20015,
        ID_GRAPH_AREA_BUTTON = 20016,
        ID_OUTLINE_SWATCH = 20017,
        ID_OUTLINE_BUTTON = 20018,
        ID_OUTLINE_WIDTH = 20019,
        ID_GRAPH_AREA_LEFT = 20020,
        ID_GRAPH_AREA_TOP = 20021,
        ID_GRAPH_AREA_WIDTH = 20022,
        ID_GRAPH_AREA_HEIGHT = 20023,
        ID_ZOOM_FACTOR = 20024,
        ID_SHOW_HIGHLIGHTER = 20025,
        ID_HIGHLIGHTER_WIDTH = 20026,
        // Grid lines.
        ID_GRID_LINE_LIST = 20028,
        ID_GRID_COUNT = 20029,
        ID_GRID_COLOR_SWATCH = 20030,
        ID_GRID_COLOR_BUTTON = 20031,
        ID_GRID_WIDTH = 20032,
        ID_GRID_STYLE = 20033,
        // Text areas.
        ID_TEXT_AREA_LIST = 20045,
        ID_TEXT_AREA_VISIBLE = 20046,
        ID_HIGHLIGHT_ALL = 20047,
        ID_SAMPLE_TEXT = 20048,
        ID_FONT = 20049,
        ID_TEXT_BACKGROUND = 20050,
        ID_TEXT_COLOR = 20051,
        ID_AUTO_SIZE_FONT = 20052,
        ID_TRANSPARENT_BACKGROUND = 20053,
        ID_HORZ_JUSTIFY = 20054,
        ID_VERT_JUSTIFY = 20055,
        ID_MIN_DIGITS = 20056,
        ID_FORMAT_STRING = 20057,
        ID_ROTATION_ANGLE = 20080,
        ID_TEXT_AREA_LEFT = 20058,
        ID_TEXT_AREA_TOP = 20059,
        ID_TEXT_AREA_WIDTH = 20060,
        ID_TEXT_AREA_HEIGHT = 20061,
        // Axis info.
        ID_AXIS_LIST = 20063,
        ID_AXIS_ACTIVE = 20064,
        ID_RANGE_MINIMUM = 20065,
        ID_RANGE_MAXIMUM = 20066,
        ID_AUTO_ADJUST_RANGE = 20067,
        ID_AUTO_ADJUST_INCREMENT = 20082,
        ID_AXIS_POSITION = 20070,
        ID_AXIS_SIZE = 20071,
        ID_DRAW_AXIS_BASELINE = 20078,
        ID_TICK_COUNT = 20072,
        ID_TICK_LENGTH = 20073,
        ID_TICK_WIDTH = 20074,
        ID_TICK_COLOR_SWATCH = 20075,
        ID_TICK_COLOR_BUTTON = 20076,
        ID_LABEL_DISTANCE = 20077,
        ID_KEEP_LABELS_INSIDE = 20079,
        ID_DIRECTION = 20068,
        ID_ORDER = 20069,
    };
    static const TextAreaPageIds kTextAreaIds;
    // The preview's one box, in pixels.
    static constexpr int kPreviewWidth = 300, kPreviewHeight = 225;

    // For creation by class name: no window.
    GraphSettingsDialog() = default;
    GraphSettingsDialog(wxWindow* parent, wxWindowID id = ID_DIALOG,
                        const wxString& caption = wxEmptyString,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxSize(400, 300),
                        long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                     wxMAXIMIZE_BOX | wxCLIP_CHILDREN);
    ~GraphSettingsDialog() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position,
                const wxSize& size, long style);

    // The whole item (base part and record, highlights included) becomes the working copy; the
    // pages and the preview show it.
    void SetGraphInfo(const VirtualGraph& graph);
    // A copy of the working copy.
    VirtualGraph GetGraphInfo() const { return working_; }

    DashBoard* GetPreview() const { return preview_; }
    wxNotebook* GetSettingsNotebook() const { return notebook_; }

    // Rewrite the controls from the working copy; each ends by updating the preview.
    void RefreshAllPages();
    void RefreshGeneralPage();
    void RefreshMetricsPage();
    void RefreshGridLinesPage();
    void RefreshTextAreasPage();
    void RefreshAxisInfoPage();
    // The preview's box takes a copy of the working copy, marked for a new static layer.
    void UpdatePreview();

private:
    void CreateControls();
    void CreateGeneralPage();
    void CreateMetricsPage();
    void CreateGridLinesPage();
    void CreateAxisInfoPage();
    void SetUpPreview();

    // The pickers, file dialogs and questions: those of the nearest view above the parent that
    // hosts dashboard boxes.
    DashboardBoxPrompts& Prompts() const;
    // Whether a control's event is the user's: not while the dialog is built or a page is
    // rewritten.
    bool Editing() const { return built_ && refreshing_ == 0; }
    // The four lists' selections.
    int SelectedSlot() const;
    int SelectedGridLines() const;
    int SelectedTextArea() const;
    int SelectedAxis() const;
    // The colour field a colour button edits.
    DashColor* ColourOfButton(int id);
    // The refresh of the page the control is on.
    void RefreshPageOf(int id);

    void OnPageChanged(wxBookCtrlEvent& event);
    void OnSelectParameter(wxCommandEvent& event);
    void OnUnitSystem(wxCommandEvent& event);
    // A list's new selection: its page shows the selected record.
    void OnListSelected(wxCommandEvent& event);
    void OnTextAreaSelected(wxCommandEvent& event);
    void OnColourButton(wxCommandEvent& event);
    // The check boxes and choices of the general, metrics, grid-line and axis pages.
    void OnCheck(wxCommandEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnRangeText(wxCommandEvent& event);
    void OnTextAreaControl(wxCommandEvent& event);
    void OnHighlightAll(wxCommandEvent& event);
    void OnFont(wxCommandEvent& event);
    // Every spin control, by its arrows or its text.
    void OnSpin(wxSpinEvent& event);
    void OnSpinText(wxCommandEvent& event);
    void LoadGraphTemplate(wxCommandEvent& event);
    void SaveGraphTemplate(wxCommandEvent& event);
    void ResetGraph(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    void StoreSpin(int id, int value);
    int SpinValue(int id) const;

    VirtualGraph working_;
    bool built_ = false;
    int refreshing_ = 0;

    wxNotebook* notebook_ = nullptr;
    // General.
    wxListBox* parameterList_ = nullptr;
    wxCheckBox* parameterActiveCheck_ = nullptr;
    wxTextCtrl* pidText_ = nullptr;
    wxRadioButton *englishRadio_ = nullptr, *metricRadio_ = nullptr;
    wxTextCtrl* lineColorSwatch_ = nullptr;
    wxSpinCtrl* lineWidthSpin_ = nullptr;
    wxChoice* lineStyleChoice_ = nullptr;
    wxCheckBox* showMarkerCheck_ = nullptr;
    wxChoice* markerTypeChoice_ = nullptr;
    wxTextCtrl* markerColorSwatch_ = nullptr;
    wxSpinCtrl* markerSizeSpin_ = nullptr;
    // Metrics.
    wxTextCtrl *backgroundSwatch_ = nullptr, *graphAreaSwatch_ = nullptr, *outlineSwatch_ = nullptr;
    wxSpinCtrl* outlineWidthSpin_ = nullptr;
    wxSpinCtrl *graphAreaLeftSpin_ = nullptr, *graphAreaTopSpin_ = nullptr,
               *graphAreaWidthSpin_ = nullptr, *graphAreaHeightSpin_ = nullptr;
    wxSpinCtrl* zoomFactorSpin_ = nullptr;
    wxCheckBox* showHighlighterCheck_ = nullptr;
    wxSpinCtrl* highlighterWidthSpin_ = nullptr;
    // Grid lines.
    wxListBox* gridLineList_ = nullptr;
    wxSpinCtrl* gridCountSpin_ = nullptr;
    wxTextCtrl* gridColorSwatch_ = nullptr;
    wxSpinCtrl* gridWidthSpin_ = nullptr;
    wxChoice* gridStyleChoice_ = nullptr;
    // Text areas.
    TextAreaPageControls textAreas_;
    // Axis info.
    wxListBox* axisList_ = nullptr;
    wxCheckBox* axisActiveCheck_ = nullptr;
    wxTextCtrl *rangeMinimumText_ = nullptr, *rangeMaximumText_ = nullptr;
    wxCheckBox* autoAdjustRangeCheck_ = nullptr;
    wxTextCtrl* autoAdjustIncrementText_ = nullptr;
    wxSpinCtrl *axisPositionSpin_ = nullptr, *axisSizeSpin_ = nullptr;
    wxCheckBox* drawAxisBaselineCheck_ = nullptr;
    wxSpinCtrl *tickCountSpin_ = nullptr, *tickLengthSpin_ = nullptr, *tickWidthSpin_ = nullptr;
    wxTextCtrl* tickColorSwatch_ = nullptr;
    wxSpinCtrl* labelDistanceSpin_ = nullptr;
    wxCheckBox* keepLabelsInsideCheck_ = nullptr;
    wxChoice *directionChoice_ = nullptr, *orderChoice_ = nullptr;
    DashBoard* preview_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(GraphSettingsDialog);
    wxDECLARE_EVENT_TABLE();
};

// The graph kind's settings command: the dialog over parent with the setup, on the working
// copy, which takes the result on OK; true when the dialog ended with OK.
bool RunGraphSettingsDialog(wxWindow* parent, const DashboardSettingsDialogSetup& setup,
                            DashboardItemInfo& workingCopy);

#endif
