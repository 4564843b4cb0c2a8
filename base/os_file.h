// Files in the Linux layer: 64-bit positioning and truncation of C files, unnamed temporary
// files on plain descriptors, the steps of replacing a file, and file status. Only os_file.cpp includes <fcntl.h>,
// <unistd.h> and <sys/stat.h> for these.
#ifndef ORV_BASE_OS_FILE_H
#define ORV_BASE_OS_FILE_H

#include <cstdint>
#include <cstdio>
#include <string>

// C files with 64-bit offsets. Origins are SEEK_SET, SEEK_CUR and SEEK_END.
bool OsSeekFile(FILE* file, int64_t offset, int origin);
int64_t OsTellFile(FILE* file);  // -1 on failure
// Writes out the file's buffer, then sets its length on the descriptor.
bool OsTruncateFile(FILE* file, int64_t size);

// Creates a temporary file that has no name in any folder: O_TMPFILE in $TMPDIR (else /tmp),
// falling back to mkstemp and an immediate unlink where the file system lacks O_TMPFILE.
// Returns 0 with *fd set, 2 when no file name could be made, 4 when creating failed.
int OsCreateTempFile(int* fd);
// Test seam: true makes OsCreateTempFile skip O_TMPFILE and take the fallback.
void OsForceTempFileFallback(bool force);

// Plain descriptors. Read and write loop until the whole length is moved, the end of the file
// is reached (read) or an error occurs; *count tells how far they got.
bool OsReadFd(int fd, void* buffer, uint32_t length, uint32_t* count);
bool OsWriteFd(int fd, const void* buffer, uint32_t length, uint32_t* count);
bool OsSeekFd(int fd, int64_t offset, int origin, int64_t* position);
bool OsFdSize(int fd, int64_t* size);
bool OsTruncateFd(int fd, int64_t size);
bool OsSyncFd(int fd);
void OsCloseFd(int fd);

// The steps of replacing a file (SafeFileWriter puts them together). OsCreateFileBeside makes
// a new file in target's folder under a name no one uses (target.XXXXXXXX.tmp), open for
// writing, with target's permission bits, or those of a new file (0666 less the umask) when
// target does not exist. Returns 0 with *fd and *path set, 2 when no free name was found,
// 4 when creating failed (no such folder, no permission).
int OsCreateFileBeside(const char* target, int* fd, std::string* path);
// Renames from over to; on one file system a reader sees either the old or the new file.
bool OsRenameFile(const char* from, const char* to);
// Syncs the folder that holds path, so that a rename in it survives a power cut.
bool OsSyncFolderOf(const char* path);
bool OsRemoveFile(const char* path);

// Whether a path names something. Missing means the file or a folder on its way does not exist.
enum OsPathState { kOsPathExists, kOsPathMissing, kOsPathUnknown };
OsPathState OsQueryPath(const char* path);

// The path made absolute against the current folder, without resolving anything; empty for an
// empty path or when the current folder cannot be read.
std::string OsAbsolutePath(const char* path);
// The absolute path with symbolic links, "." and ".." resolved by the file system; empty when
// the path does not resolve (missing file, no access).
std::string OsCanonicalPath(const char* path);

#endif
