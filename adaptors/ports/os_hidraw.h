// The Linux layer under the T21 adaptor's USB HID port: hidraw devices behind a small interface,
// so that tests can put a list of fake devices in place of /dev/hidraw*. Only os_hidraw.cpp
// includes the hidraw headers.
#ifndef ORV_ADAPTORS_PORTS_OS_HIDRAW_H
#define ORV_ADAPTORS_PORTS_OS_HIDRAW_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace os_hidraw {

// One open HID device. Every call returns at once or after the bounded wait it is given.
class Device {
public:
    virtual ~Device() {}
    // Vendor and product id; false with errno in *error.
    virtual bool GetIds(uint16_t* vendor, uint16_t* product, int* error) = 0;
    // The report descriptor's bytes; false with errno in *error.
    virtual bool GetReportDescriptor(std::vector<uint8_t>* out, int* error) = 0;
    // One queued input report as the device node delivers it (without the report-id byte when
    // the device has no numbered reports). Never waits: the length, 0 when no report is queued,
    // -1 with errno in *error.
    virtual int Read(uint8_t* buffer, size_t size, int* error) = 0;
    // One output report, report-id byte first, waiting at most wait_ms for the device to take
    // it. The count written, 0 when the wait ran out, -1 with errno in *error.
    virtual int Write(const uint8_t* report, size_t size, int wait_ms, int* error) = 0;
};

class DeviceList {
public:
    virtual ~DeviceList() {}
    // The device nodes present, in name order.
    virtual std::vector<std::string> Paths() = 0;
    // Opens a node for reading and writing, non-blocking; null with errno in *error.
    virtual Device* Open(const std::string& path, int* error) = 0;
};

// /dev/hidraw* of this system.
DeviceList* SystemDeviceList();

}  // namespace os_hidraw

#endif  // ORV_ADAPTORS_PORTS_OS_HIDRAW_H
