// A list of fake HID devices in place of /dev/hidraw*, for the T21 port and driver tests. Each
// device has its ids and report descriptor; input reports are queued by the test or by a
// simulated T16 in USB mode that answers every output report. The list records which devices
// were opened and closed and every report written.
#ifndef ORV_TESTS_ADAPTORS_FAKE_HID_DEVICES_H
#define ORV_TESTS_ADAPTORS_FAKE_HID_DEVICES_H

#include <cerrno>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "adaptors/ports/os_hidraw.h"
#include "adaptors/ports/t21_usb_hid_port.h"
#include "tests/sim/sim_t16.h"

// A descriptor of vendor-defined input and output reports of `input` and `output` bytes, with
// report id `id` when it is not 0.
inline std::vector<uint8_t> VendorDescriptor(uint8_t input, uint8_t output, uint8_t id = 0) {
    std::vector<uint8_t> d = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01};
    if (id != 0) d.insert(d.end(), {0x85, id});
    d.insert(d.end(), {0x75, 0x08, 0x95, input, 0x09, 0x01, 0x81, 0x02});
    d.insert(d.end(), {0x95, output, 0x09, 0x01, 0x91, 0x02, 0xC0});
    return d;
}

struct FakeHidDef {
    std::string path;
    uint16_t vendor;
    uint16_t product;
    std::vector<uint8_t> descriptor;
    bool open_fails = false;
};

class FakeHidList : public os_hidraw::DeviceList {
public:
    struct State {
        FakeHidDef def;
        bool opened = false;
        bool closed = false;
        std::deque<std::vector<uint8_t>> input;  // as the device node delivers them
        std::vector<std::vector<uint8_t>> written;
        int reads = 0;
        sim::T16* t16 = nullptr;  // answers each output report when set
    };

    explicit FakeHidList(const std::vector<FakeHidDef>& defs) {
        for (const FakeHidDef& s : defs) {
            states_.push_back(State());
            states_.back().def = s;
        }
        ObdiiDataPortT21UsbHid::SetDeviceList(this);
    }
    ~FakeHidList() override { ObdiiDataPortT21UsbHid::SetDeviceList(nullptr); }

    State& At(size_t i) { return states_[i]; }

    std::vector<std::string> Paths() override {
        std::vector<std::string> out;
        for (const State& s : states_) out.push_back(s.def.path);
        return out;
    }

    os_hidraw::Device* Open(const std::string& path, int* error) override {
        for (State& s : states_) {
            if (s.def.path != path) continue;
            if (s.def.open_fails) {
                *error = EACCES;
                return nullptr;
            }
            s.opened = true;
            return new Device(&s);
        }
        *error = ENOENT;
        return nullptr;
    }

private:
    class Device : public os_hidraw::Device {
    public:
        explicit Device(State* state) : s_(state) {}
        ~Device() override { s_->closed = true; }
        bool GetIds(uint16_t* vendor, uint16_t* product, int*) override {
            *vendor = s_->def.vendor;
            *product = s_->def.product;
            return true;
        }
        bool GetReportDescriptor(std::vector<uint8_t>* out, int*) override {
            *out = s_->def.descriptor;
            return true;
        }
        int Read(uint8_t* buffer, size_t size, int*) override {
            ++s_->reads;
            if (s_->input.empty()) return 0;
            std::vector<uint8_t> report = s_->input.front();
            s_->input.pop_front();
            const size_t n = std::min(size, report.size());
            std::memcpy(buffer, report.data(), n);
            return static_cast<int>(n);
        }
        int Write(const uint8_t* report, size_t size, int, int*) override {
            s_->written.emplace_back(report, report + size);
            if (s_->t16 != nullptr && size > 1) {
                // The simulator answers with 16-byte frames; each goes out as one input report of
                // the device's payload length (no report-id byte: the reports are unnumbered).
                const std::string reply =
                    s_->t16->Answer(report + 1, std::min<size_t>(16, size - 1));
                HidCapabilities caps;
                ParseHidReportDescriptor(s_->def.descriptor.data(), s_->def.descriptor.size(),
                                         &caps);
                for (size_t pos = 0; pos + 16 <= reply.size(); pos += 16) {
                    std::vector<uint8_t> in(caps.input_length - 1, 0);
                    std::memcpy(in.data(), reply.data() + pos, 16);
                    s_->input.push_back(in);
                }
            }
            return static_cast<int>(size);
        }

    private:
        State* s_;
    };

    std::deque<State> states_;
};

#endif  // ORV_TESTS_ADAPTORS_FAKE_HID_DEVICES_H
