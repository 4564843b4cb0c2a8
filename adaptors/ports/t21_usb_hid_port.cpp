/*
 * Finds the T21 among the HID devices, learns its report sizes from the report descriptor and then
 * moves data as whole reports. Open walks the device list, checks the ids, parses the descriptor
 * into caps_ and takes over the device once both lengths fit the buffer. Reads and writes rely on
 * device_ and caps_ belonging together: while device_ is set, the input and output lengths lie
 * between 1 and kReportBufferSize, so taking 1 off for the report-id byte cannot wrap. Close
 * resets both along with the path. A failed read or write returns false and leaves the port open.
 */
#include "adaptors/ports/t21_usb_hid_port.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/obdii_log.h"

namespace {

const uint8_t kT21Level = 9;
// More input reports than a flush ever finds queued; bounds the loop on a device that keeps
// delivering.
const int kMaxFlushReports = 64;

// Shared by all port objects and not owned: a list set here must stay alive for as long as Open
// may use it.
os_hidraw::DeviceList* g_device_list = nullptr;

os_hidraw::DeviceList* Devices() {
    return g_device_list != nullptr ? g_device_list : os_hidraw::SystemDeviceList();
}

// Longest report of a kind, in bytes with the report-id byte.
uint32_t LongestReport(const std::map<uint32_t, uint64_t>& bits_by_id) {
    uint64_t longest = 0;
    for (const auto& entry : bits_by_id) longest = std::max(longest, entry.second);
    // Without this check a kind with no report would come out as 1, a lone id byte, and pass
    // UsableLengths.
    if (longest == 0) return 0;
    // Rounds the bits up to whole bytes and adds the id byte: 128 bits give 16 + 1 = 17, 12 bits
    // give 2 + 1 = 3.
    const uint64_t bytes = (longest + 7) / 8 + 1;
    return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}

}  // namespace

// Walks the descriptor item by item. Global items set the current state, and each main item adds
// its size times its count to the sum for the current report id, so a report built from several
// fields gets its full length. When this returns false, out may already hold a usage page or
// usage, but its lengths are still 0.
bool ParseHidReportDescriptor(const uint8_t* bytes, size_t size, HidCapabilities* out) {
    struct Globals {
        uint32_t usage_page = 0;
        uint32_t report_size = 0;
        uint32_t report_count = 0;
        uint32_t report_id = 0;
    };
    *out = HidCapabilities();
    Globals globals;
    std::vector<Globals> stack;
    std::map<uint32_t, uint64_t> input, output, feature;
    bool usage_page_seen = false;
    bool usage_seen = false;
    size_t pos = 0;
    while (pos < size) {
        const uint8_t prefix = bytes[pos++];
        if (prefix == 0xFE) {  // long item: data size, tag, data
            // The first test keeps bytes[pos] from being read past the end. A long item with data
            // size 3 skips 5 bytes after the prefix: size, tag and data.
            if (pos + 2 > size || pos + 2 + bytes[pos] > size) return false;
            pos += 2 + bytes[pos];
            continue;
        }
        // In a short item the low two bits give the data size, with 3 standing for 4 bytes, the
        // next two bits the type and the high four the tag. For the bytes 0x75 0x08 that is one
        // data byte, a global item and tag 7, so report_size becomes 8.
        const size_t length = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (pos + length > size) return false;
        uint32_t value = 0;
        for (size_t i = 0; i < length; ++i)
            value |= static_cast<uint32_t>(bytes[pos + i]) << (8 * i);
        pos += length;
        const uint8_t type = (prefix >> 2) & 3;
        const uint8_t tag = prefix >> 4;
        if (type == 1) {  // global
            switch (tag) {
                case 0:
                    globals.usage_page = value;
                    // Later pages still change the parser's state, but the result keeps the first
                    // one.
                    if (!usage_page_seen) out->usage_page = value;
                    usage_page_seen = true;
                    break;
                case 7: globals.report_size = value; break;
                case 8:
                    globals.report_id = value;
                    out->numbered = true;
                    break;
                case 9: globals.report_count = value; break;
                // Push and pop save and restore the whole global state, report id included. A pop
                // with nothing pushed is ignored and does not fail the parse.
                case 10: stack.push_back(globals); break;
                case 11:
                    if (!stack.empty()) {
                        globals = stack.back();
                        stack.pop_back();
                    }
                    break;
                default: break;
            }
        } else if (type == 2) {  // local
            if (tag == 0 && !usage_seen) {
                out->usage = value;
                usage_seen = true;
            }
        } else if (type == 0) {  // main
            // Both factors are 32-bit values from the descriptor, so the product is taken in 64
            // bits. A size of 8 with a count of 64 adds 512 bits, or 64 bytes.
            const uint64_t bits = static_cast<uint64_t>(globals.report_size) * globals.report_count;
            if (tag == 8) input[globals.report_id] += bits;
            if (tag == 9) output[globals.report_id] += bits;
            if (tag == 11) feature[globals.report_id] += bits;
            usage_seen = usage_seen || tag == 10;  // the first usage is the top collection's
        }
    }
    out->input_length = LongestReport(input);
    out->output_length = LongestReport(output);
    out->feature_length = LongestReport(feature);
    return true;
}

void ObdiiDataPortT21UsbHid::SetDeviceList(os_hidraw::DeviceList* list) { g_device_list = list; }

ObdiiDataPortT21UsbHid::ObdiiDataPortT21UsbHid() {}

ObdiiDataPortT21UsbHid::~ObdiiDataPortT21UsbHid() { Close(); }

// The lower bound matters as much as the upper: a length of 0 would make the "length - 1" in
// DoReadBuffer and DoWriteBuffer wrap to a huge number and let any size through.
bool ObdiiDataPortT21UsbHid::UsableLengths() const {
    return caps_.input_length >= 1 && caps_.input_length <= kReportBufferSize &&
           caps_.output_length >= 1 && caps_.output_length <= kReportBufferSize;
}

void ObdiiDataPortT21UsbHid::LogCapabilities() const {
    if (ObdiiGetLogLevel() <= 8) return;
    ObdiiLog(kT21Level, "T21USBHID: %s%X", "Usage Page: ", caps_.usage_page);
    ObdiiLog(kT21Level, "T21USBHID: %s%d",
             "Input Report Byte Length: ", static_cast<int>(caps_.input_length));
    ObdiiLog(kT21Level, "T21USBHID: %s%d",
             "Output Report Byte Length: ", static_cast<int>(caps_.output_length));
    ObdiiLog(kT21Level, "T21USBHID: %s%d",
             "Feature Report Byte Length: ", static_cast<int>(caps_.feature_length));
}

bool ObdiiDataPortT21UsbHid::Open() {
    // An open port is left untouched. The search below overwrites caps_, which must keep
    // describing the device in device_.
    if (IsOpen()) return false;
    os_hidraw::DeviceList* list = Devices();
    for (const std::string& path : list->Paths()) {
        int error = 0;
        std::unique_ptr<os_hidraw::Device> device(list->Open(path, &error));
        if (!device) {
            ObdiiLog(kT21Level, "T21USBHID: Failed to open device: %s GetLastError() = %u",
                     path.c_str(), static_cast<unsigned>(error));
            continue;
        }
        ObdiiLog(kT21Level, "T21USBHID: Successfully opened device: %s", path.c_str());
        uint16_t vendor = 0;
        uint16_t product = 0;
        if (!device->GetIds(&vendor, &product, &error)) {
            ObdiiLog(kT21Level, "T21USBHID: Failed to get HID attributes! GetLastError() = %u",
                     static_cast<unsigned>(error));
            continue;  // closed with the device
        }
        ObdiiLog(kT21Level, "T21USBHID: HID device Vendor ID: 0x%04X Product ID: 0x%04X", vendor,
                 product);
        if (vendor != kVendorId || product != kProductId) continue;
        ObdiiLog(kT21Level, "T21USBHID: Found T21 USB HID device! Device path: %s", path.c_str());
        std::vector<uint8_t> descriptor;
        if (!device->GetReportDescriptor(&descriptor, &error)) {
            ObdiiLog(kT21Level,
                     "T21USBHID: Failed to get the report descriptor! GetLastError() = %u",
                     static_cast<unsigned>(error));
            continue;
        }
        if (!ParseHidReportDescriptor(descriptor.data(), descriptor.size(), &caps_)) {
            ObdiiLog(kT21Level, "T21USBHID: Malformed report descriptor!");
            // The parser writes straight into caps_ before the device is accepted, so a rejected
            // device's values are cleared here; otherwise GetCapabilities would show them on a
            // closed port.
            caps_ = HidCapabilities();
            continue;
        }
        LogCapabilities();
        if (!UsableLengths()) {
            // A report the buffer cannot hold, or none at all, makes the device unusable.
            ObdiiLog(kT21Level,
                     "T21USBHID: Unusable report lengths! Input Report Byte Length: %u Output "
                     "Report Byte Length: %u",
                     caps_.input_length, caps_.output_length);
            caps_ = HidCapabilities();
            continue;
        }
        device_ = std::move(device);
        path_ = path.c_str();
        return true;
    }
    return false;
}

bool ObdiiDataPortT21UsbHid::Close() {
    device_.reset();
    path_ = BaseString();
    caps_ = HidCapabilities();
    return true;
}

bool ObdiiDataPortT21UsbHid::DoReadByte(uint8_t* byte) {
    (void)byte;
    ObdiiLog(kT21Level, "T21USBHID: ReadByte() does not work for T21 USB HID data ports.");
    return false;
}

bool ObdiiDataPortT21UsbHid::DoWriteByte(uint8_t byte) {
    (void)byte;
    ObdiiLog(kT21Level, "T21USBHID: WriteByte() does not work for T21 USB HID data ports.");
    return false;
}

bool ObdiiDataPortT21UsbHid::DoReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count) {
    *count = 0;
    if (!device_) return false;
    const uint32_t payload = caps_.input_length - 1;
    // Tested before the read, so a refused call does not use up a queued report.
    if (size > payload) {
        ObdiiLog(kT21Level, "T21USBHID: Read of %u bytes is longer than the report's %u.\n", size,
                 payload);
        return false;
    }
    uint8_t report[kReportBufferSize];
    std::memset(report, 0, sizeof report);
    int error = 0;
    int n = device_->Read(report, sizeof report, &error);
    if (n < 0) {
        ObdiiLog(kT21Level, "T21USBHID: ReadFile() failed. GetLastError() = %lu.\n",
                 static_cast<unsigned long>(error));
        return false;
    }
    // Zero means that no report was queued. Callers that want to wait must call again, as this
    // read does not block.
    if (n == 0) {
        ObdiiLog(kT21Level, "T21USBHID: ReadBufferWin32() timeout. GetLastError() = %lu.\n",
                 static_cast<unsigned long>(EAGAIN));
        return false;
    }
    // The device node leaves out the report-id byte when the reports are not numbered.
    const uint32_t read_length = static_cast<uint32_t>(n) + (caps_.numbered ? 0 : 1);
    if (read_length != caps_.input_length) {
        ObdiiLog(kT21Level,
                 "T21USBHID: Error: *BytesRead != pCapabilities->InputReportByteLength. *BytesRead "
                 "= %u pCapabilities->InputReportByteLength = %u GetLastError() = %lu.\n",
                 read_length, caps_.input_length, 0ul);
        return false;
    }
    const uint8_t* data = caps_.numbered ? report + 1 : report;
    ObdiiLog(kT21Level, "T21USBHID: Received HID report. Report ID = %u.\n",
             caps_.numbered ? report[0] : 0u);
    // Payload bytes beyond size are dropped with this report; the next call starts on the next
    // report and does not continue this one.
    std::memcpy(buffer, data, size);
    *count = size;
    return true;
}

bool ObdiiDataPortT21UsbHid::DoWriteBuffer(const uint8_t* buffer, uint32_t size) {
    if (!device_) return false;
    if (size > caps_.output_length - 1) {
        ObdiiLog(kT21Level, "T21USBHID: Write of %u bytes is longer than the report's %u.\n", size,
                 caps_.output_length - 1);
        return false;
    }
    uint8_t report[kReportBufferSize];
    std::memset(report, 0, sizeof report);
    report[0] = 0;  // report id
    std::memcpy(report + 1, buffer, size);
    int error = 0;
    // The full report length goes out whatever the size: with output_length 17, a write of 15
    // bytes becomes the id, the 15 bytes and one zero.
    int n = device_->Write(report, caps_.output_length, kWriteWaitMs, &error);
    if (n < 0) {
        ObdiiLog(kT21Level,
                 "T21USBHID: WriteFile() failed. BytesWritten = %u GetLastError() = %lu.\n", 0u,
                 static_cast<unsigned long>(error));
        return false;
    }
    if (n == 0) {
        ObdiiLog(kT21Level,
                 "T21USBHID: WaitForSingleObject() failed. BytesWritten = %u GetLastError() = "
                 "%lu.\n",
                 0u, static_cast<unsigned long>(error));
        return false;
    }
    if (static_cast<uint32_t>(n) != caps_.output_length) {
        ObdiiLog(kT21Level,
                 "T21USBHID: Error: BytesWritten != pCapabilities->OutputReportByteLength. "
                 "BytesWritten = %u pCapabilities->OutputReportByteLength = %u GetLastError() = "
                 "%lu.\n",
                 static_cast<unsigned>(n), caps_.output_length, 0ul);
        return false;
    }
    return true;
}

bool ObdiiDataPortT21UsbHid::DoFlush() {
    if (!device_) return false;
    uint8_t report[kReportBufferSize];
    int error = 0;
    for (int i = 0; i < kMaxFlushReports; ++i) {
        // An empty queue and a read error both end the loop, and the result is true in either
        // case.
        if (device_->Read(report, sizeof report, &error) <= 0) break;
    }
    return true;
}
