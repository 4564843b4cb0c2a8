// Lets the clicks and keys of the user reach the program's other windows while a modal dialog
// waits for them, as the list editors' Pick does: GTK sends all input of the program to the top
// modal window, whichever window holds the mouse. For its lifetime the modal dialog's toolkit
// grab is lifted, and it is put back at its end. The dialog's modal loop goes on, and the
// windows it disabled stay disabled. Nothing happens for a dialog that is not shown modally.
// GUI thread only.
#ifndef ORV_DESIGNER_EDITORS_MODAL_INPUT_PAUSE_H
#define ORV_DESIGNER_EDITORS_MODAL_INPUT_PAUSE_H

class wxDialog;

class ScopedModalInputPause {
public:
    explicit ScopedModalInputPause(wxDialog* dialog);
    ~ScopedModalInputPause();
    ScopedModalInputPause(const ScopedModalInputPause&) = delete;
    ScopedModalInputPause& operator=(const ScopedModalInputPause&) = delete;

    // Whether the grab was lifted.
    bool IsPaused() const { return window_ != nullptr; }

private:
    void* window_ = nullptr;  // the dialog's GTK window while its grab is lifted
};

#endif
