// The Console tab: the program's message lines in a read-only text, fed by the main frame's
// idle-time flush of the console queue in batches between FreezeText and ThawText, and printed
// as an HTML report. GUI thread only.
#ifndef ORV_TOOLS_CONSOLE_CONSOLE_FRAME_H
#define ORV_TOOLS_CONSOLE_CONSOLE_FRAME_H

#include <memory>

#include "app/child_frame.h"
#include "tools/console/log_text_view.h"

class wxTextCtrl;

class ConsoleFrame : public KestrixChildFrame {
public:
    static constexpr int kTextId = 12001;

    ConsoleFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                 const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxDEFAULT_FRAME_STYLE);
    ~ConsoleFrame() override;

    // A batch: no repaint between the two; the lines go into the text at the thaw, one append
    // per colour run, and the text is then repainted whole.
    void FreezeText();
    void ThawText();
    // One line, coloured by its flags (debug blue, trace light grey, else the window-text
    // colour), with its line feed; at once outside a batch.
    void AppendLine(const wxString& text, bool info, bool trace, bool error, bool debug);
    void ClearText();

    bool HasReport() override { return true; }
    wxHtmlPrintout* BuildPrintHtml() override;
    // The report's page.
    wxString BuildReportHtml();

    wxTextCtrl* GetTextCtrl() const { return text_; }

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

private:
    wxTextCtrl* text_ = nullptr;
    std::unique_ptr<LogTextView> view_;
    int frozen_ = 0;
};

#endif
