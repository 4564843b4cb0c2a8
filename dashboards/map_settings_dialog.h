// The settings dialog of a map item: its three parameters with their unit systems on the
// "General" page, the alignments, cursor, value scale, format, colours and shown statistic on
// "Metrics", the column and row bins on "Columns" and "Rows", a live preview of the map with
// its demonstration ramp, and the .vmt map templates. Every edit writes its field of the
// dialog's own copy at once; the caller takes the copy back on OK. The pickers, the file
// dialogs and the questions go through the box prompts. GUI thread only.
#ifndef ORV_DASHBOARDS_MAP_SETTINGS_DIALOG_H
#define ORV_DASHBOARDS_MAP_SETTINGS_DIALOG_H

#include <array>
#include <functional>

#include <wx/dialog.h>

#include "dashboards/dash_map_info.h"

class DashBoard;
class DashboardBoxPrompts;
class wxChoice;
class wxFlexGridSizer;
class wxListBox;
class wxNotebook;
class wxRadioButton;
class wxSpinCtrl;
class wxTextCtrl;

class MapSettingsDialog : public wxDialog {
public:
    enum {
        kDialogId = 20100,
        ID_NOTEBOOK = 20101,
        ID_GENERAL_PAGE = 20102,
        ID_METRICS_PAGE = 20103,
        ID_COLUMNS_PAGE = 20104,
        ID_ROWS_PAGE = 20105,
        ID_PARAMETER_LIST = 20110,
        ID_PID_TEXT = 20111,
        ID_SELECT_PID = 20112,
        ID_ENGLISH = 20113,
        ID_METRIC = 20114,
        ID_HORIZONTAL_ALIGNMENT = 20120,
        ID_VERTICAL_ALIGNMENT = 20121,
        ID_CURSOR_SIZE = 20122,
        ID_MINIMUM_VALUE = 20123,
        ID_MEDIAN_VALUE = 20124,
        ID_MAXIMUM_VALUE = 20125,
        ID_CELL_FORMAT = 20126,
        ID_SHOW_VALUE_TYPE = 20127,
        // Six colours: the swatch at ID_COLOUR_SWATCH + i, its button at ID_PICK_COLOUR + i,
        // in the order background, grid text, empty cell, minimum, median, maximum.
        ID_COLOUR_SWATCH = 20130,
        ID_PICK_COLOUR = 20140,
        // The columns' controls; the rows' are the same at ID_ROWS_OFFSET further.
        ID_COLUMN_COUNT = 20150,
        ID_COLUMN_SIZE = 20151,
        ID_COLUMN_FORMAT = 20152,
        ID_COLUMN_MINIMUM = 20153,
        ID_COLUMN_MAXIMUM = 20154,
        ID_COLUMN_MULTIPLIER = 20155,
        ID_ROWS_OFFSET = 10,
        ID_ROW_COUNT = ID_COLUMN_COUNT + ID_ROWS_OFFSET,
        ID_ROW_SIZE = ID_COLUMN_SIZE + ID_ROWS_OFFSET,
        ID_ROW_FORMAT = ID_COLUMN_FORMAT + ID_ROWS_OFFSET,
        ID_ROW_MINIMUM = ID_COLUMN_MINIMUM + ID_ROWS_OFFSET,
        ID_ROW_MAXIMUM = ID_COLUMN_MAXIMUM + ID_ROWS_OFFSET,
        ID_ROW_MULTIPLIER = ID_COLUMN_MULTIPLIER + ID_ROWS_OFFSET,
        ID_PREVIEW = 20170,
        ID_LOAD = 20171,
        ID_SAVE_AS = 20172,
        ID_RESET = 20173,
    };
    static constexpr int kColourCount = 6;

    // Builds the dialog on the default map and its preview, "Column PID" selected.
    MapSettingsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& position, const wxSize& size, long style);

    // The questions, file dialogs and pickers; the toolkit's by default.
    void SetPrompts(DashboardBoxPrompts* prompts) { prompts_ = prompts; }
    // The working map becomes a copy of info; every control and the preview follow.
    void SetMapInfo(DashMapInfo info);
    DashMapInfo GetMapInfo() const { return map_; }
    DashBoard* GetPreview() const { return preview_; }

    // The template files; false, with the map unchanged, when a file is refused or not written
    // (both reported).
    bool LoadTemplateFile(const wxString& path);
    bool SaveTemplateFile(const wxString& path);

private:
    // The controls of one page's column or row bins.
    struct AxisControls {
        wxSpinCtrl* count = nullptr;
        wxSpinCtrl* size = nullptr;
        wxTextCtrl* format = nullptr;
        wxTextCtrl* minimum = nullptr;
        wxTextCtrl* maximum = nullptr;
        wxChoice* multiplier = nullptr;
    };
    // The fields of the working map they edit.
    struct AxisFields {
        int32_t* count;
        int32_t* size;
        wxString* format;
        double* minimum;
        double* maximum;
        int32_t* multiplier;
    };

    void CreateControls();
    wxWindow* CreateGeneralPage(wxNotebook* notebook);
    wxWindow* CreateMetricsPage(wxNotebook* notebook);
    wxWindow* CreateAxisPage(wxNotebook* notebook, int pageId, int firstId, const wxString& count,
                             const wxString& size, AxisControls& controls);
    DashboardBoxPrompts& Prompts() const;

    // Each of these binds its control to the field; an edit stores and calls refresh.
    wxSpinCtrl* AddSpin(wxWindow* parent, wxFlexGridSizer* fields, int id, const wxString& label,
                        std::function<int32_t&()> field, std::function<void()> refresh);
    wxTextCtrl* AddNumber(wxWindow* parent, wxFlexGridSizer* fields, int id, const wxString& label,
                          std::function<double&()> field, std::function<void()> refresh);
    wxTextCtrl* AddFormat(wxWindow* parent, wxFlexGridSizer* fields, int id, const wxString& label,
                          std::function<wxString&()> field, std::function<void()> refresh);
    wxChoice* AddChoice(wxWindow* parent, wxFlexGridSizer* fields, int id, const wxString& label,
                        const wxArrayString& entries);

    AxisFields ColumnFields();
    AxisFields RowFields();
    DashColor& Colour(int index);
    // The parameter the list selects; null without a selection.
    DashboardParameter* SelectedParameter();

    void RefreshAll();
    void RefreshParameterPage();
    void RefreshMetricsPage();
    void RefreshColumnsPage();
    void RefreshRowsPage();
    void RefreshAxis(const AxisControls& controls, const AxisFields& fields);
    void UpdatePreview();

    void OnSelectPid(wxCommandEvent& event);
    void OnUnitSystem(wxCommandEvent& event);
    void OnPickColour(wxCommandEvent& event);
    void OnLoad(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);

    DashMapInfo map_;
    DashboardBoxPrompts* prompts_ = nullptr;
    DashBoard* preview_ = nullptr;
    wxListBox* parameterList_ = nullptr;
    wxTextCtrl* pidText_ = nullptr;
    wxRadioButton* english_ = nullptr;
    wxRadioButton* metric_ = nullptr;
    wxChoice* horizontalAlignment_ = nullptr;
    wxChoice* verticalAlignment_ = nullptr;
    wxSpinCtrl* cursorSize_ = nullptr;
    wxTextCtrl* minimumValue_ = nullptr;
    wxTextCtrl* medianValue_ = nullptr;
    wxTextCtrl* maximumValue_ = nullptr;
    wxTextCtrl* cellFormat_ = nullptr;
    wxChoice* showValueType_ = nullptr;
    std::array<wxTextCtrl*, kColourCount> swatches_{};
    AxisControls columns_, rows_;
    // The controls are being filled from the map: their events change nothing.
    bool refreshing_ = false;

    wxDECLARE_CLASS(MapSettingsDialog);
};

#endif
