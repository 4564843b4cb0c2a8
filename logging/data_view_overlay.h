// What the Data View tab shows while it has nothing to show: the overlay panel that takes the
// grid's place and explains how to get data into the view, and the question the main frame
// asks when the empty tab is brought to the front while a vehicle is connected and nothing is
// logged. GUI thread only.
#ifndef ORV_LOGGING_DATA_VIEW_OVERLAY_H
#define ORV_LOGGING_DATA_VIEW_OVERLAY_H

#include <wx/dialog.h>
#include <wx/panel.h>

class wxCheckBox;

class DataViewOverlay : public wxPanel {
public:
    enum : int { kOverlayId = 17001 };

    DataViewOverlay() = default;
    bool Create(wxWindow* parent, wxWindowID id = kOverlayId,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxTAB_TRAVERSAL | wxNO_BORDER);

private:
    void CreateControls();

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DataViewOverlay);
};

class DataViewPromptDialog : public wxDialog {
public:
    // The dialog's id and its results, which are the ids of its buttons; "&Close" is
    // wxID_CANCEL.
    enum : int {
        kDialogId = 10387,
        kSelectPids = 10388,
        kMonitorData = 10389,
        kRecordData = 10390,
        kNeverAskId = 10001,
    };

    DataViewPromptDialog() = default;
    bool Create(wxWindow* parent, wxWindowID id = kDialogId, const wxString& caption = wxString(),
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

    // wxID_CANCEL at once, showing nothing, once the question was switched off; else the id
    // of the button that ended the dialog.
    int ShowModal() override;

private:
    void CreateControls();
    // Switches the question off when the box is ticked, then ends with the button's id.
    void OnAnswer(wxCommandEvent& event);

    wxCheckBox* neverAsk_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(DataViewPromptDialog);
};

#endif
