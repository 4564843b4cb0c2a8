// Long operations and the status dialog's records of them.
//
// A StatusScope lives on the stack of a long operation on any thread. It prints its text as
// an info line and, for as long as it lives, sends status events to the main frame: at once
// (ProcessEvent) on the GUI thread, queued on any other thread, nothing without a main frame.
// The dialog keeps a StatusList of the active statuses; the scope reads its Cancel from that
// list through IsStatusCancelled. StatusViewOf is the dialog's arithmetic: what it shows for
// one status at one time.
#ifndef ORV_APP_CORE_STATUS_SCOPE_H
#define ORV_APP_CORE_STATUS_SCOPE_H

#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "app/core/obdii_events.h"
#include "base/recursive_lock.h"

// Holds a recursive lock for its scope; after a failed wait it holds nothing (Held false).
class HeldRecursiveLock {
public:
    explicit HeldRecursiveLock(RecursiveLock* lock)
        : lock_(lock), rc_(LockRecursiveLock(lock)), unlock_(&lock_, rc_) {}
    bool Held() const { return rc_ == 0; }

private:
    RecursiveLock* const lock_;
    const int rc_;
    ScopedUnlock unlock_;
};

// The active statuses in order of first arrival (the last is the top), the displayed status
// and the busy state. Every operation takes the status lock, which is recursive; Lock gives it
// to callers that need several operations in one piece.
class StatusList {
public:
    StatusList();
    ~StatusList();
    StatusList(const StatusList&) = delete;
    StatusList& operator=(const StatusList&) = delete;

    RecursiveLock* Lock() const { return lock_; }

    bool Contains(const StatusInfo& status) const;
    void Add(const StatusInfo& status);
    // Overwrites the entry with the same id; false when there is none.
    bool Update(const StatusInfo& status);
    void Remove(const StatusInfo& status);
    uint32_t Count() const;
    // The top entry; the empty status when the list is empty.
    StatusInfo Top() const;
    // The entry with the same id, else the empty status (not cancelled). Any thread.
    StatusInfo GetStatus(const StatusInfo& status) const;

    // An active status event: overwrites its entry or appends it, and returns the entry. A
    // Cancel once given stays with the entry, so that an event the scope sent before it saw
    // the Cancel does not take it back.
    StatusInfo Receive(const StatusInfo& status);
    // The busy state: Enter answers true when the state began now, Leave when it ended now.
    bool EnterBusy();
    bool LeaveBusy();
    bool IsBusy() const;
    // The displayed status becomes a copy of the status with its displayed flag set (and,
    // with progress off, no estimated or remaining row), written back into its entry.
    StatusInfo SetDisplayed(const StatusInfo& status);
    StatusInfo Displayed() const;
    // The Cancel of the displayed status: cancelled when it allows cancel, written back.
    // Answers whether it allows cancel.
    bool CancelDisplayed();

    // What the dialog does with one status event: an active one is received, starts the busy
    // state when none runs and is shown; an inactive one is removed, then the top is shown, or
    // with none left the busy state ends.
    struct Change {
        bool enterBusy = false;
        bool leaveBusy = false;
        bool show = false;
        StatusInfo shown;  // the displayed status when show
    };
    Change Apply(const StatusInfo& status, bool active);

private:
    int IndexOf(uint64_t id) const;

    RecursiveLock* lock_;
    std::vector<StatusInfo> statuses_;
    StatusInfo displayed_;
    bool busy_ = false;
};

// The list the scopes read their Cancel from: the status dialog's, installed by the main
// frame, null when there is none. Setting and reading exclude each other.
void SetStatusList(StatusList* list);
// Whether Cancel was pressed for the status; false without a list or for an unknown status.
bool IsStatusCancelled(const StatusInfo& status);

// What the dialog shows for a status at one time.
struct StatusView {
    wxString Description;  // the text, every "&" doubled
    bool CancelEnabled = false;
    bool ButtonRowShown = false;  // cancel allowed
    bool GaugeShown = false;      // progress on
    int GaugeRange = 10000;
    int GaugeValue = 0;
    int64_t Elapsed = 0;    // ms
    int64_t Estimated = 0;  // ms, 0 without progress or at fraction 0
    int64_t Remaining = 0;  // ms
    wxString ElapsedText, EstimatedText, RemainingText;
    bool TimeBlockShown = false;
    bool ElapsedRowShown = false, EstimatedRowShown = false, RemainingRowShown = false;
};

StatusView StatusViewOf(const StatusInfo& status, int64_t nowMs);
// A span in ms as "HH:MM:SS", total hours at least two digits.
wxString FormatStatusSpan(int64_t ms);

// One long operation. Meant for the stack of the thread that runs the operation.
class StatusScope : public StatusInfo {
public:
    // Progress off, range and position 0.
    StatusScope(const wxString& text, bool cancelAllowed);
    // Progress on with the range and position.
    StatusScope(const wxString& text, int32_t range, int32_t position, bool cancelAllowed);
    ~StatusScope();
    StatusScope(const StatusScope&) = delete;
    StatusScope& operator=(const StatusScope&) = delete;

    void SetText(const wxString& text);
    // A range of -1 keeps the range.
    void SetProgress(int32_t position, int32_t range = -1);
    void Step();
    void ShowProgress();
    void HideProgress();
    // Refreshes the cancelled flag, then posts.
    void Update();
    bool IsCancelled() const;
    void Post();
    void PostEnd();

private:
    void Begin(const wxString& text, bool cancelAllowed);
    void Send(StatusEvent& event);
};

#endif
