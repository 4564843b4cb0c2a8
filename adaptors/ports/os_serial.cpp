#include "adaptors/ports/os_serial.h"

// termios2 (asm/termbits.h) instead of <termios.h>: the two define the same names, and only
// termios2 carries arbitrary rates (BOTHER) such as the 150000 baud some adaptors need.
#include <asm/termbits.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace os_serial {
namespace {

std::atomic<unsigned> g_refusals{0};
std::atomic<DeviceRefusalHook> g_refusal_hook{nullptr};

struct RateCode {
    unsigned baud;
    unsigned code;
};

const RateCode kRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000},
};

long long NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Raw transfer: no line editing, no echo, no signals, no character translation either way.
void MakeRaw(termios2* t) {
    t->c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                    IXANY | IMAXBEL | IUCLC);
    t->c_oflag &= ~OPOST;
    t->c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    t->c_cflag |= CREAD | CLOCAL;
    t->c_cc[VMIN] = 0;
    t->c_cc[VTIME] = 0;
}

// Waits for the descriptor to become ready for `events`; true when it did (or reported an
// error, which the next transfer then reads out).
bool WaitFor(int fd, short events, int wait_ms) {
    pollfd p = {fd, events, 0};
    for (;;) {
        int r = poll(&p, 1, wait_ms);
        if (r >= 0) return r > 0;
        if (errno != EINTR) return true;
    }
}

bool HungUp(int fd) {
    pollfd p = {fd, POLLIN, 0};
    while (poll(&p, 1, 0) < 0) {
        if (errno != EINTR) return true;
    }
    return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool IsDigits(const char* s) {
    if (*s == 0) return false;
    for (; *s; ++s) {
        if (*s < '0' || *s > '9') return false;
    }
    return true;
}

// The kernel keeps a ttyS entry for every possible 8250 slot; only those whose UART type is
// known (not 0, PORT_UNKNOWN) have hardware behind them.
bool UartPresent(const std::string& folder) {
    std::string path = folder + "/type";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return false;
    int type = 0;
    bool ok = std::fscanf(f, "%d", &type) == 1;
    std::fclose(f);
    return ok && type != 0;
}

}  // namespace

bool DeviceAllowed(const char* path) {
#ifdef ORV_PSEUDO_TERMINALS_ONLY
    // Through links too: a link in a scratch folder to the simulator's terminal is allowed, a
    // link to a serial port is not. A path that does not exist fails its open anyway, and
    // /dev/null, no terminal, fails it too.
    char real[PATH_MAX];
    if (realpath(path, real) == nullptr) return true;
    return std::strncmp(real, "/dev/pts/", 9) == 0 || std::strcmp(real, "/dev/null") == 0;
#else
    (void)path;
    return true;
#endif
}

unsigned DeviceRefusalCount() { return g_refusals.load(); }

void SetDeviceRefusalHook(DeviceRefusalHook hook) { g_refusal_hook = hook; }

int Open(const char* path, int* error) {
    if (!DeviceAllowed(path)) {
        ++g_refusals;
        if (DeviceRefusalHook hook = g_refusal_hook.load()) hook(path);
        *error = EACCES;
        return -1;
    }
    int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0) {  // not a terminal
        *error = errno;
        close(fd);
        return -1;
    }
    ioctl(fd, TIOCEXCL);  // no sharing, where the device allows it
    MakeRaw(&t);
    if (ioctl(fd, TCSETS2, &t) != 0) {
        *error = errno;
        close(fd);
        return -1;
    }
    return fd;
}

void Close(int fd) {
    if (fd < 0) return;
    // A pseudo-terminal keeps its exclusive flag while the far end stays open: without this,
    // the next open by anyone but root fails with EBUSY.
    ioctl(fd, TIOCNXCL);
    close(fd);
}

bool SetLine(int fd, unsigned baud, Parity parity, int* error) {
    termios2 t;
    if (ioctl(fd, TCGETS2, &t) != 0) {
        *error = errno;
        return false;
    }
    MakeRaw(&t);
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    t.c_cflag |= CS8;
    t.c_iflag &= ~(INPCK | IGNPAR);
    switch (parity) {
        case Parity::kNone: break;
        case Parity::kEven: t.c_cflag |= PARENB; break;
        case Parity::kOdd: t.c_cflag |= PARENB | PARODD; break;
        case Parity::kMark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case Parity::kSpace: t.c_cflag |= PARENB | CMSPAR; break;
    }
    if (parity != Parity::kNone) t.c_iflag |= INPCK;

    unsigned code = BOTHER;
    for (const RateCode& r : kRates) {
        if (r.baud == baud) code = r.code;
    }
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= code;
    t.c_ispeed = baud;
    t.c_ospeed = baud;
    if (ioctl(fd, TCSETS2, &t) != 0) {
        *error = errno;
        return false;
    }
    // Modem lines: a pseudo-terminal has none, so a refusal here is no failure.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &lines);
    return true;
}

int Read(int fd, void* buffer, unsigned size, int wait_ms, int* error) {
    if (size == 0) return 0;
    for (int attempt = 0;; ++attempt) {
        ssize_t n = read(fd, buffer, size);
        if (n > 0) return static_cast<int>(n);
        if (n == 0) {
            // A raw tty with VMIN = VTIME = 0 answers 0 when it has no data, and a hung-up tty
            // answers 0 too; only the hang-up sets POLLHUP. When a wait follows, the wait's own
            // poll returns at once on a hang-up and the read after it comes here again.
            const bool waits = attempt == 0 && wait_ms > 0;
            if (!waits && HungUp(fd)) {
                *error = EIO;
                return -1;
            }
        } else if (errno == EINTR) {
            continue;
        } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
            *error = errno;
            return -1;
        }
        if (attempt > 0 || wait_ms <= 0 || !WaitFor(fd, POLLIN, wait_ms)) return 0;
    }
}

int Write(int fd, const void* data, unsigned size, int wait_ms, int* error) {
    const char* p = static_cast<const char*>(data);
    unsigned done = 0;
    const long long deadline = NowMs() + (wait_ms > 0 ? wait_ms : 0);
    while (done < size) {
        ssize_t n = write(fd, p + done, size - done);
        if (n > 0) {
            done += static_cast<unsigned>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            *error = errno;
            return -1;
        }
        long long left = deadline - NowMs();
        if (left <= 0 || !WaitFor(fd, POLLOUT, static_cast<int>(left))) break;
    }
    return static_cast<int>(done);
}

// A hang-up counts as pending input, so that the read that follows reports it.
bool InputPending(int fd) { return WaitFor(fd, POLLIN, 0); }

bool Flush(int fd, int* error) {
    if (ioctl(fd, TCFLSH, TCIOFLUSH) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

std::string DevicePathForPortId(const char* id) {
    if ((id[0] == 'C' || id[0] == 'c') && (id[1] == 'O' || id[1] == 'o') &&
        (id[2] == 'M' || id[2] == 'm')) {
        if (!IsDigits(id + 3)) return std::string();
        long n = std::strtol(id + 3, nullptr, 10);
        if (n < 1 || n > 4096) return std::string();
        return "/dev/ttyS" + std::to_string(n - 1);
    }
    if (std::strncmp(id, "/dev/", 5) == 0) return id;
    if (*id == 0) return std::string();
    return std::string("/dev/") + id;
}

std::vector<std::string> ListSerialDevices(const char* sys_class_tty) {
    std::vector<std::string> names;
    DIR* dir = opendir(sys_class_tty);
    if (!dir) return names;
    static const char* const kKinds[] = {"ttyUSB", "ttyACM", "rfcomm"};
    while (dirent* e = readdir(dir)) {
        const char* name = e->d_name;
        if (std::strncmp(name, "ttyS", 4) == 0 && IsDigits(name + 4)) {
            if (UartPresent(std::string(sys_class_tty) + "/" + name)) names.push_back(name);
            continue;
        }
        for (const char* kind : kKinds) {
            size_t len = std::strlen(kind);
            if (std::strncmp(name, kind, len) == 0 && IsDigits(name + len)) names.push_back(name);
        }
    }
    closedir(dir);
    return names;
}

}  // namespace os_serial
