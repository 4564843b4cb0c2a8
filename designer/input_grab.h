// Point picking's hold on the program's input.
#ifndef ORV_DESIGNER_INPUT_GRAB_H
#define ORV_DESIGNER_INPUT_GRAB_H

class wxWindow;

// For its lifetime, the pointer and key events of every window of the program go to the
// top-level window (and its children), also while a modal dialog holds the program's input
// for itself: the property editors that ask for a point may be modal dialogs. With the
// window's mouse capture, the pointer's events come to it wherever the pointer is.
class ScopedInputGrab {
public:
    explicit ScopedInputGrab(wxWindow* window);
    ~ScopedInputGrab();
    ScopedInputGrab(const ScopedInputGrab&) = delete;
    ScopedInputGrab& operator=(const ScopedInputGrab&) = delete;

private:
    void* widget_;
};

#endif
