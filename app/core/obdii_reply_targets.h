// The windows that may receive replies from the OBD-II worker thread.
//
// A window that sends commands naming itself as the reply window registers when it is made and
// withdraws in its destructor, both on the GUI thread (an ObdiiReplyTarget member does both).
// The worker posts every reply through PostObdiiReply, which queues it only while the target is
// registered, under the registry's lock: once Withdraw has returned no reply can reach the
// window, and replies already queued in it are deleted with the window's event handler.
#ifndef ORV_APP_CORE_OBDII_REPLY_TARGETS_H
#define ORV_APP_CORE_OBDII_REPLY_TARGETS_H

#include <wx/event.h>

void RegisterObdiiReplyTarget(wxEvtHandler* target);
void WithdrawObdiiReplyTarget(wxEvtHandler* target);
bool IsObdiiReplyTarget(wxEvtHandler* target);
// Queues a clone of the reply in the target (AddPendingEvent) when the target is registered;
// false, nothing queued, for a null or unregistered target.
bool PostObdiiReply(wxEvtHandler* target, const wxEvent& reply);

// Registers its window for its own lifetime: make it a member of the window.
class ObdiiReplyTarget {
public:
    explicit ObdiiReplyTarget(wxEvtHandler* window) : window_(window) {
        RegisterObdiiReplyTarget(window_);
    }
    ~ObdiiReplyTarget() { WithdrawObdiiReplyTarget(window_); }
    ObdiiReplyTarget(const ObdiiReplyTarget&) = delete;
    ObdiiReplyTarget& operator=(const ObdiiReplyTarget&) = delete;

private:
    wxEvtHandler* window_;
};

#endif
