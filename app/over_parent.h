// Dialogs that come up centred over their parent under any window manager. Some managers place
// a newly mapped window by their own rules and ignore where the program put it; a window that
// is already on the screen is moved where it is asked. GUI thread only.
#ifndef ORV_APP_OVER_PARENT_H
#define ORV_APP_OVER_PARENT_H

class wxTopLevelWindow;

// Once the window is shown, and while it stays open for up to two seconds after that, it is
// centred on its parent again whenever the manager has put it elsewhere.
void KeepCentredOnParent(wxTopLevelWindow* window);

// Whether the window's centre lies within a few pixels of its parent's (true without a parent).
bool IsCentredOnParent(const wxTopLevelWindow* window);

#endif
