// The windows that may receive replies from the OBD-II worker thread.
//
// A window that sends commands naming itself as the reply window registers when it is made and
// withdraws in its destructor, both on the GUI thread (an ObdiiReplyTarget member does both).
// Every registration gets its own serial number, never reused in the run, so a window made
// later at the address of a withdrawn one is told apart from it. A command that names a reply
// window takes the window's current serial when it is made (ObdiiReplyAddressOf); the worker
// posts the reply through PostObdiiReply with that address, which queues it only while the
// window is still registered under that serial, under the registry's lock: once Withdraw has
// returned no reply to that registration can reach the window, and replies already queued in
// it are deleted with the window's event handler.
#ifndef ORV_APP_CORE_OBDII_REPLY_TARGETS_H
#define ORV_APP_CORE_OBDII_REPLY_TARGETS_H

#include <cstdint>

#include <wx/event.h>

// A reply window and the registration it had when a command named it; serial 0 is no
// registration (a null window, or one not registered when the command was made).
struct ObdiiReplyAddress {
    wxEvtHandler* window = nullptr;
    uint64_t serial = 0;
};

// Registering a window that is already registered keeps its serial.
void RegisterObdiiReplyTarget(wxEvtHandler* target);
void WithdrawObdiiReplyTarget(wxEvtHandler* target);
bool IsObdiiReplyTarget(wxEvtHandler* target);
// The serial of the target's current registration; 0 when it is null or not registered.
uint64_t GetObdiiReplyTargetSerial(wxEvtHandler* target);
// The window with its current serial.
ObdiiReplyAddress ObdiiReplyAddressOf(wxEvtHandler* window);
// Queues a clone of the reply in the window (AddPendingEvent) when it is registered under the
// address's serial; false, nothing queued, otherwise.
bool PostObdiiReply(const ObdiiReplyAddress& to, const wxEvent& reply);
// Queues a clone of the reply in the target when it is registered at all; false, nothing
// queued, for a null or unregistered target.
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
