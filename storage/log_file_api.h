// The log-file library: 44 flat entry points over one log document for the whole process.
//
// The GUI thread calls them to open, save, play back and edit a log; the OBD-II worker
// thread calls them to record frames. Every entry point takes the library's one recursive
// lock for its whole duration (a nested call on the same thread does not block), creates the
// document on first use and forwards to the LogDocument operation of the same name; getters
// answer false, 0 or "" when there is nothing to find.
//
// Whole-log reads and writes do not hold the lock while the log's bytes move, so recording
// never waits for a long open or save:
// - a save takes a snapshot under the lock (start time, VIN, comment, descriptions,
//   properties and the current frame count) and writes it with the lock released; each
//   stored frame is fetched under the lock for the moment it takes to read it. Frames
//   recorded meanwhile are not part of that save. PID descriptions the writer adds are
//   copied back into the log afterwards.
// - an open reads into a document of its own with the lock released, then exchanges the
//   library document's content with it under the lock. What was recorded into the old log
//   meanwhile goes with the old log, as if it had come before the open.
// The progress callback therefore runs without the lock; it may call any entry point.
//
// Texts are zero-terminated, in the narrow character set. Returned texts point into the
// document and stay valid until the next call that changes it: copy them at once.
#ifndef ORV_STORAGE_LOG_FILE_API_H
#define ORV_STORAGE_LOG_FILE_API_H

#include <cstdint>

#include "engine/core/obdii_pid_value.h"
#include "storage/log_document.h"
#include "storage/log_pid_info.h"

class ByteStream;

// Files and streams: the format's result code (kLogOk ... kLogUnknownPid).
// OpenFile: 12 when the file cannot be opened, the current log then untouched.
int LogFileApiOpenFile(const char* path, const char* password, LogProgressCallback callback,
                       void* user);
// SaveFile writes a temporary file beside path and renames it over path only when the whole
// log was written; a failed or cancelled save leaves the previous file. 12 when the file
// cannot be created or put in place. The password is not stored.
int LogFileApiSaveFile(const char* path, const char* password, LogProgressCallback callback,
                       void* user);
// From or to the caller's stream, at its current position; the stream is not closed.
int LogFileApiReadStream(ByteStream* stream, const char* password, LogProgressCallback callback,
                         void* user);
int LogFileApiWriteStream(ByteStream* stream, const char* password, LogProgressCallback callback,
                          void* user);

// Document and frames.
int LogFileApiClear();
uint32_t LogFileApiGetFrameCount();
uint32_t LogFileApiGetCurrentFrame();
void LogFileApiSetCurrentFrame(uint32_t index);
void LogFileApiSeekToTime(uint64_t msSinceStart);
uint64_t LogFileApiGetStartTime();
void LogFileApiSetStartTime(uint64_t ms);
uint64_t LogFileApiGetFrameTime(uint32_t index);
uint64_t LogFileApiGetFrameRelativeTime(uint32_t index);
uint64_t LogFileApiGetFrameDeltaTime(uint32_t index);
void LogFileApiBeginFrame(uint64_t time);
void LogFileApiSetFrameValue(const ObdiiPidValue& value);
void LogFileApiEndFrame();
void LogFileApiMarkPauseFrame();
bool LogFileApiIsPauseFrame(uint32_t index);
bool LogFileApiIsBookmarkFrame(uint32_t index);
void LogFileApiSetFrameFlagBits(uint32_t index, uint32_t bits);
uint32_t LogFileApiGetFrameFlags(uint32_t index);
void LogFileApiSetBookmarkNote(uint32_t index, const char* note);
const char* LogFileApiGetBookmarkNote(uint32_t index);
uint32_t LogFileApiGetCurrentFrameValueCount();
bool LogFileApiGetCurrentFrameValue(uint32_t index, ObdiiPidValue& out);
bool LogFileApiGetCurrentFrameValueByPid(const char* uniqueId, ObdiiPidValue& out);
bool LogFileApiGetPidMinimum(const char* uniqueId, ObdiiPidValue& out);
bool LogFileApiGetPidMaximum(const char* uniqueId, ObdiiPidValue& out);
bool LogFileApiGetPidAverage(const char* uniqueId, ObdiiPidValue& out);
uint32_t LogFileApiGetFrameValueCount(uint32_t frameIndex);
bool LogFileApiGetFrameValueByPid(uint32_t frameIndex, const char* uniqueId, ObdiiPidValue& out);
bool LogFileApiGetFrameValue(uint32_t frameIndex, uint32_t valueIndex, ObdiiPidValue& out);

// Descriptions and properties.
bool LogFileApiHasPidInfo(const char* uniqueId);
bool LogFileApiGetPidInfo(const char* uniqueId, LogPidInfo& out);
void LogFileApiSetPidInfo(const char* uniqueId, const LogPidInfo& info);
const char* LogFileApiGetComment();
void LogFileApiSetComment(const char* text);
const char* LogFileApiGetVin();
void LogFileApiSetVin(const char* text);
const char* LogFileApiGetExtraInfoString(const char* name);
void LogFileApiSetExtraInfoString(const char* name, const char* value);
int32_t LogFileApiGetExtraInfoInt(const char* name);
void LogFileApiSetExtraInfoInt(const char* name, int32_t value);

// Test seam: deletes the library's document (the next entry point makes a new one) and makes
// every later document with factory; null restores NewLogLibraryDocument.
typedef LogDocument* (*LogDocumentFactory)();
void LogLibrarySetDocumentFactory(LogDocumentFactory factory);

#endif
