// The calculator window: a floating frame of its own with the display, the "Inv" and "Hyp"
// boxes and the keys, over the calculator engine. Each use of the main frame's command opens
// another one; closing it destroys it. GUI thread only.
#ifndef ORV_TOOLS_CALCULATOR_PCALC_H
#define ORV_TOOLS_CALCULATOR_PCALC_H

#include <wx/frame.h>

#include "tools/core/calculator_engine.h"

class wxCheckBox;
class wxTextCtrl;

class PCalc : public wxFrame {
public:
    static constexpr int kWindowId = 28000;
    static constexpr int kDisplayId = 28002;
    static constexpr int kInvId = 28003;
    static constexpr int kHypId = 28004;
    static constexpr int kFirstKeyId = 28005;  // "Backspace"; the keys run on in CalcKey order
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX |
                                   wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT;

    PCalc(wxWindow* parent, wxWindowID id = kWindowId, const wxString& title = wxEmptyString,
          const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
          long style = kStyle);

    // As a click on the key does.
    void PressKey(CalcKey key);
    const CalculatorEngine& GetEngine() const { return engine_; }
    wxTextCtrl* GetDisplay() const { return display_; }
    wxCheckBox* GetInvBox() const { return inv_; }
    wxCheckBox* GetHypBox() const { return hyp_; }

private:
    void CreateControls();
    void ShowEngine();
    void OnKey(wxCommandEvent& event);
    void OnBox(wxCommandEvent& event);

    CalculatorEngine engine_;
    wxTextCtrl* display_ = nullptr;
    wxCheckBox* inv_ = nullptr;
    wxCheckBox* hyp_ = nullptr;

    wxDECLARE_CLASS(PCalc);
    wxDECLARE_NO_COPY_CLASS(PCalc);
};

#endif
