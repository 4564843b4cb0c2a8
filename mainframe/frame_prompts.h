// The main frame's own message boxes, behind an interface so that tests answer them.
#ifndef ORV_MAINFRAME_FRAME_PROMPTS_H
#define ORV_MAINFRAME_FRAME_PROMPTS_H

#include <wx/string.h>

class wxWindow;

class FramePrompts {
public:
    virtual ~FramePrompts();
    // OK button, error icon, centred.
    virtual void ShowError(const wxString& text, const wxString& caption) = 0;
    // Yes/No, centred; true for Yes.
    virtual bool AskYesNo(const wxString& text, const wxString& caption) = 0;
};

// Message boxes over the given window. GUI thread.
class WindowFramePrompts : public FramePrompts {
public:
    explicit WindowFramePrompts(wxWindow* parent) : parent_(parent) {}
    void ShowError(const wxString& text, const wxString& caption) override;
    bool AskYesNo(const wxString& text, const wxString& caption) override;

private:
    wxWindow* const parent_;
};

#endif
