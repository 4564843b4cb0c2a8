// Pseudo-terminal far end. termios2 (asm/termbits.h) so that rates without a B-constant, such
// as 150000 baud, read back as set.
#include <asm/termbits.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "tests/sim/sim_link.h"

namespace sim {
namespace {

// True means poll reported something on fd, which can be a hang-up or an error as well as the
// wanted event; the caller's next read or write tells which. A signal restarts the wait with the
// full wait_ms.
bool PtyWaitFd(int fd, short events, int wait_ms) {
    pollfd p = {fd, events, 0};
    int r;
    do {
        r = poll(&p, 1, wait_ms);
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

}  // namespace

PtyLink::PtyLink() : master_(-1), slave_(-1) {}

PtyLink::~PtyLink() { Drop(); }

bool PtyLink::Create() {
    Drop();
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) return false;
    char name[128];
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name)) {
        Drop();
        return false;
    }
    path_ = name;
    // The link keeps its own slave descriptor open, since on Linux reading a master with no open
    // slave fails with EIO; the driver can thus close and reopen the path without Read reporting a
    // broken link.
    slave_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) {
        Drop();
        return false;
    }
    termios2 t;
    if (ioctl(slave_, TCGETS2, &t) != 0) {
        Drop();
        return false;
    }
    // Translation, echo, flow control and signal characters go off; otherwise binary bytes would
    // change or vanish, such as 0x0D read as 0x0A.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (ioctl(slave_, TCSETS2, &t) != 0) {
        Drop();
        return false;
    }
    return true;
}

// Returns the number of bytes read, 0 when nothing came within wait_ms, or -1 when the link is
// closed or broken. The non-blocking read is tried first, and there is at most one wait.
int PtyLink::Read(uint8_t* buffer, size_t size, int wait_ms) {
    if (master_ < 0) return -1;
    for (int attempt = 0;; ++attempt) {
        ssize_t n = read(master_, buffer, size);
        if (n > 0) return static_cast<int>(n);
        if (n == 0) return -1;
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return -1;
        if (attempt > 0 || wait_ms <= 0 || !PtyWaitFd(master_, POLLIN, wait_ms)) return 0;
    }
}

bool PtyLink::Write(const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        if (master_ < 0) return false;
        ssize_t n = write(master_, data + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            // A full terminal buffer gives EAGAIN. Each such stall may last up to a second, and a
            // failure can leave the first done bytes already written.
            if (!PtyWaitFd(master_, POLLOUT, 1000)) return false;  // the driver stopped reading
        } else if (!(n < 0 && errno == EINTR)) {
            return false;
        }
    }
    return true;
}

void PtyLink::Drop() {
    // Swapping in -1 before closing lets overlapping calls close each descriptor once, so a number
    // the system has since reused is not closed by mistake.
    int slave = slave_.exchange(-1);
    int master = master_.exchange(-1);
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
}

int PtyLink::BytesToDriver() const {
    // The link's own slave descriptor shares the terminal's input queue with the driver's.
    int slave = slave_.load();
    int n = 0;
    if (slave < 0 || ioctl(slave, FIONREAD, &n) != 0) return -1;
    return n;
}

bool PtyLink::GetLineSettings(LineSettings* out) const {
    termios2 t;
    // On the master these requests act on the slave's settings: what the driver set.
    int master = master_.load();
    if (master < 0 || ioctl(master, TCGETS2, &t) != 0) return false;
    out->baud = t.c_ospeed;
    switch (t.c_cflag & CSIZE) {
        case CS5: out->data_bits = 5; break;
        case CS6: out->data_bits = 6; break;
        case CS7: out->data_bits = 7; break;
        default: out->data_bits = 8; break;
    }
    // INPCK alone counts as parity too, for a terminal that does not read PARENB back as set.
    bool parity = (t.c_cflag & PARENB) || (t.c_iflag & INPCK);
    if (!parity) {
        out->parity = 'N';
    } else if (t.c_cflag & CMSPAR) {
        out->parity = (t.c_cflag & PARODD) ? 'M' : 'S';
    } else {
        out->parity = (t.c_cflag & PARODD) ? 'O' : 'E';
    }
    out->stop_bits = (t.c_cflag & CSTOPB) ? 2 : 1;
    out->rts_cts = (t.c_cflag & CRTSCTS) != 0;
    out->raw = !(t.c_lflag & (ICANON | ECHO | ISIG)) && !(t.c_iflag & (ICRNL | INLCR | IGNCR)) &&
               !(t.c_oflag & OPOST);
    return true;
}

}  // namespace sim
