#include "base/safe_file_writer.h"

#include <cstdio>

#include "base/os_file.h"

SafeFileWriter::~SafeFileWriter() { Cancel(); }

SafeWriteStatus SafeFileWriter::Begin(const char* target) {
    Cancel();
    if (target == nullptr || target[0] == '\0') return SafeWriteStatus::kCreateFailed;
    int fd = -1;
    std::string path;
    if (OsCreateFileBeside(target, &fd, &path) != 0) return SafeWriteStatus::kCreateFailed;
    FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        OsCloseFd(fd);
        OsRemoveFile(path.c_str());
        return SafeWriteStatus::kCreateFailed;
    }
    stream_.AttachFile(file);
    fd_ = fd;
    target_ = target;
    tempPath_ = path;
    return SafeWriteStatus::kOk;
}

SafeWriteStatus SafeFileWriter::Commit() {
    if (fd_ < 0) return SafeWriteStatus::kWriteFailed;
    // The data must be on the disk before the rename makes it the target: otherwise a power
    // cut can leave a short or empty file under the target's name.
    bool written = stream_.Flush() == kStreamOk;
    written = OsSyncFd(fd_) && written;
    written = stream_.Close() == kStreamOk && written;
    fd_ = -1;
    if (!written) {
        OsRemoveFile(tempPath_.c_str());
        tempPath_.clear();
        return SafeWriteStatus::kWriteFailed;
    }
    if (!OsRenameFile(tempPath_.c_str(), target_.c_str())) {
        OsRemoveFile(tempPath_.c_str());
        tempPath_.clear();
        return SafeWriteStatus::kReplaceFailed;
    }
    tempPath_.clear();
    // The new content is in place whatever this answers (some file systems refuse to sync a
    // folder); reporting a failure now would tell the caller the old file is still there.
    OsSyncFolderOf(target_.c_str());
    return SafeWriteStatus::kOk;
}

void SafeFileWriter::Cancel() {
    if (fd_ >= 0) {
        stream_.Close();
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        OsRemoveFile(tempPath_.c_str());
        tempPath_.clear();
    }
}

int ReplaceFile(const char* target, int failedCode,
                const std::function<int(SafeFileWriter& writer)>& write) {
    SafeFileWriter writer;
    if (writer.Begin(target) != SafeWriteStatus::kOk) return failedCode;
    const int rc = write(writer);
    if (rc != 0) return rc;  // the destructor removes the temporary file
    return writer.Commit() == SafeWriteStatus::kOk ? 0 : failedCode;
}
