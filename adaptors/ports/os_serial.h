// The Linux layer under the serial ports: termios2 on a non-blocking descriptor, poll() for the
// bounded waits, /sys/class/tty for the enumeration. Nothing else in the program includes the
// terminal headers.
#ifndef ORV_ADAPTORS_PORTS_OS_SERIAL_H
#define ORV_ADAPTORS_PORTS_OS_SERIAL_H

#include <string>
#include <vector>

namespace os_serial {

enum class Parity { kNone, kEven, kOdd, kMark, kSpace };

// Opens a terminal device for reading and writing, non-blocking, without making it the
// controlling terminal, exclusive where the device allows it, and switches it to raw (binary)
// transfer with the current rate kept. Returns the descriptor, or -1 with errno in *error.
int Open(const char* path, int* error);

void Close(int fd);

// The device guard of test builds (compiled with ORV_PSEUDO_TERMINALS_ONLY): Open refuses every
// device but a pseudo-terminal (/dev/pts/N, also through a link) and /dev/null (which fails as
// no terminal) before the system call, fails with EACCES and counts the refusal; the hook, when
// set, hears each one with the path (the test harness fails the running test in it). So no
// test, benchmark or port search opens a serial port of the machine. In the product every
// device may be opened.
bool DeviceAllowed(const char* path);
unsigned DeviceRefusalCount();
typedef void (*DeviceRefusalHook)(const char* path);
void SetDeviceRefusalHook(DeviceRefusalHook hook);

// 8 data bits, one stop bit, raw transfer, receiver on, modem lines ignored, no flow control of
// either kind, DTR and RTS raised. Parity generation and input checking follow `parity`. Rates
// without a B-constant go through BOTHER. false with errno in *error when the device refuses.
bool SetLine(int fd, unsigned baud, Parity parity, int* error);

// Reads what is buffered, up to size bytes; when nothing is, waits at most wait_ms for the first
// byte. Returns the count (0 when nothing came), or -1 with errno in *error when the device
// failed or hung up (EIO for a hang-up).
int Read(int fd, void* buffer, unsigned size, int wait_ms, int* error);

// Writes the bytes, waiting at most wait_ms in all for room in the output queue. Returns the
// count written (less than size when the wait ran out), or -1 with errno in *error.
int Write(int fd, const void* data, unsigned size, int wait_ms, int* error);

// Whether input is waiting (or the device hung up, which the next Read reports); never waits.
bool InputPending(int fd);
// Discards pending input and output.
bool Flush(int fd, int* error);

// Device path of a port id: "COMn" is /dev/ttyS<n-1>, a name beginning with "/dev/" is itself,
// any other name is taken as a device below /dev/ ("ttyACM0" is /dev/ttyACM0). Empty when a
// COM id carries no number of 1 or more.
std::string DevicePathForPortId(const char* id);

// Serial devices listed under a sysfs tty folder (normally /sys/class/tty), by their device
// names: ttyS<n> whose UART type is known (the kernel lists unused 8250 slots with type 0),
// ttyUSB<n>, ttyACM<n> and rfcomm<n>. Unsorted.
std::vector<std::string> ListSerialDevices(const char* sys_class_tty);

}  // namespace os_serial

#endif  // ORV_ADAPTORS_PORTS_OS_SERIAL_H
