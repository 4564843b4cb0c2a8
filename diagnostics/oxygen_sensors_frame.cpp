/*
 * Shows sensor locations, two fuel system states and the test values of one chosen sensor. A click
 * only posts a command; OnO2SensorResults later stores the answer in members, rebuilds the choice
 * and refreshes the labels and the table from those members. The selected entry of choice_ decides
 * which element of results_ the table shows. BuildReportHtml steps the choice through its entries
 * and reads the list's text each time, so page and screen share the same formatting.
 */
#include "diagnostics/oxygen_sensors_frame.h"

#include <cstdint>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "app/tab_host.h"
#include "diagnostics/core/oxygen_sensor_texts.h"
#include "diagnostics/oxygen_sensor_graph_panel.h"
#include "app/report_printout.h"
#include "settings/core/edition_profile.h"

namespace {

wxColour OxygenToColour(const RgbaColor& c) { return wxColour(c.red, c.green, c.blue, c.alpha); }

// The sensor index of each place of the location grid: per row, left then right.
int IndexAt(int row, int right) { return row + 4 * right; }

// The list columns for value, minimum and maximum, the ones UpdateTestTable rewrites. Test ID,
// description and units are set once in SetUpTestList.
const int kValueColumns[3] = {2, 3, 4};

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(OxygenSensorsFrame, KestrixChildFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(OxygenSensorsFrame, KestrixChildFrame)
    EVT_BUTTON(OxygenSensorsFrame::kReadButtonId, OxygenSensorsFrame::OnReadTests)
    EVT_UPDATE_UI(OxygenSensorsFrame::kReadButtonId, OxygenSensorsFrame::OnUpdateReadTests)
    EVT_CHOICE(OxygenSensorsFrame::kSensorChoiceId, OxygenSensorsFrame::OnSensorSelected)
    EVT_UPDATE_UI(OxygenSensorsFrame::kSensorChoiceId, OxygenSensorsFrame::OnUpdateSensorChoice)
wxEND_EVENT_TABLE();
// clang-format on

OxygenSensorsFrame::OxygenSensorsFrame(wxAuiMDIParentFrame* parent, wxWindowID id,
                                       const wxString& title, const wxPoint& position,
                                       const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

bool OxygenSensorsFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                const wxPoint& position, const wxSize& size, long style) {
    KestrixChildFrame::Create(parent, id, title, position, size, style);
    CreateControls();
    // The page was sized before it had controls: lay them out now.
    Layout();
    Centre(wxBOTH);
    // Needs the list made by CreateControls, and must come before the first UpdateTestTable, which
    // only changes existing rows.
    SetUpTestList();
    return true;
}

void OxygenSensorsFrame::CreateControls() {
    auto* panel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    auto* topHalf = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(topHalf, 1, wxEXPAND | wxALL, 5);

    // Left column: the button, the locations, the two fuel systems.
    auto* left = new wxBoxSizer(wxVERTICAL);
    topHalf->Add(left, 0, wxEXPAND | wxALL, 5);
    left->Add(new wxButton(panel, kReadButtonId, _("Read O2 Sensor Test Results")), 0,
              wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* locations = new wxStaticBoxSizer(wxVERTICAL, panel, _("Oxygen Sensor Locations"));
    left->Add(locations, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxWindow* box = locations->GetStaticBox();
    // Seven columns: label, dash and presence for the left sensor, a spacer, then the same three
    // for the right. The sizer fills row by row, so the loops below must add the cells in exactly
    // this order.
    auto* places = new wxFlexGridSizer(4, 7, 0, 0);
    locations->Add(places, 0, wxALL, 5);
    for (int row = 0; row < 4; ++row) {
        for (int right = 0; right < 2; ++right) {
            // A column is as wide as its widest cell, so 20 pixels in the first row are enough to
            // separate the two halves.
            if (right == 1) places->Add(row == 0 ? 20 : 5, 5);
            // The controls are stored by sensor index, not by screen order: row 1 holds index 1 on
            // the left and 1 + 4 = 5 on the right.
            const int index = IndexAt(row, right);
            // Layout 0 supplies the names until a result arrives; UpdateLocations then renames
            // them by the reported layout.
            labels_[index] = new wxStaticText(box, wxID_STATIC, O2LocationName(0, index));
            places->Add(labels_[index], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
            places->Add(new wxStaticText(box, wxID_STATIC, "-"), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                        5);
            presence_[index] = new wxStaticText(box, wxID_STATIC, _("Unknown"));
            places->Add(presence_[index], 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        }
    }
    auto* fuelRow = new wxBoxSizer(wxHORIZONTAL);
    left->Add(fuelRow, 0, wxEXPAND | wxALL, 5);
    const wxString fuelTitles[2] = {_("Fuel System 1 Status"), _("Fuel System 2 Status")};
    for (int system = 0; system < 2; ++system) {
        auto* group = new wxStaticBoxSizer(wxVERTICAL, panel, fuelTitles[system]);
        fuelRow->Add(group, 1, wxEXPAND | wxALL, 5);
        fuel_[system] = new wxStaticText(group->GetStaticBox(), wxID_STATIC, _("Unknown"));
        group->Add(fuel_[system], 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    }

    // Right column: the sensor choice and the test list.
    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    topHalf->Add(rightColumn, 1, wxEXPAND | wxALL, 5);
    auto* chooser = new wxBoxSizer(wxHORIZONTAL);
    rightColumn->Add(chooser, 0, wxEXPAND | wxALL, 5);
    chooser->Add(new wxStaticText(panel, wxID_STATIC, _("Oxygen Sensor:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    choice_ = new wxChoice(panel, kSensorChoiceId);
    // These first entries carry no client data. That is harmless only because UpdateTestTable
    // checks haveResults_ before reading it.
    for (uint32_t k = 0; k < kO2SensorCount; ++k) choice_->Append(O2LocationName(0, k));
    choice_->SetSelection(0);
    chooser->Add(choice_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The spacer has the same proportion as the choice, so the two share the free width equally.
    chooser->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    list_ = new wxListCtrl(panel, kTestListId, wxDefaultPosition, wxSize(100, 200),
                           wxLC_REPORT | wxSUNKEN_BORDER);
    rightColumn->Add(list_, 1, wxEXPAND | wxALL, 5);

    graph_ = new OxygenSensorGraphPanel(panel, kGraphId, wxDefaultPosition, wxDefaultSize,
                                        wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    sizer->Add(graph_, 1, wxEXPAND | wxALL, 5);
}

void OxygenSensorsFrame::SetUpTestList() {
    const wxString titles[6] = {_("Test ID"), _("Description"), _("Value"),
                                _("Minimum"), _("Maximum"),     _("Units")};
    const int widths[6] = {50, 350, 75, 75, 75, 50};
    for (int column = 0; column < 6; ++column) {
        list_->InsertColumn(column, titles[column], wxLIST_FORMAT_LEFT);
    }
    for (int column = 0; column < 6; ++column) list_->SetColumnWidth(column, widths[column]);
    // Inserts one row per test in index order. UpdateTestTable relies on row number and test index
    // being the same, so the list must not be sorted.
    for (uint32_t row = 0; row < kO2TestCount; ++row) {
        const O2TestRowTexts texts = O2TestRow(row);
        const long item = list_->InsertItem(static_cast<long>(row), texts.TestId);
        list_->SetItem(item, 1, texts.Description);
        for (int column : kValueColumns) list_->SetItem(item, column, _("-"));
        list_->SetItem(item, 5, texts.Units);
    }
}

void OxygenSensorsFrame::OnReadTests(wxCommandEvent&) {
    KestrixTabHost* host = TabHostOf(this);
    // Without a host, or when its check refuses, nothing is posted and the last results stay.
    if (host == nullptr || !host->CheckConnectionRequired(false)) return;
    PostObdiiCommand(ReadO2SensorTestsCommandEvent());
}

void OxygenSensorsFrame::OnUpdateReadTests(wxUpdateUIEvent& event) { event.Enable(true); }

void OxygenSensorsFrame::OnSensorSelected(wxCommandEvent&) { UpdateTestTable(); }

void OxygenSensorsFrame::OnUpdateSensorChoice(wxUpdateUIEvent& event) {
    // Disabled until the first result, and again if a result leaves no sensor to choose.
    event.Enable(haveResults_ && choice_->GetCount() > 0);
}

void OxygenSensorsFrame::OnO2SensorResults(O2SensorResultsEvent& event) {
    // Set whatever the outcome of the read; whether the locations were read is kept apart in
    // locationsKnown_.
    haveResults_ = true;
    locationsKnown_ = event.GetLocationsResult() == kObdiiSuccess;
    locations_ = event.GetLocations();
    // Kept in members because later selections and the report need them after the event is gone.
    for (uint32_t k = 0; k < kO2SensorCount; ++k) results_[k] = event.GetTestResults(k);
    choice_->Clear();
    for (const O2ChoiceEntry& entry : BuildO2SensorChoice(locations_, results_)) {
        // The position in the choice need not be the sensor index, so the index travels as client
        // data. If the entries were sensors 0 and 5, position 1 would lead to results_[5]. The
        // pointer is only a number in disguise and must not be dereferenced.
        choice_->Append(entry.Name, reinterpret_cast<void*>(static_cast<uintptr_t>(entry.Index)));
    }
    // Selecting from code raises no choice event, hence the direct call of UpdateTestTable below.
    if (choice_->GetCount() > 0) choice_->SetSelection(0);
    UpdateLocations();
    UpdateTestTable();
}

void OxygenSensorsFrame::UpdateLocations() {
    for (uint32_t k = 0; k < kO2SensorCount; ++k) {
        labels_[k]->SetLabel(O2LocationName(locations_.LayoutFlag, k));
        const O2PresenceLook look = LookOfO2Presence(locationsKnown_, locations_.SensorPresent[k]);
        presence_[k]->SetLabel(look.Text);
        presence_[k]->SetForegroundColour(OxygenToColour(look.Colour));
    }
    fuel_[0]->SetLabel(FuelSystemStatusText(locations_.FuelSystem1Status));
    fuel_[1]->SetLabel(FuelSystemStatusText(locations_.FuelSystem2Status));
    Layout();
    // The new labels may differ in length, so the panel is laid out again. It has no fixed id and
    // is found by name; the graph panel bears the same name but lies inside it, so the search
    // meets the outer one first.
    if (wxWindow* panel = FindWindow("panel")) panel->Layout();
}

void OxygenSensorsFrame::UpdateTestTable() {
    // Stays null before the first result, with nothing selected or with an index out of range.
    // O2TestValues is called all the same, so old numbers do not stay in the table.
    const ObdiiO2SensorTestResults* chosen = nullptr;
    const int selection = choice_->GetSelection();
    // The order matters: client data may be read only once results exist and an entry is selected.
    if (haveResults_ && selection != wxNOT_FOUND) {
        const auto index = reinterpret_cast<uintptr_t>(choice_->GetClientData(selection));
        if (index < kO2SensorCount) chosen = &results_[index];
    }
    for (uint32_t row = 0; row < kO2TestCount; ++row) {
        const O2TestValueTexts texts = O2TestValues(chosen, row);
        const long item = static_cast<long>(row);
        list_->SetItem(item, kValueColumns[0], texts.Value);
        list_->SetItem(item, kValueColumns[1], texts.Minimum);
        list_->SetItem(item, kValueColumns[2], texts.Maximum);
    }
}

wxString OxygenSensorsFrame::BuildReportHtml() {
    O2SensorsPage page;
    for (int row = 0; row < 4; ++row) {
        for (int right = 0; right < 2; ++right) {
            const int index = IndexAt(row, right);
            // Each page row has four cells, label and presence for left then right: the right
            // sensor fills cells 2 * 1 = 2 and 2 * 1 + 1 = 3.
            page.Locations[row][2 * right] = labels_[index]->GetLabel();
            page.Locations[row][2 * right + 1] = presence_[index]->GetLabel();
        }
    }
    page.Fuel[0] = fuel_[0]->GetLabel();
    page.Fuel[1] = fuel_[1]->GetLabel();
    // Remembered because the loop moves the visible selection; this is also why the method is not
    // const.
    const int selection = choice_->GetSelection();
    for (unsigned int n = 0; n < choice_->GetCount(); ++n) {
        choice_->SetSelection(static_cast<int>(n));
        // Must follow each selection, since the cells below are read from the list. Before the
        // first result, every sensor gets the same table without readings.
        UpdateTestTable();
        O2SensorTable table{choice_->GetString(n), {}};
        for (int row = 0; row < list_->GetItemCount(); ++row) {
            std::vector<wxString> cells;
            for (int column = 0; column < list_->GetColumnCount(); ++column) {
                cells.push_back(list_->GetItemText(row, column));
            }
            table.Rows.push_back(cells);
        }
        page.Sensors.push_back(table);
    }
    // Puts the user's sensor and its values back; otherwise the screen would stay on the last
    // entry.
    if (selection != wxNOT_FOUND) {
        choice_->SetSelection(selection);
        UpdateTestTable();
    }
    return BuildOxygenSensorsReportHtml(page);
}

wxHtmlPrintout* OxygenSensorsFrame::BuildPrintHtml() {
    // Building the page briefly changes the choice and the list, so this must run on the GUI
    // thread after Create.
    return CreateReportPrintout(
        TabHostOf(this), wxString::Format(_("%s - Oxygen Sensors"), GetEditionProductNamePlain()),
        BuildReportHtml());
}

KestrixChildFrame* OxygenSensorsFrame::Make(wxAuiMDIParentFrame* frame, int id,
                                            const wxString& title, const wxSize& size) {
    // The window belongs to its parent, which destroys it; the caller must not delete it.
    return new OxygenSensorsFrame(frame, id, title, wxDefaultPosition, size);
}
