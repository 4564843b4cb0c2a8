// Linux layer: files.
#include "base/os_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <climits>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// Makes OsCreateTempFile skip O_TMPFILE. Relaxed order is enough, as no other data is published
// through the flag.
std::atomic<bool> g_forceFallback{false};

}  // namespace

bool OsSeekFile(FILE* file, int64_t offset, int origin) {
    return fseeko(file, static_cast<off_t>(offset), origin) == 0;
}

// A failed ftello comes through as -1.
int64_t OsTellFile(FILE* file) { return static_cast<int64_t>(ftello(file)); }

bool OsTruncateFile(FILE* file, int64_t size) {
    // Buffered bytes written after the truncation would extend the file again.
    if (fflush(file) != 0) return false;
    // A size beyond the end extends the file with zeros; the file position does not move in either
    // case.
    return ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

// Returns 0 with an open read-write descriptor, 2 when the folder name is too long and 4 when a
// system call fails; fd is written only on success. The file has no name by then, so its space is
// freed once the last descriptor is closed.
int OsCreateTempFile(int* fd) {
    const char* dir = std::getenv("TMPDIR");
    if (dir == nullptr || dir[0] == '\0') dir = "/tmp";
    std::string folder(dir);
    // The 16 spare bytes cover what the fallback adds: a slash, the ten characters of "tempXXXXXX"
    // and the terminating null, 12 in all.
    if (folder.size() >= PATH_MAX - 16) return 2;

    if (!g_forceFallback.load(std::memory_order_relaxed)) {
        // O_EXCL: the file can never be given a name later.
        int f = open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
        if (f >= 0) {
            *fd = f;
            return 0;
        }
        // Other errors (no such folder, no permission) would fail the fallback too; only a
        // file system without O_TMPFILE support is worth the second try.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return 4;
    }

    std::string name = folder;
    if (name.back() != '/') name += '/';
    name += "tempXXXXXX";
    // mkostemp writes the chosen name over the six X's, so it needs the string's own writable
    // buffer, and unlink below sees the final name.
    int f = mkostemp(&name[0], O_CLOEXEC);
    if (f < 0) return 4;
    // The name exists only between these two calls.
    if (unlink(name.c_str()) != 0) {
        close(f);
        return 4;
    }
    *fd = f;
    return 0;
}

void OsForceTempFileFallback(bool force) {
    g_forceFallback.store(force, std::memory_order_relaxed);
}

// Loops because read may return less than asked. End of file is not an error: asking for 100 bytes
// with 60 left returns true with a count of 60, so callers must check the count.
bool OsReadFd(int fd, void* buffer, uint32_t length, uint32_t* count) {
    uint32_t done = 0;
    char* p = static_cast<char*>(buffer);
    while (done < length) {
        ssize_t n = read(fd, p + done, length - done);
        if (n < 0) {
            // Interrupted before any byte was transferred, so the same request is simply repeated.
            if (errno == EINTR) continue;
            *count = done;
            return false;
        }
        if (n == 0) break;
        done += static_cast<uint32_t>(n);
    }
    *count = done;
    return true;
}

// Unlike OsReadFd, a short total is a failure here; count still tells how many bytes were written.
bool OsWriteFd(int fd, const void* buffer, uint32_t length, uint32_t* count) {
    uint32_t done = 0;
    const char* p = static_cast<const char*>(buffer);
    while (done < length) {
        ssize_t n = write(fd, p + done, length - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            *count = done;
            return false;
        }
        // Without this exit, a write that makes no progress would loop forever.
        if (n == 0) break;
        done += static_cast<uint32_t>(n);
    }
    *count = done;
    return done == length;
}

bool OsSeekFd(int fd, int64_t offset, int origin, int64_t* position) {
    off_t r = lseek(fd, static_cast<off_t>(offset), origin);
    if (r < 0) return false;
    *position = static_cast<int64_t>(r);
    return true;
}

bool OsFdSize(int fd, int64_t* size) {
    struct stat st;
    if (fstat(fd, &st) != 0) return false;
    *size = static_cast<int64_t>(st.st_size);
    return true;
}

bool OsTruncateFd(int fd, int64_t size) { return ftruncate(fd, static_cast<off_t>(size)) == 0; }

bool OsSyncFd(int fd) { return fsync(fd) == 0; }

void OsCloseFd(int fd) { close(fd); }

// Creates a uniquely named file in the target's own folder, where OsRenameFile can later put it
// over the target without crossing folders. The caller owns both the descriptor and the file; 2
// means that all 16 names were taken, 4 any other failure.
int OsCreateFileBeside(const char* target, int* fd, std::string* path) {
    if (target == nullptr || target[0] == '\0') return 4;
    // An existing target keeps its permissions; a new one gets a new file's.
    struct stat st;
    const bool keepMode = stat(target, &st) == 0 && S_ISREG(st.st_mode);
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        std::string name = std::string(target) + suffix;
        int f = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (f < 0) {
            // O_EXCL refuses an existing name instead of opening somebody else's file; only that
            // case is worth another random suffix.
            if (errno == EEXIST) continue;
            return 4;
        }
        // The mode given to open is cut by the umask, so the old permissions are set explicitly:
        // under umask 022 a 0600 target would otherwise be replaced by a 0644 file.
        if (keepMode && fchmod(f, st.st_mode & 07777) != 0) {
            close(f);
            unlink(name.c_str());
            return 4;
        }
        *fd = f;
        *path = name;
        return 0;
    }
    return 2;
}

// Replaces an existing target in one step, so other processes see the old file or the new one;
// fails across file systems.
bool OsRenameFile(const char* from, const char* to) { return rename(from, to) == 0; }

// Syncing a file does not cover its folder entry, so a rename is sure to survive a crash only
// after the folder is synced too.
bool OsSyncFolderOf(const char* path) {
    std::string folder(path);
    const size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
    } else {
        // "/a/b" gives "/a"; for "/a" the slash itself is kept, since an empty name would not open
        // the root.
        folder.resize(slash == 0 ? 1 : slash);
    }
    int f = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (f < 0) return false;
    const bool synced = fsync(f) == 0;
    close(f);
    return synced;
}

bool OsRemoveFile(const char* path) { return unlink(path) == 0; }

OsPathState OsQueryPath(const char* path) {
    struct stat st;
    if (stat(path, &st) == 0) return kOsPathExists;
    // ENOTDIR means that a parent in the path is a plain file, so nothing can exist below it.
    // Other errors, such as a denied folder, leave the answer open.
    if (errno == ENOENT || errno == ENOTDIR) return kOsPathMissing;
    return kOsPathUnknown;
}

// Purely textual: "../x" in "/home/u" gives "/home/u/../x", and the file need not exist. Empty
// means failure.
std::string OsAbsolutePath(const char* path) {
    if (path == nullptr || path[0] == '\0') return std::string();
    if (path[0] == '/') return path;
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) == nullptr) return std::string();
    std::string out(folder);
    if (out.empty() || out.back() != '/') out += '/';
    return out + path;
}

// Resolves links and dot parts, so the path must exist; otherwise the result is empty. With a null
// buffer realpath allocates the result, hence the free.
std::string OsCanonicalPath(const char* path) {
    if (path == nullptr || path[0] == '\0') return std::string();
    char* resolved = realpath(path, nullptr);
    if (resolved == nullptr) return std::string();
    std::string out(resolved);
    free(resolved);
    return out;
}
