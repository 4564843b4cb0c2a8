// The system facts of the start-up information on Linux: memory from /proc/meminfo, the
// network from the interface list, disk space from statvfs.
#include <fstream>
#include <sstream>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/statvfs.h>

#include "app/core/frame_shutdown.h"

int64_t ReadAvailableMemoryBytes() {
    std::ifstream file("/proc/meminfo");
    if (!file) return -1;
    std::ostringstream text;
    text << file.rdbuf();
    return ParseAvailableMemory(text.str());
}

bool IsNetworkPresent() {
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool present = false;
    for (struct ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if ((entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_LOOPBACK) == 0) {
            present = true;
            break;
        }
    }
    freeifaddrs(list);
    return present;
}

bool ReadDiskSpace(const std::string& path, uint64_t& totalBytes, uint64_t& freeBytes) {
    struct statvfs fs;
    if (statvfs(path.c_str(), &fs) != 0) return false;
    totalBytes = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
    freeBytes = static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize;
    return true;
}
