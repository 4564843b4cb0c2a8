/*
 * Puts one process-wide log behind free functions that can be called from several threads. Calls
 * go through WithDocument, which takes the recursive lock, creates the document on first need and
 * answers a fallback value when there is none. Reading and writing whole logs are the exception:
 * they work on a second document outside the lock and take it only briefly, to copy the log before
 * a write or to swap the new content in after a read. The document's class comes from a
 * replaceable factory, and at program exit a static object tears everything down.
 */
#include "storage/log_file_api.h"

#include <cstdio>

#include "base/byte_stream.h"
#include "base/recursive_lock.h"
#include "base/safe_file_writer.h"
#include "storage/log_frame_snapshot.h"
#include "storage/log_library_document.h"

namespace {

// Plain globals, so they hold their values before any static constructor runs and after
// the library has shut down.
RecursiveLock* gLock = nullptr;
// Null until a call first needs it, and again after the factory changes, so the next call builds a
// new one.
LogDocument* gDocument = nullptr;
// Null selects NewLogLibraryDocument.
LogDocumentFactory gFactory = nullptr;
bool gShutDown = false;

// Creates the lock at program start-up and, at exit, deletes the document (its temporary
// file disappears with it) and then the lock. Calls after that find no lock and answer
// their empty results.
struct LibraryLifetime {
    LibraryLifetime() {
        if (!gLock) gLock = CreateRecursiveLock(1);
    }
    ~LibraryLifetime() {
        delete gDocument;
        gDocument = nullptr;
        DestroyRecursiveLock(gLock);
        gLock = nullptr;
        // Keeps Lock() and Document() from creating new objects during exit, when nothing would be
        // left to delete them.
        gShutDown = true;
    }
} gLifetime;

// Also makes the separate documents for reading and writing, so these have the same class, and
// with it the same file format, as the library's log.
LogDocument* NewDocument() { return gFactory ? gFactory() : NewLogLibraryDocument(); }

// Only a static constructor of another file can get here before gLifetime's; the program
// has one thread then.
RecursiveLock* Lock() {
    if (!gLock && !gShutDown) gLock = CreateRecursiveLock(1);
    return gLock;
}

// Call with the lock held.
LogDocument* Document() {
    if (!gDocument && !gShutDown) gDocument = NewDocument();
    return gDocument;
}

// Runs op on the document under the lock; fallback when there is no lock or no document.
template <typename Result, typename Op>
Result WithDocument(Result fallback, Op op) {
    RecursiveLock* lock = Lock();
    int rc = LockRecursiveLock(lock);
    ScopedUnlock unlock(&lock, rc);
    if (rc != 0) return fallback;
    LogDocument* document = Document();
    if (!document) return fallback;
    return op(*document);
}

// For calls without a result. When there is no document, op does not run and the caller is not
// told; one that has to know sets a variable inside op.
template <typename Op>
void WithDocument(Op op) {
    WithDocument(0, [&](LogDocument& document) {
        op(document);
        return 0;
    });
}

// Writes the library's log to stream from a snapshot, outside the lock.
int WriteLibraryLog(ByteStream* stream, const char* password, LogProgressCallback callback,
                    void* user) {
    LogDocument* snapshot = NewDocument();
    if (!snapshot) return kLogNotProvided;
    LogDocument* source = nullptr;
    uint64_t generation = 0;
    WithDocument([&](LogDocument& document) {
        // Stays null if op never ran, which is how a missing document is noticed below.
        source = &document;
        generation = document.GetContentGeneration();
        // The snapshot document takes over the frame container, so deleting the document frees
        // both.
        snapshot->CopyForWriting(document, new LogFrameSnapshot(gLock, &document));
    });
    if (!source) {
        delete snapshot;
        return kLogNotProvided;
    }
    // Other calls can go on during a long write, and the progress callback runs without the
    // library's lock held by this function.
    int result = snapshot->Write(stream, password, callback, user);
    // Descriptions the writer completed belong to the log itself, as long as it is the same.
    WithDocument([&](LogDocument& document) {
        // The address tells whether the document was replaced, the generation whether its frames
        // were cleared or swapped. If it was 4 at the copy and a Clear made it 5, the descriptions
        // belong to a log that is gone and are dropped.
        if (&document != source || document.GetContentGeneration() != generation) return;
        const LogPidInfoList& written = snapshot->GetPidInfoList();
        for (uint32_t i = 0; i < written.GetCount(); ++i) {
            const LogPidInfo* info = written.GetAt(i);
            // Adds only ids that are still unknown, so a description set by another call during
            // the write is kept.
            if (!document.HasPidInfo(info->unique_id.c_str())) {
                document.SetPidInfo(info->unique_id.c_str(), *info);
            }
        }
    });
    delete snapshot;
    return result;
}

// Reads a log from stream into a document of its own, outside the lock, then makes it the
// library's log. The old content is freed after the lock is released.
int ReadLibraryLog(ByteStream* stream, const char* password, LogProgressCallback callback,
                   void* user) {
    LogDocument* incoming = NewDocument();
    if (!incoming) return kLogNotProvided;
    int result = incoming->Read(stream, password, callback, user);
    // A document class without a reader has not touched anything: keep the current log.
    if (result != kLogNotProvided) {
        WithDocument([&](LogDocument& document) { document.SwapContents(*incoming); });
    }
    delete incoming;
    return result;
}

// Creates the document if need be. The file entry points ask this first, so a library that cannot
// work reports kLogNotProvided before a file is opened or a temporary one begun.
bool EnsureLibrary() {
    return WithDocument(false, [](LogDocument&) { return true; });
}

}  // namespace

int LogFileApiOpenFile(const char* path, const char* password, LogProgressCallback callback,
                       void* user) {
    if (!EnsureLibrary()) return kLogNotProvided;
    FileStream file;
    if (!path || file.Open(BaseString(path), kStreamRead, kStreamOpenExisting) != 0) {
        return kLogStreamUnusable;
    }
    int result = ReadLibraryLog(&file, password, callback, user);
    file.Close();
    return result;
}

int LogFileApiSaveFile(const char* path, const char* password, LogProgressCallback callback,
                       void* user) {
    if (!EnsureLibrary()) return kLogNotProvided;
    SafeFileWriter file;
    if (!path || file.Begin(path) != SafeWriteStatus::kOk) return kLogStreamUnusable;
    int result = WriteLibraryLog(&file.Stream(), password, callback, user);
    if (result != kLogOk) return result;  // the writer removes its temporary file
    // Reached only after a complete write. A failed write during the commit has its own code;
    // other commit failures share kLogStreamUnusable with a failed Begin.
    switch (file.Commit()) {
        case SafeWriteStatus::kOk: return kLogOk;
        case SafeWriteStatus::kWriteFailed: return kLogWriteError;
        default: return kLogStreamUnusable;
    }
}

int LogFileApiReadStream(ByteStream* stream, const char* password, LogProgressCallback callback,
                         void* user) {
    if (!EnsureLibrary()) return kLogNotProvided;
    if (!stream) return kLogStreamUnusable;
    return ReadLibraryLog(stream, password, callback, user);
}

// The bytes go straight to the caller's stream with no commit step, so a cancelled or failed write
// can leave part of a log in it.
int LogFileApiWriteStream(ByteStream* stream, const char* password, LogProgressCallback callback,
                          void* user) {
    if (!EnsureLibrary()) return kLogNotProvided;
    if (!stream) return kLogStreamUnusable;
    return WriteLibraryLog(stream, password, callback, user);
}

// Answers 0 even without a document. Afterwards there is no current frame, so values are ignored
// until LogFileApiBeginFrame is called.
int LogFileApiClear() {
    WithDocument([](LogDocument& d) { d.Clear(); });
    return 0;
}

uint32_t LogFileApiGetFrameCount() {
    return WithDocument(0u, [](LogDocument& d) { return d.GetFrameCount(); });
}

// 0 can mean the first frame, an empty log or no document; the frame count tells them apart.
uint32_t LogFileApiGetCurrentFrame() {
    return WithDocument(0u, [](LogDocument& d) { return d.GetCurrentFrame(); });
}

void LogFileApiSetCurrentFrame(uint32_t index) {
    WithDocument([&](LogDocument& d) { d.SetCurrentFrame(index); });
}

// Does nothing for a time at or before the current frame. Going back takes
// LogFileApiSetCurrentFrame.
void LogFileApiSeekToTime(uint64_t msSinceStart) {
    WithDocument([&](LogDocument& d) { d.SeekToTime(msSinceStart); });
}

uint64_t LogFileApiGetStartTime() {
    return WithDocument(uint64_t{0}, [](LogDocument& d) { return d.GetStartTime(); });
}

// Frames keep absolute times and relative ones are worked out at each request, so a change here
// shifts frames already stored: one at 5000 is at 3000 with start 2000 and at 1000 with start
// 4000.
void LogFileApiSetStartTime(uint64_t ms) {
    WithDocument([&](LogDocument& d) { d.SetStartTime(ms); });
}

uint64_t LogFileApiGetFrameTime(uint32_t index) {
    return WithDocument(uint64_t{0}, [&](LogDocument& d) { return d.GetFrameTime(index); });
}

uint64_t LogFileApiGetFrameRelativeTime(uint32_t index) {
    return WithDocument(uint64_t{0}, [&](LogDocument& d) { return d.GetFrameRelativeTime(index); });
}

uint64_t LogFileApiGetFrameDeltaTime(uint32_t index) {
    return WithDocument(uint64_t{0}, [&](LogDocument& d) { return d.GetFrameDeltaTime(index); });
}

// A frame is built over several calls that each lock on their own. Loading a frame for playback in
// between would replace the one being filled, so recording and playback must not be mixed.
void LogFileApiBeginFrame(uint64_t time) {
    WithDocument([&](LogDocument& d) { d.BeginFrame(time); });
}

void LogFileApiSetFrameValue(const ObdiiPidValue& value) {
    WithDocument([&](LogDocument& d) { d.SetCurrentFrameValue(value); });
}

void LogFileApiEndFrame() {
    WithDocument([](LogDocument& d) { d.EndFrame(); });
}

void LogFileApiMarkPauseFrame() {
    WithDocument([](LogDocument& d) { d.MarkPauseFrame(); });
}

bool LogFileApiIsPauseFrame(uint32_t index) {
    return WithDocument(false, [&](LogDocument& d) { return d.IsPauseFrame(index); });
}

bool LogFileApiIsBookmarkFrame(uint32_t index) {
    // Takes the lock itself and again through the flags entry point.
    return WithDocument(false, [&](LogDocument&) {
        // The second lock is taken on the same thread while the first is held; a lock that is not
        // recursive would block here.
        return (LogFileApiGetFrameFlags(index) & kLogFrameBookmark) != 0;
    });
}

void LogFileApiSetFrameFlagBits(uint32_t index, uint32_t bits) {
    WithDocument([&](LogDocument& d) { d.SetFrameFlagBits(index, bits); });
}

uint32_t LogFileApiGetFrameFlags(uint32_t index) {
    return WithDocument(0u, [&](LogDocument& d) { return d.GetFrameFlags(index); });
}

void LogFileApiSetBookmarkNote(uint32_t index, const char* note) {
    WithDocument([&](LogDocument& d) { d.SetBookmarkNote(index, note); });
}

// The pointer leads into text owned by the document and is handed out after the lock is released.
// Copy the text before another call can change the note or the log.
const char* LogFileApiGetBookmarkNote(uint32_t index) {
    return WithDocument("", [&](LogDocument& d) { return d.GetBookmarkNote(index).c_str(); });
}

uint32_t LogFileApiGetCurrentFrameValueCount() {
    return WithDocument(0u, [](LogDocument& d) { return d.GetCurrentFrameValueCount(); });
}

bool LogFileApiGetCurrentFrameValue(uint32_t index, ObdiiPidValue& out) {
    return WithDocument(false, [&](LogDocument& d) { return d.GetCurrentFrameValue(index, out); });
}

bool LogFileApiGetCurrentFrameValueByPid(const char* uniqueId, ObdiiPidValue& out) {
    return WithDocument(false,
                        [&](LogDocument& d) { return d.GetCurrentFrameValueByPid(uniqueId, out); });
}

// On false, out keeps what the caller had in it. The same holds for the maximum and the average.
bool LogFileApiGetPidMinimum(const char* uniqueId, ObdiiPidValue& out) {
    return WithDocument(false, [&](LogDocument& d) { return d.GetPidMinimum(uniqueId, out); });
}

bool LogFileApiGetPidMaximum(const char* uniqueId, ObdiiPidValue& out) {
    return WithDocument(false, [&](LogDocument& d) { return d.GetPidMaximum(uniqueId, out); });
}

bool LogFileApiGetPidAverage(const char* uniqueId, ObdiiPidValue& out) {
    return WithDocument(false, [&](LogDocument& d) { return d.GetPidAverage(uniqueId, out); });
}

uint32_t LogFileApiGetFrameValueCount(uint32_t frameIndex) {
    return WithDocument(0u, [&](LogDocument& d) { return d.GetFrameValueCount(frameIndex); });
}

bool LogFileApiGetFrameValueByPid(uint32_t frameIndex, const char* uniqueId, ObdiiPidValue& out) {
    return WithDocument(false, [&](LogDocument& d) {
        return d.GetFrameValueByPid(frameIndex, uniqueId, out);
    });
}

bool LogFileApiGetFrameValue(uint32_t frameIndex, uint32_t valueIndex, ObdiiPidValue& out) {
    return WithDocument(false, [&](LogDocument& d) {
        return d.GetFrameValue(frameIndex, valueIndex, out);
    });
}

bool LogFileApiHasPidInfo(const char* uniqueId) {
    return WithDocument(false, [&](LogDocument& d) { return d.HasPidInfo(uniqueId); });
}

bool LogFileApiGetPidInfo(const char* uniqueId, LogPidInfo& out) {
    return WithDocument(false, [&](LogDocument& d) { return d.GetPidInfo(uniqueId, out); });
}

void LogFileApiSetPidInfo(const char* uniqueId, const LogPidInfo& info) {
    WithDocument([&](LogDocument& d) { d.SetPidInfo(uniqueId, info); });
}

// Valid until the comment is set again or the log is cleared, replaced by a read or deleted; the
// VIN pointer follows the same rule.
const char* LogFileApiGetComment() {
    return WithDocument("", [](LogDocument& d) { return d.GetComment().c_str(); });
}

void LogFileApiSetComment(const char* text) {
    WithDocument([&](LogDocument& d) { d.SetComment(text); });
}

const char* LogFileApiGetVin() {
    return WithDocument("", [](LogDocument& d) { return d.GetVin().c_str(); });
}

void LogFileApiSetVin(const char* text) {
    WithDocument([&](LogDocument& d) { d.SetVin(text); });
}

// An absent property and one with empty text look the same to the caller.
const char* LogFileApiGetExtraInfoString(const char* name) {
    return WithDocument("", [&](LogDocument& d) { return d.GetExtraInfoString(name).c_str(); });
}

void LogFileApiSetExtraInfoString(const char* name, const char* value) {
    WithDocument([&](LogDocument& d) { d.SetExtraInfoString(name, value); });
}

int32_t LogFileApiGetExtraInfoInt(const char* name) {
    return WithDocument(int32_t{0}, [&](LogDocument& d) { return d.GetExtraInfoInt(name); });
}

// The number is kept as unsigned text, so -1 shows up as "4294967295" in
// LogFileApiGetExtraInfoString, while LogFileApiGetExtraInfoInt gives -1 back.
void LogFileApiSetExtraInfoInt(const char* name, int32_t value) {
    WithDocument([&](LogDocument& d) { d.SetExtraInfoInt(name, value); });
}

// The current log is discarded even if the factory is the same as before, and text pointers
// obtained earlier end with it. Call it before a log is loaded or recorded.
void LogLibrarySetDocumentFactory(LogDocumentFactory factory) {
    RecursiveLock* lock = Lock();
    int rc = LockRecursiveLock(lock);
    ScopedUnlock unlock(&lock, rc);
    if (rc != 0) return;
    delete gDocument;
    gDocument = nullptr;
    gFactory = factory;
}
