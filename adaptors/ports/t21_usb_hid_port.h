// ObdiiDataPortT21UsbHid: the data port of the T21 adaptor, a USB HID device (vendor 0x1808,
// product 0x5555) whose protocol frames travel in input and output reports. Each read takes one
// queued input report and never waits; each write sends one output report, waiting at most
// 50 ms. The devices come from os_hidraw (hidraw on this system, a fake list in tests).
#ifndef ORV_ADAPTORS_PORTS_T21_USB_HID_PORT_H
#define ORV_ADAPTORS_PORTS_T21_USB_HID_PORT_H

#include <cstddef>
#include <cstdint>
#include <memory>

#include "adaptors/ports/data_port.h"
#include "adaptors/ports/os_hidraw.h"
#include "base/base_string.h"

// What a report descriptor says of the device's reports. The byte lengths are those of the
// longest report of each kind and count the report-id byte, also on a device without numbered
// reports (payload + 1); 0 when the device has no report of that kind.
struct HidCapabilities {
    uint32_t usage_page = 0;
    uint32_t usage = 0;
    uint32_t input_length = 0;
    uint32_t output_length = 0;
    uint32_t feature_length = 0;
    bool numbered = false;  // the descriptor declares report ids
};

// False when an item runs past the end of the descriptor.
bool ParseHidReportDescriptor(const uint8_t* bytes, size_t size, HidCapabilities* out);

class ObdiiDataPortT21UsbHid : public ObdiiDataPort {
public:
    static const uint16_t kVendorId = 0x1808;
    static const uint16_t kProductId = 0x5555;
    // Reports of either kind must fit this buffer, report-id byte included.
    static const uint32_t kReportBufferSize = 256;
    static const int kWriteWaitMs = 50;

    ObdiiDataPortT21UsbHid();
    ~ObdiiDataPortT21UsbHid() override;  // closes

    uint32_t GetDataPortType() const override { return kUsbHid; }
    const char* GetTraceName() const override { return "USB"; }
    BaseString GetPortName() const override { return BaseString("T21-USB-HID"); }

    // Opens the devices in name order, keeps the first T21 whose report lengths fit the buffer
    // and closes every other. False when none is found or the port is already open.
    bool Open();
    bool Close();  // always true
    bool IsOpen() const { return device_ != nullptr; }
    const HidCapabilities& GetCapabilities() const { return caps_; }
    const BaseString& GetDevicePath() const { return path_; }

    // Test seam: the devices Open searches; null restores the system's.
    static void SetDeviceList(os_hidraw::DeviceList* list);

protected:
    bool DoReadByte(uint8_t* byte) override;
    bool DoWriteByte(uint8_t byte) override;
    // One input report's payload; size must not exceed it (input length - 1).
    bool DoReadBuffer(uint8_t* buffer, uint32_t size, uint32_t* count) override;
    // One output report: id 0, the bytes, zeros to the output length.
    bool DoWriteBuffer(const uint8_t* buffer, uint32_t size) override;
    // Discards the input reports already queued.
    bool DoFlush() override;

private:
    bool UsableLengths() const;
    void LogCapabilities() const;

    std::unique_ptr<os_hidraw::Device> device_;
    BaseString path_;
    HidCapabilities caps_;
};

#endif  // ORV_ADAPTORS_PORTS_T21_USB_HID_PORT_H
