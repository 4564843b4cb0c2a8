// hidraw device nodes: /dev/hidraw<n>, HIDIOCGRAWINFO for the ids, HIDIOCGRDESC for the report
// descriptor, non-blocking read() for input reports and poll() for the bounded write.
#include "adaptors/ports/os_hidraw.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace os_hidraw {
namespace {

// Finds the raw HID nodes under /dev, opens them and moves single reports through their
// descriptors. SystemDeviceList hands out the list; Paths gives names that Open accepts, and Open
// wraps the descriptor in an object that closes it when deleted. Open makes the descriptor
// non-blocking, so a read returns at once and only a write may wait for the device. Failures come
// back in the return value, with the errno value stored through the error pointer.
class HidrawDevice : public Device {
public:
    explicit HidrawDevice(int fd) : fd_(fd) {}
    ~HidrawDevice() override { close(fd_); }

    bool GetIds(uint16_t* vendor, uint16_t* product, int* error) override {
        hidraw_devinfo info;
        std::memset(&info, 0, sizeof info);
        if (ioctl(fd_, HIDIOCGRAWINFO, &info) < 0) {
            *error = errno;
            return false;
        }
        *vendor = static_cast<uint16_t>(info.vendor);
        *product = static_cast<uint16_t>(info.product);
        return true;
    }

    bool GetReportDescriptor(std::vector<uint8_t>* out, int* error) override {
        int size = 0;
        if (ioctl(fd_, HIDIOCGRDESCSIZE, &size) < 0) {
            *error = errno;
            return false;
        }
        hidraw_report_descriptor descriptor;
        std::memset(&descriptor, 0, sizeof descriptor);
        // The ioctl takes the number of bytes to copy from the size field, so it must be set
        // before the call. The clamp keeps it within the value array.
        descriptor.size = static_cast<uint32_t>(std::min(size, HID_MAX_DESCRIPTOR_SIZE));
        if (ioctl(fd_, HIDIOCGRDESC, &descriptor) < 0) {
            *error = errno;
            return false;
        }
        out->assign(descriptor.value, descriptor.value + descriptor.size);
        return true;
    }

    int Read(uint8_t* buffer, size_t size, int* error) override {
        for (;;) {
            ssize_t n = read(fd_, buffer, size);
            if (n >= 0) return static_cast<int>(n);
            if (errno == EINTR) continue;
            // An empty queue shows up as EAGAIN because Open sets O_NONBLOCK. It is no failure, so
            // *error is left alone.
            if (errno == EAGAIN) return 0;
            *error = errno;
            return -1;
        }
    }

    int Write(const uint8_t* report, size_t size, int wait_ms, int* error) override {
        for (;;) {
            ssize_t n = write(fd_, report, size);
            if (n >= 0) return static_cast<int>(n);
            if (errno == EINTR) continue;
            if (errno != EAGAIN) {
                *error = errno;
                return -1;
            }
            pollfd p = {fd_, POLLOUT, 0};
            int r = poll(&p, 1, wait_ms);
            if (r < 0 && errno == EINTR) continue;
            // When the wait runs out the result is 0, not -1, but *error still gets ETIMEDOUT.
            if (r <= 0) {
                *error = r < 0 ? errno : ETIMEDOUT;
                return r < 0 ? -1 : 0;
            }
            wait_ms = 0;  // one wait in all
        }
    }

private:
    int fd_;
};

class HidrawList : public DeviceList {
public:
    std::vector<std::string> Paths() override {
        std::vector<std::string> names;
        DIR* dir = opendir("/dev");
        if (dir == nullptr) return names;
        while (dirent* entry = readdir(dir)) {
            if (std::strncmp(entry->d_name, "hidraw", 6) == 0) names.push_back(entry->d_name);
        }
        closedir(dir);
        // hidraw2 before hidraw10.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
            // Skips the six letters of "hidraw", so the sort must run before "/dev/" is put in
            // front of the names. Equal numbers fall back to text order.
            long na = std::strtol(a.c_str() + 6, nullptr, 10);
            long nb = std::strtol(b.c_str() + 6, nullptr, 10);
            return na != nb ? na < nb : a < b;
        });
        for (std::string& name : names) name = "/dev/" + name;
        return names;
    }

    Device* Open(const std::string& path, int* error) override {
        int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            *error = errno;
            return nullptr;
        }
        return new HidrawDevice(fd);
    }
};

}  // namespace

DeviceList* SystemDeviceList() {
    // Built on the first call and shared by later ones; callers must not delete it.
    static HidrawList list;
    return &list;
}

}  // namespace os_hidraw
