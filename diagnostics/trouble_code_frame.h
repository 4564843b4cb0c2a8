// The "Trouble Codes" tab: the stored and the pending codes of the last read with their
// descriptions and reporting modules, the check-engine lamp, Read, Clear (after a warning)
// and Extra Info, and the offline lookup of one code's descriptions with its manufacturer
// list (in the lower area, which stays hidden; it still takes every update). Reads and
// lookups go to the worker as commands; the main frame hands the answers to the Set*
// operations. GUI thread only.
#ifndef ORV_DIAGNOSTICS_TROUBLE_CODE_FRAME_H
#define ORV_DIAGNOSTICS_TROUBLE_CODE_FRAME_H

#include <cstdint>
#include <functional>
#include <memory>

#include "app/child_frame.h"
#include "app/diagnostic_tab_view.h"
#include "base/arrays.h"

class CheckEngineLightPanel;
class TroubleCodeDescriptionEvent;
class TroubleCodeInfoEvent;
class TroubleCodesEvent;
class wxBoxSizer;
class wxButton;
class wxComboBox;
class wxHtmlWindow;
class wxListCtrl;
class wxListEvent;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

class TroubleCodeFrame : public KestrixChildFrame, public DiagnosticTabView {
public:
    enum {
        kIdPanel = 17501,
        kIdPendingList = 17502,
        kIdManufacturer = 17505,
        kIdDtcText = 17506,
        kIdLookup = 17507,
        kIdDescription = 17509,
        kIdLamp = 17510,
        kIdRead = 17512,
        kIdClear = 17513,
        kIdExtraInfo = 17514,
        kIdStoredList = 17515,
    };

    TroubleCodeFrame();
    TroubleCodeFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                     const wxPoint& position = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    ~TroubleCodeFrame() override;

    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);
    void CreateControls();

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

    // The worker's answers, from the main frame's handlers.
    void SetTroubleCodes(const TroubleCodesEvent& event);
    void SetTroubleCodeInfo(const TroubleCodeInfoEvent& event);
    void SetTroubleCodeDescription(const TroubleCodeDescriptionEvent& event);
    void SetDtcManufacturers(const StringArray& manufacturers);
    void UpdateMilStatus();

    // DiagnosticTabView: the main frame's handlers reach the operations above through it.
    void ShowTroubleCodes(const TroubleCodesEvent& event) override { SetTroubleCodes(event); }
    void ShowTroubleCodeInfo(const TroubleCodeInfoEvent& event) override {
        SetTroubleCodeInfo(event);
    }
    void ShowDescription(const TroubleCodeDescriptionEvent& event) override {
        SetTroubleCodeDescription(event);
    }
    void SetManufacturers(const StringArray& manufacturers) override {
        SetDtcManufacturers(manufacturers);
    }

    bool HasReport() override { return true; }
    wxHtmlPrintout* BuildPrintHtml() override;
    // The printable page of the lists as they are shown.
    wxString BuildReportHtml() const;

    // The question before a clear; true for Yes. Tests replace it; empty restores the box.
    void SetClearConfirmation(std::function<bool(const wxString& message)> ask);

    void OnReadTroubleCodes(wxCommandEvent& event);
    void OnClearTroubleCodes(wxCommandEvent& event);
    void OnExtraInfo(wxCommandEvent& event);
    void OnLookupDescription(wxCommandEvent& event);
    void OnStoredCodeSelected(wxListEvent& event);

    const TroubleCodeInfoEvent& GetLastInfo() const { return *lastInfo_; }
    uint32_t GetStoredCodeCount() const { return storedCount_; }
    CheckEngineLightPanel* GetLampPanel() const { return lamp_; }
    wxListCtrl* GetStoredList() const { return storedList_; }
    wxListCtrl* GetPendingList() const { return pendingList_; }
    wxStaticText* GetMilLabel() const { return milLabel_; }
    bool IsMilPictureLit() const { return milLit_; }
    wxComboBox* GetManufacturerCombo() const { return manufacturers_; }
    wxTextCtrl* GetDtcText() const { return dtcText_; }
    const wxString& GetDescriptionPage() const { return descriptionPage_; }
    bool IsLowerAreaShown() const;

private:
    void OnUpdateReadTroubleCodes(wxUpdateUIEvent& event);
    void OnUpdateClearTroubleCodes(wxUpdateUIEvent& event);
    bool CheckConnection(bool connectAfter);
    StringArray ManufacturerList() const;

    std::unique_ptr<TroubleCodeInfoEvent> lastInfo_;
    uint32_t storedCount_ = 0;
    bool storedReadFailed_ = false;
    bool milLit_ = false;
    std::function<bool(const wxString& message)> confirmClear_;
    wxString descriptionPage_;

    CheckEngineLightPanel* lamp_ = nullptr;
    wxButton* readButton_ = nullptr;
    wxButton* clearButton_ = nullptr;
    wxListCtrl* storedList_ = nullptr;
    wxListCtrl* pendingList_ = nullptr;
    wxBoxSizer* mainSizer_ = nullptr;
    wxBoxSizer* lowerSizer_ = nullptr;
    wxStaticBitmap* milPicture_ = nullptr;
    wxStaticText* milLabel_ = nullptr;
    wxComboBox* manufacturers_ = nullptr;
    wxTextCtrl* dtcText_ = nullptr;
    wxHtmlWindow* description_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(TroubleCodeFrame);
    wxDECLARE_EVENT_TABLE();
};

#endif
