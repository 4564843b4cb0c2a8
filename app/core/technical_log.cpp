/*
 * Collects message lines in one string and writes that string out as a report, or each line as it
 * comes into an open stream. Lines arrive through TechnicalLogSink, which hands them to the log
 * that InstallTechnicalLogSink stored. The text and the stream are shared under one lock, which
 * WriteFatalReport alone can do without.
 */
#include "app/core/technical_log.h"

#include <atomic>

#include "app/core/obdii_messages.h"
#include "base/block_stream.h"
#include "base/byte_stream.h"
#include "base/recursive_lock.h"

namespace {

constexpr int kTechLogEncoding = 103;

// Atomic because messages may arrive on one thread while another installs or removes the log;
// while it is null, lines are dropped.
std::atomic<TechnicalLog*> gSinkLog{nullptr};

void TechnicalLogSink(ObdiiMessageKind, const wxString& text) {
    if (TechnicalLog* log = gSinkLog.load()) log->Append(text);
}

BaseString TechnicalLogToBase(const wxString& text) { return BaseString(text.utf8_str()); }

// Writes the text to the stream in one write and flushes it.
void WriteLine(BlockStream* stream, const wxString& text) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    uint32_t count = 0;
    // The count is in UTF-8 bytes, not characters, and bytes must stay alive until the write
    // returns.
    stream->Write(bytes.data(), static_cast<uint32_t>(bytes.length()), count);
    stream->Flush();
}

}  // namespace

TechnicalLog::TechnicalLog() : lock_(CreateRecursiveLock(1)) {}

TechnicalLog::~TechnicalLog() {
    if (stream_) {
        stream_->Close();
        delete stream_;
    }
    FreeLockMember(&lock_);
}

void TechnicalLog::Append(const wxString& text) {
    const int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return;
    text_ += text;
    text_ += "\n";
    if (sequential_ && stream_) WriteLine(stream_, text + "\n");
}

bool TechnicalLog::WriteReport(const wxString& path, bool fatal, bool onMainThread) {
    const int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    return WriteReportLocked(path, fatal, onMainThread);
}

bool TechnicalLog::WriteFatalReport(const wxString& path, bool onMainThread) {
    const int rc = LockRecursiveLockTimeout(lock_, 0);
    ScopedUnlock unlock(&lock_, rc);
    // A failed try does not return early as in WriteReport; rc goes only to the guard.
    return WriteReportLocked(path, true, onMainThread);
}

bool TechnicalLog::WriteReportLocked(const wxString& path, bool fatal, bool onMainThread) {
    if (fatal) {
        text_ += wxString::Format("Fatal exception occurred on: %s", FormatTimeStamp());
        text_ += wxString::Format("wxThread::IsMain() = %d\n", onMainThread ? 1 : 0);
        text_ += "A fatal exception has occurred! Generating technical report...\n";
    }
    // Added before the conversion below, so the line is in the file it announces. It also stays in
    // text_, so a later report contains the earlier "Saving techlog" lines.
    text_ += wxString::Format("Saving techlog: %s\n", path);
    const wxScopedCharBuffer bytes = text_.utf8_str();
    return WriteBufferToFile(TechnicalLogToBase(path), bytes.data(),
                             static_cast<uint32_t>(bytes.length()), kTechLogEncoding, nullptr) == 0;
}

bool TechnicalLog::EnableSequential(const wxString& path) {
    const int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    // Closed before the new file is opened, so the path may name the file already in use.
    if (stream_) {
        stream_->Close();
        delete stream_;
        stream_ = nullptr;
    }
    // The blocks go straight into the target rather than into a file renamed at the end:
    // the file must hold every line while the program runs.
    FileStream* file = new FileStream;
    if (file->Open(TechnicalLogToBase(path), kStreamWrite, kStreamCreateAlways) != 0) {
        delete file;
        return false;
    }
    BlockStream* stream = new BlockStream;
    if (stream->Attach(file, true, false, kTechLogEncoding) != 0) {
        delete stream;
        return false;
    }
    // Stored only once the file is open and attached, so Append never meets a half-prepared
    // stream.
    stream_ = stream;
    sequential_ = true;
    // Goes to the file alone, not into text_. Lines logged before this call are not copied to the
    // file.
    WriteLine(stream_, wxString::Format("Enabling sequential writing to file: %s\n", path));
    return true;
}

wxString TechnicalLog::GetText() const {
    const int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    return text_;
}

bool TechnicalLog::IsSequentialWriting() const { return sequential_; }

void InstallTechnicalLogSink(TechnicalLog* log) {
    // Stored before the sink is set, so the first line finds its log. On removal the null comes
    // first, and a sink call that starts after it drops its text.
    gSinkLog.store(log);
    SetObdiiMessageSink(log ? &TechnicalLogSink : nullptr);
}
