// The "Oxygen Sensors" tab: where the vehicle's oxygen sensors sit, the status of its two fuel
// systems and the monitoring test results of one chosen sensor, above the example graph that
// explains the tests; with a printable page. Every tab receives the worker's
// O2SensorResultsEvent; connecting, disconnecting, vehicle or configuration changes and
// logging leave the shown results as they are. GUI thread only.
#ifndef ORV_DIAGNOSTICS_OXYGEN_SENSORS_FRAME_H
#define ORV_DIAGNOSTICS_OXYGEN_SENSORS_FRAME_H

#include "app/child_frame.h"
#include "engine/obdii_o2_service.h"

class OxygenSensorGraphPanel;
class wxChoice;
class wxListCtrl;
class wxStaticText;

class OxygenSensorsFrame : public KestrixChildFrame {
public:
    enum : int {
        kTestListId = 10000,
        kReadButtonId = 10001,
        kGraphId = 10058,
        kSensorChoiceId = 10171,
    };

    OxygenSensorsFrame() = default;
    OxygenSensorsFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    // The tab base's Create, the controls, centring, then the test list's columns and rows.
    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);
    void CreateControls();

    // Takes the event's locations and results, rebuilds the choice and shows the first sensor.
    void OnO2SensorResults(O2SensorResultsEvent& event) override;
    // The location grid and the fuel-system texts from the stored locations.
    void UpdateLocations();
    // The value, minimum and maximum columns for the chosen sensor.
    void UpdateTestTable();

    bool HasReport() override { return true; }
    wxHtmlPrintout* BuildPrintHtml() override;
    // The printable page of what the tab shows, one table per entry of the choice; the
    // choice's selection is the same afterwards.
    wxString BuildReportHtml();

    wxChoice* GetSensorChoice() const { return choice_; }
    wxListCtrl* GetTestList() const { return list_; }
    wxStaticText* GetLocationLabel(int index) const { return labels_[index]; }
    wxStaticText* GetPresenceText(int index) const { return presence_[index]; }
    wxStaticText* GetFuelText(int system) const { return fuel_[system]; }
    OxygenSensorGraphPanel* GetGraph() const { return graph_; }

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

private:
    void OnReadTests(wxCommandEvent& event);
    void OnUpdateReadTests(wxUpdateUIEvent& event);
    void OnSensorSelected(wxCommandEvent& event);
    void OnUpdateSensorChoice(wxUpdateUIEvent& event);
    void SetUpTestList();

    bool haveResults_ = false;
    // Whether the last location read succeeded: after a failure nothing is known of the
    // sensors, which is not the same as no sensors.
    bool locationsKnown_ = false;
    ObdiiO2SensorLocations locations_ = {};
    ObdiiO2SensorTestResults results_[8] = {};

    wxStaticText* labels_[8] = {};
    wxStaticText* presence_[8] = {};
    wxStaticText* fuel_[2] = {};
    wxChoice* choice_ = nullptr;
    wxListCtrl* list_ = nullptr;
    OxygenSensorGraphPanel* graph_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(OxygenSensorsFrame);
    wxDECLARE_EVENT_TABLE();
};

#endif
