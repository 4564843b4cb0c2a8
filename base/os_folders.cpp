// Linux layer: folders.
#include "base/os_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace {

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
        std::string part = slash == std::string::npos ? p : p.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    return IsFolder(p);
}
