/*
 * Carries the progress of a long operation from the thread that runs it to the main frame, and its
 * Cancel back the other way. A scope sends itself as an event; StatusList::Apply turns such an
 * event into a list change and the status to display, and StatusViewOf turns a status into texts
 * and gauge values. CancelDisplayed marks the list entry, which the scope reads through
 * IsStatusCancelled. One lock guards the installed list pointer and another each list;
 * IsStatusCancelled takes them in that order.
 */
#include "app/core/status_scope.h"

#include <atomic>

#include <wx/thread.h>
#include <wx/datetime.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_messages.h"
#include "base/clock.h"

namespace {

// Scopes on different threads draw from it, hence atomic. fetch_add returns the old value, so the
// first scope gets 1, the next 2.
std::atomic<uint64_t> gNextStatusId{1};

StatusList* gStatusList = nullptr;
// Created on first use and never destroyed, so a scope that ends during static destruction still
// finds it.
RecursiveLock* StatusListLock() {
    static RecursiveLock* lock = CreateRecursiveLock(1);
    return lock;
}

BaseString StatusToBase(const wxString& text) { return BaseString(text.utf8_str()); }
wxString StatusFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

}  // namespace

StatusList::StatusList() : lock_(CreateRecursiveLock(1)) {}

StatusList::~StatusList() { DestroyRecursiveLock(lock_); }

// Takes no lock itself: the index holds only while the caller keeps lock_.
int StatusList::IndexOf(uint64_t id) const {
    for (size_t i = 0; i < statuses_.size(); ++i) {
        if (statuses_[i].Id == id) return static_cast<int>(i);
    }
    return -1;
}

bool StatusList::Contains(const StatusInfo& status) const {
    HeldRecursiveLock locker(lock_);
    return locker.Held() && IndexOf(status.Id) >= 0;
}

void StatusList::Add(const StatusInfo& status) {
    HeldRecursiveLock locker(lock_);
    if (locker.Held()) statuses_.push_back(status);
}

bool StatusList::Update(const StatusInfo& status) {
    HeldRecursiveLock locker(lock_);
    if (!locker.Held()) return false;
    const int index = IndexOf(status.Id);
    if (index < 0) return false;
    statuses_[static_cast<size_t>(index)] = status;
    return true;
}

void StatusList::Remove(const StatusInfo& status) {
    HeldRecursiveLock locker(lock_);
    if (!locker.Held()) return;
    const int index = IndexOf(status.Id);
    if (index >= 0) statuses_.erase(statuses_.begin() + index);
}

uint32_t StatusList::Count() const {
    HeldRecursiveLock locker(lock_);
    return locker.Held() ? static_cast<uint32_t>(statuses_.size()) : 0;
}

StatusInfo StatusList::Top() const {
    HeldRecursiveLock locker(lock_);
    if (!locker.Held() || statuses_.empty()) return StatusInfo();
    return statuses_.back();
}

StatusInfo StatusList::GetStatus(const StatusInfo& status) const {
    HeldRecursiveLock locker(lock_);
    if (!locker.Held()) return StatusInfo();
    const int index = IndexOf(status.Id);
    return index >= 0 ? statuses_[static_cast<size_t>(index)] : StatusInfo();
}

StatusInfo StatusList::Receive(const StatusInfo& status) {
    HeldRecursiveLock locker(lock_);
    StatusInfo entry = status;
    if (!locker.Held()) return entry;
    const int index = IndexOf(status.Id);
    if (index >= 0) {
        StatusInfo& stored = statuses_[static_cast<size_t>(index)];
        // Stored true and event false give true, both in the list and in the status Apply
        // displays.
        entry.Cancelled = entry.Cancelled || stored.Cancelled;
        stored = entry;
    } else {
        // Only a new id is appended. With A and B listed, an event from A leaves B on top,
        // although Apply then displays A.
        statuses_.push_back(entry);
    }
    return entry;
}

bool StatusList::EnterBusy() {
    HeldRecursiveLock locker(lock_);
    if (!locker.Held() || busy_) return false;
    // A flag, not a count: several operations enter once, and Apply leaves only when the list is
    // empty.
    busy_ = true;
    return true;
}

bool StatusList::LeaveBusy() {
    HeldRecursiveLock locker(lock_);
    if (!locker.Held() || !busy_) return false;
    busy_ = false;
    return true;
}

bool StatusList::IsBusy() const {
    HeldRecursiveLock locker(lock_);
    return locker.Held() && busy_;
}

StatusInfo StatusList::SetDisplayed(const StatusInfo& status) {
    HeldRecursiveLock locker(lock_);
    if (!locker.Held()) return status;
    displayed_ = status;
    displayed_.Active = true;
    // Written back before the row flags are cleared, so the list entry keeps its own flags and
    // only the displayed copy loses them.
    Update(displayed_);
    if (!displayed_.ProgressShown) displayed_.ShowEstimated = displayed_.ShowRemaining = false;
    return displayed_;
}

StatusInfo StatusList::Displayed() const {
    HeldRecursiveLock locker(lock_);
    return locker.Held() ? displayed_ : StatusInfo();
}

bool StatusList::CancelDisplayed() {
    HeldRecursiveLock locker(lock_);
    if (!locker.Held()) return false;
    displayed_.Cancelled = displayed_.CancelAllowed;
    const int index = IndexOf(displayed_.Id);
    // The scope reads its list entry and not displayed_, so the mark has to reach the entry. There
    // is none if the operation has already ended.
    if (index >= 0) statuses_[static_cast<size_t>(index)].Cancelled = displayed_.Cancelled;
    return displayed_.CancelAllowed;
}

StatusList::Change StatusList::Apply(const StatusInfo& status, bool active) {
    // Held across the whole change. The calls below lock again, which the recursive lock permits,
    // and no other thread sees a half-applied event.
    HeldRecursiveLock locker(lock_);
    Change change;
    if (active) {
        // The returned entry is displayed rather than the event's status, because it carries a
        // Cancel given earlier.
        const StatusInfo entry = Receive(status);
        change.enterBusy = EnterBusy();
        change.show = true;
        change.shown = SetDisplayed(entry);
    } else {
        Remove(status);
        // With A and B active, the end of B shows A and the busy state goes on; the end of A then
        // leaves the list empty and ends it.
        if (Count() > 0) {
            change.show = true;
            change.shown = SetDisplayed(Top());
        } else {
            change.leaveBusy = LeaveBusy();
        }
    }
    return change;
}

void SetStatusList(StatusList* list) {
    // With the lock taken, this waits for a running IsStatusCancelled to finish with the old list.
    const int rc = LockRecursiveLock(StatusListLock());
    gStatusList = list;
    if (rc == 0) UnlockRecursiveLock(StatusListLock());
}

bool IsStatusCancelled(const StatusInfo& status) {
    HeldRecursiveLock locker(StatusListLock());
    if (!locker.Held() || gStatusList == nullptr) return false;
    // Looked up while the pointer lock is still held, so the list cannot be exchanged in the
    // middle of the call.
    return gStatusList->GetStatus(status).Cancelled;
}

wxString FormatStatusSpan(int64_t ms) {
    // 3,725,000 ms gives "01:02:05"; without a day field the hours run on, so 90,000,000 ms gives
    // "25:00:00".
    return wxTimeSpan::Milliseconds(wxLongLong(ms)).Format("%H:%M:%S");
}

StatusView StatusViewOf(const StatusInfo& status, int64_t nowMs) {
    StatusView view;
    view.Description = StatusFromBase(status.Text);
    // A wx label takes a single "&" as a mnemonic mark; doubled, it shows as a plain "&".
    view.Description.Replace("&", "&&");
    // After a Cancel the button row stays visible, but the button is disabled.
    view.CancelEnabled = status.CancelAllowed && !status.Cancelled;
    view.ButtonRowShown = status.CancelAllowed;
    view.Elapsed = nowMs - status.StartTime;
    view.GaugeShown = status.ProgressShown;
    if (status.ProgressShown) {
        // A range of 0 counts as no progress, which avoids the division. Position 25 of 100 after
        // 10,000 ms gives fraction 0.25, gauge 2,500 of 10,000, 40,000 ms estimated and 30,000 ms
        // remaining.
        const double fraction =
            status.Range == 0 ? 0.0 : static_cast<double>(status.Position) / status.Range;
        view.GaugeValue = static_cast<int>(fraction * view.GaugeRange);
        if (fraction != 0.0) {
            view.Estimated = static_cast<int64_t>(static_cast<double>(view.Elapsed) / fraction);
            view.Remaining = view.Estimated - view.Elapsed;
        }
    } else {
        view.GaugeValue = 0;
    }
    view.ElapsedText = FormatStatusSpan(view.Elapsed);
    view.EstimatedText = FormatStatusSpan(view.Estimated);
    view.RemainingText = FormatStatusSpan(view.Remaining);
    view.TimeBlockShown = status.ShowElapsed || status.ShowEstimated || status.ShowRemaining;
    view.ElapsedRowShown = status.ShowElapsed;
    view.EstimatedRowShown = status.ShowEstimated && status.ProgressShown;
    view.RemainingRowShown = status.ShowRemaining && status.ProgressShown;
    return view;
}

StatusScope::StatusScope(const wxString& text, bool cancelAllowed) { Begin(text, cancelAllowed); }

StatusScope::StatusScope(const wxString& text, int32_t range, int32_t position,
                         bool cancelAllowed) {
    // Set before Begin, which already posts the first event from these fields.
    ProgressShown = true;
    Range = range;
    Position = position;
    Begin(text, cancelAllowed);
}

void StatusScope::Begin(const wxString& text, bool cancelAllowed) {
    PrintInfoMessage("%s", text);
    Id = gNextStatusId.fetch_add(1);
    CancelAllowed = cancelAllowed;
    Text = StatusToBase(text);
    // Cut to whole seconds by the integer division: 12,345,678 becomes 12,345,000. The elapsed
    // time can thus read up to 999 ms too long.
    StartTime = CurrentTimeMs() / 1000 * 1000;
    Post();
}

// Runs on every normal exit from the scope, early returns and exceptions included; the inactive
// event makes Apply remove the entry.
StatusScope::~StatusScope() { PostEnd(); }

void StatusScope::SetText(const wxString& text) {
    const BaseString value = StatusToBase(text);
    // Only a changed text is logged, but the event goes out either way.
    if (Text.DiffersFromText(value.c_str())) {
        PrintDebugMessage("STATUS: %s", text);
        Text = value;
    }
    Update();
}

void StatusScope::SetProgress(int32_t position, int32_t range) {
    if (range != -1) Range = range;
    Position = position;
    Update();
}

void StatusScope::Step() {
    ++Position;
    Update();
}

void StatusScope::ShowProgress() {
    ProgressShown = true;
    Update();
}

void StatusScope::HideProgress() {
    ProgressShown = false;
    Update();
}

void StatusScope::Update() {
    // Read before posting, so the event carries a Cancel given since the last one. The Cancelled
    // field is only as fresh as the last Update, while IsCancelled asks the list each time.
    Cancelled = IsCancelled();
    Post();
}

bool StatusScope::IsCancelled() const { return IsStatusCancelled(*this); }

void StatusScope::Post() {
    StatusEvent event(*this, true);
    Send(event);
}

void StatusScope::PostEnd() {
    StatusEvent event(*this, false);
    Send(event);
}

void StatusScope::Send(StatusEvent& event) {
    // An operation on the GUI thread keeps the event loop from running, so a queued event would
    // wait until it returned; processing it here brings it to the frame at once.
    if (wxThread::IsMain()) {
        if (wxEvtHandler* frame = GetMainFrame()) frame->ProcessEvent(event);
    } else {
        PostMainFrameEvent(event);
    }
}
