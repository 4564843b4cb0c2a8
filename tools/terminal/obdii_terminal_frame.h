// The OBD-II Terminal tab: switches the worker's terminal session on and off, sends SAE J1979,
// custom and bitmask requests through the worker's queue and logs every request sent and every
// message received, sent ones black and received ones blue. Entries wait in a queue and go into
// the log at idle time (at most ten times a second), between one freeze and thaw of the log. GUI thread only; the session
// state is the worker's, read through its session queries.
#ifndef ORV_TOOLS_TERMINAL_OBDII_TERMINAL_FRAME_H
#define ORV_TOOLS_TERMINAL_OBDII_TERMINAL_FRAME_H

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/timer.h>

#include "app/child_frame.h"
#include "tools/console/log_text_view.h"
#include "tools/core/terminal_messages.h"

class wxCheckBox;
class wxChoice;
class wxIdleEvent;
class wxTextCtrl;
class wxUpdateUIEvent;

class ObdiiTerminalFrame : public KestrixChildFrame {
public:
    enum : int {
        kEnableBoxId = 19015,
        kNotebookId = 19016,
        kJ1979PageId = 19017,
        kModeChoiceId = 19018,
        kPidChoiceId = 19019,
        kJ1979SendId = 19020,
        kCustomPageId = 19021,
        kCustomTextId = 19022,
        kCustomSendId = 19023,
        kBitmaskPageId = 19024,
        kByteChoiceId = 19025,
        kFirstBitBoxId = 19026,   // "Bit7"; "Bit0" is 19033
        kFirstByteBoxId = 19034,  // "Byte 1" to "Byte 8"
        kFirstByteFieldId = 19042,
        kBitmaskSendId = 19050,
        kLogId = 19051,
    };

    ObdiiTerminalFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    ~ObdiiTerminalFrame() override;

    void OnObdiiMessage(ObdiiMessageEvent& event) override;
    bool HasReport() override { return true; }
    wxHtmlPrintout* BuildPrintHtml() override;
    // The report's page (the waiting entries go into the log first).
    wxString BuildReportHtml();

    // Appends the waiting entries to the log now, as the idle time does.
    void FlushLog();
    bool HasQueuedEntries() const { return view_->HasQueued(); }

    wxTextCtrl* GetLog() const { return log_; }
    wxCheckBox* GetEnableBox() const { return enableBox_; }
    wxChoice* GetByteChoice() const { return byteChoice_; }
    // Index 0 is "Bit0".
    wxCheckBox* GetBitBox(int bit) const { return bitBoxes_[bit]; }
    // Index 0 is "Byte 1".
    wxCheckBox* GetByteBox(int index) const { return byteBoxes_[index]; }
    wxTextCtrl* GetByteField(int index) const { return byteFields_[index]; }

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

private:
    void CreateControls();
    void BindHandlers();
    void RebuildByteChoice();
    // The byte field named by the byte choice's selection; null for "(none)" or none.
    wxTextCtrl* GetSelectedByteField() const;
    void LoadBitsFromSelectedByte();
    void AddEntry(LogTextColour colour, const wxString& entry);

    void OnEnableTerminal(wxCommandEvent& event);
    void OnUpdateEnableTerminal(wxUpdateUIEvent& event);
    void OnUpdateTerminalControl(wxUpdateUIEvent& event);
    void OnUpdateByteBox(wxUpdateUIEvent& event);
    void OnUpdateByteField(wxUpdateUIEvent& event);
    void OnSendJ1979(wxCommandEvent& event);
    void OnSendCustom(wxCommandEvent& event);
    void OnByteSelected(wxCommandEvent& event);
    void OnBitClicked(wxCommandEvent& event);
    void OnByteChecked(wxCommandEvent& event);
    void OnSendBitmask(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);

    wxCheckBox* enableBox_ = nullptr;
    wxChoice* modeChoice_ = nullptr;
    wxChoice* pidChoice_ = nullptr;
    wxTextCtrl* customText_ = nullptr;
    wxChoice* byteChoice_ = nullptr;
    wxCheckBox* bitBoxes_[8] = {};  // Bit0 first
    wxCheckBox* byteBoxes_[kTerminalBitmaskBytes] = {};
    wxTextCtrl* byteFields_[kTerminalBitmaskBytes] = {};
    wxTextCtrl* log_ = nullptr;
    std::unique_ptr<LogTextView> view_;
    wxTimer flushTimer_;
    std::chrono::steady_clock::time_point lastFlush_;
};

#endif
