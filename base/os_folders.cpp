// Linux layer: folders.
#include "base/os_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// stat follows symbolic links, so a link to a folder passes; every failure, even a refused access,
// reads as "no folder".
bool IsFolder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool OsCreateFolders(const char* path) {
    std::string p(path);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (p.empty()) return false;
    if (IsFolder(p)) return true;
    // Create each missing component from the top down.
    for (size_t slash = p.find('/', 1);; slash = p.find('/', slash + 1)) {
        // For "/a/b" the parts are "/a", then "/a/b"; searching from index 1 keeps the leading
        // slash from giving an empty part.
        std::string part = slash == std::string::npos ? p : p.substr(0, slash);
        // EEXIST also comes back when a plain file has the name, hence the folder test at the end.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return IsFolder(p);
}

std::string OsExecutablePath() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", &path[0], path.size());
        if (n < 0) return std::string();
        // readlink cuts silently, so only a count below the buffer size proves the path is whole.
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            return path;
        }
        path.resize(path.size() * 2);  // possibly cut: try again with more room
    }
}
