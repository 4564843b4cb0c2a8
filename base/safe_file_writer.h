// SafeFileWriter: the one way the program replaces a file a user keeps.
//
// The new content goes to a temporary file in the target's folder (a fresh name, the target's
// permissions, or a new file's when there is no target yet). Commit writes out the buffer,
// syncs the file, renames it over the target and syncs the folder; a power cut at any point
// leaves either the old file or the complete new one. Cancel, a failed write, a failed Commit
// or destroying an uncommitted writer removes the temporary file and leaves the target byte
// for byte as it was.
#ifndef ORV_BASE_SAFE_FILE_WRITER_H
#define ORV_BASE_SAFE_FILE_WRITER_H

#include <functional>
#include <string>

#include "base/byte_stream.h"

enum class SafeWriteStatus {
    kOk,
    kCreateFailed,   // no temporary file could be made beside the target
    kWriteFailed,    // writing out, syncing or closing the temporary file failed
    kReplaceFailed,  // the rename over the target failed (for one, the target is a folder)
};

class SafeFileWriter {
public:
    SafeFileWriter() = default;
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    // Makes the temporary file for target and opens Stream() on it. A writer already begun is
    // cancelled first.
    SafeWriteStatus Begin(const char* target);
    bool IsOpen() const { return fd_ >= 0; }
    // The buffered stream over the temporary file; valid between Begin and Commit or Cancel.
    ByteStream& Stream() { return stream_; }
    // The temporary file's name, for writers that open the file by name themselves (a
    // database library); they must have closed it before Commit.
    const std::string& TemporaryPath() const { return tempPath_; }
    // Puts the complete temporary file in place of the target. On failure the temporary file
    // is gone and the target is untouched.
    SafeWriteStatus Commit();
    // Removes the temporary file; the target stays as it was.
    void Cancel();

private:
    FileStream stream_;
    int fd_ = -1;  // the temporary file's descriptor, owned by stream_ once attached
    std::string target_;
    std::string tempPath_;
};

// Replaces target with what write puts into the writer's stream. write answers 0 or an error
// code of its own (a cancel, a failed write), which leaves the target as it was and is
// answered back. failedCode is the answer when the file cannot be made, written out or put in
// place. Answers 0 when the target holds the new content.
int ReplaceFile(const char* target, int failedCode,
                const std::function<int(SafeFileWriter& writer)>& write);

#endif
