// The T21 USB HID port over a list of fake HID devices: the report descriptor's lengths, the
// device search (ids, refused lengths), output and input reports, the byte operations, the
// flush, and the T16 driver connecting on port "USB" through a simulated T16 in USB mode.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "adaptors/interface_base.h"
#include "adaptors/ports/data_port.h"
#include "adaptors/ports/t21_usb_hid_port.h"
#include "adaptors/t16_driver.h"
#include "engine/core/obdii_protocol.h"
#include "tests/base/wait_until.h"
#include "tests/adaptors/fake_hid_devices.h"
#include "tests/adaptors/link_host_fixture.h"
#include "tests/engine/core/log_capture.h"
#include "tests/sim/sim_t16.h"

namespace {

// The wait for an answer that comes: only a broken driver waits it out.
const int32_t kT21AnswerWaitMs = static_cast<int32_t>(testwait::kDeadline.count());

using Bytes = std::vector<uint8_t>;

const uint16_t kT21Vendor = 0x1808;
const uint16_t kT21Product = 0x5555;

// A report's length is its payload bytes plus one for the id, and the id byte is counted even when
// the descriptor declares no report ids: 64 bytes of payload give 65 both for a numbered and for
// an unnumbered report.
TEST(HidReportDescriptor, LengthsCountTheReportIdByte) {
    struct Case {
        const char* name;
        Bytes descriptor;
        bool ok;
        uint32_t input;
        uint32_t output;
        bool numbered;
    };
    // A long item starts with 0xFE, then comes its data size (2 here), its tag and the data, five
    // bytes in all. A parser that read it as a short item would lose its place in the descriptor
    // that follows.
    Bytes long_item = {0xFE, 0x02, 0x10, 0xAA, 0xBB};  // skipped whole
    Bytes with_long = VendorDescriptor(64, 64);
    with_long.insert(with_long.begin(), long_item.begin(), long_item.end());
    // Two numbered input reports: the longer one counts.
    Bytes two = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x85, 0x01,
                 0x95, 0x04, 0x81, 0x02, 0x85, 0x02, 0x95, 0x20, 0x81, 0x02, 0xC0};
    // Push and pop keep the report size across an item of 1-bit fields.
    Bytes pushed = {0x75, 0x08, 0x95, 0x10, 0xA4, 0x75, 0x01, 0x95,
                    0x08, 0x81, 0x02, 0xB4, 0x81, 0x02, 0x91, 0x02};
    // The sums behind the expected lengths: "two reports" has inputs of 4 and 0x20 = 32 bytes, so
    // 32 + 1 = 33, and no output item, so 0. "push pop" has one byte of eight 1-bit fields, then
    // 16 bytes after the pop restores size 8 and count 16: 1 + 16 + 1 = 18 in, 16 + 1 = 17 out.
    // "truncated" announces two data bytes and holds one. An empty descriptor parses, with both
    // lengths 0.
    const Case cases[] = {
        {"unnumbered", VendorDescriptor(64, 64), true, 65, 65, false},
        {"numbered", VendorDescriptor(16, 32, 3), true, 17, 33, true},
        {"long item", with_long, true, 65, 65, false},
        {"two reports", two, true, 33, 0, true},
        {"push pop", pushed, true, 18, 17, false},
        {"truncated", {0x06, 0x00}, false, 0, 0, false},
        {"empty", {}, true, 0, 0, false},
    };
    for (const Case& c : cases) {
        HidCapabilities caps;
        EXPECT_EQ(c.ok, ParseHidReportDescriptor(c.descriptor.data(), c.descriptor.size(), &caps))
            << c.name;
        // After a refused descriptor the contents of caps are not part of the contract, so they
        // are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(c.input, caps.input_length) << c.name;
        EXPECT_EQ(c.output, caps.output_length) << c.name;
        EXPECT_EQ(c.numbered, caps.numbered) << c.name;
    }
    HidCapabilities caps;
    const Bytes d = VendorDescriptor(64, 64);
    ASSERT_TRUE(ParseHidReportDescriptor(d.data(), d.size(), &caps));
    EXPECT_EQ(0xFF00u, caps.usage_page);
    EXPECT_EQ(1u, caps.usage);
}

TEST(T21Port, OtherDevicesAreOpenedCheckedAndClosed) {
    // The first device has a foreign vendor, the second the right vendor with another product. The
    // third has the right ids but its last field makes the open fail, and the last two are equal,
    // so only their order decides between them.
    FakeHidList list({
        {"/dev/hidraw0", 0x046D, 0xC077, VendorDescriptor(8, 8)},
        {"/dev/hidraw1", kT21Vendor, 0x1234, VendorDescriptor(64, 64)},
        {"/dev/hidraw2", kT21Vendor, kT21Product, VendorDescriptor(64, 64), true},
        {"/dev/hidraw3", kT21Vendor, kT21Product, VendorDescriptor(64, 64)},
        {"/dev/hidraw4", kT21Vendor, kT21Product, VendorDescriptor(64, 64)},
    });
    LogCapture log(9);
    ObdiiDataPortT21UsbHid port;
    ASSERT_TRUE(port.Open());
    EXPECT_STREQ("/dev/hidraw3", port.GetDevicePath().c_str());
    // The ids are read from an opened device, so a device that turns out to be another one has to
    // be closed again before the search moves on.
    for (size_t i : {0u, 1u}) {
        EXPECT_TRUE(list.At(i).opened) << i;
        EXPECT_TRUE(list.At(i).closed) << i;
    }
    // A device that cannot be opened does not end the search; its error number goes to the log and
    // the next path is tried.
    EXPECT_FALSE(list.At(2).opened);
    EXPECT_TRUE(list.At(3).opened);
    EXPECT_FALSE(list.At(3).closed);
    EXPECT_FALSE(list.At(4).opened);  // the search ends at the first T21
    EXPECT_TRUE(log.Contains("T21USBHID: HID device Vendor ID: 0x046D Product ID: 0xC077"));
    EXPECT_TRUE(log.Contains("T21USBHID: HID device Vendor ID: 0x1808 Product ID: 0x1234"));
    EXPECT_TRUE(log.Contains("T21USBHID: Failed to open device: /dev/hidraw2 GetLastError() = 13"));
    EXPECT_TRUE(log.Contains("T21USBHID: Found T21 USB HID device! Device path: /dev/hidraw3"));
    EXPECT_TRUE(log.Contains("T21USBHID: Input Report Byte Length: 65"));
    // A second Open while the port is open is refused, and the device found by the first one stays
    // in use until Close.
    EXPECT_FALSE(port.Open());  // already open
    EXPECT_TRUE(port.Close());
    EXPECT_TRUE(list.At(3).closed);
    EXPECT_FALSE(port.IsOpen());
    // The names do not depend on the device.
    EXPECT_STREQ("USB", port.GetTraceName());
    EXPECT_STREQ("T21-USB-HID", port.GetPortName().c_str());
    EXPECT_EQ(150u, port.GetDataPortType());
}

TEST(T21Port, ReportLengthsThatDoNotFitTheBufferRefuseTheDevice) {
    // The item 0x96 carries its count in two bytes, low byte first: 0x2C + 0x01 * 256 = 300, so
    // 301 with the id byte. The output count 0x40 = 64 would fit, which leaves the input length as
    // the only reason to refuse this device.
    Bytes huge = {0x75, 0x08, 0x96, 0x2C, 0x01, 0x81, 0x02, 0x95, 0x40, 0x91, 0x02};  // 300 in
    FakeHidList list({
        {"/dev/hidraw0", kT21Vendor, kT21Product, {0x75, 0x08, 0x95, 0x40, 0x81, 0x02}},  // no out
        {"/dev/hidraw1", kT21Vendor, kT21Product, huge},
        {"/dev/hidraw2", kT21Vendor, kT21Product, VendorDescriptor(255, 255)},  // 256 fits
    });
    LogCapture log(9);
    ObdiiDataPortT21UsbHid port;
    ASSERT_TRUE(port.Open());
    EXPECT_STREQ("/dev/hidraw2", port.GetDevicePath().c_str());
    // Refused devices are closed and the search goes on: one lacks an output report, the other's
    // input length is 301, and the third is accepted with 256 in both directions.
    EXPECT_TRUE(list.At(0).closed);
    EXPECT_TRUE(list.At(1).closed);
    EXPECT_EQ(2u, log.Count("T21USBHID: Unusable report lengths!"));
    EXPECT_EQ(256u, port.GetCapabilities().input_length);
}

// Opens a port on a single fake device with the T21's ids, so that a test only chooses the report
// descriptor and then works on the device's queues.
class T21PortTest : public ::testing::Test {
protected:
    // The list must exist before the port opens, since the port searches it. A failed assertion
    // here leaves only this helper, not the test that called it.
    void Open(const Bytes& descriptor) {
        list_.reset(new FakeHidList({{"/dev/hidraw0", kT21Vendor, kT21Product, descriptor}}));
        port_.reset(new ObdiiDataPortT21UsbHid());
        ASSERT_TRUE(port_->Open());
    }
    // The port goes before the list that holds its open device. Running it twice is harmless,
    // which lets a test call it between two cases.
    void TearDown() override {
        port_.reset();
        list_.reset();
    }
    // Valid only between Open and TearDown, because it reaches into the list.
    FakeHidList::State& Device() { return list_->At(0); }

    std::unique_ptr<FakeHidList> list_;
    std::unique_ptr<ObdiiDataPortT21UsbHid> port_;
};

TEST_F(T21PortTest, OutputReportIsIdZeroTheFrameAndZeros) {
    Open(VendorDescriptor(64, 64));
    Bytes frame(16);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(0xA0 + i);
    ASSERT_TRUE(port_->WriteBuffer(frame.data(), 16));
    ASSERT_EQ(1u, Device().written.size());
    // The report always has the full output length of 1 + 64 bytes: the id at index 0, the frame
    // at 1 to 16, zeros from 17 to 64.
    Bytes want(65, 0);
    std::copy(frame.begin(), frame.end(), want.begin() + 1);
    EXPECT_EQ(want, Device().written[0]);
    // More than the report's payload is refused.
    Bytes big(65, 1);
    EXPECT_FALSE(port_->WriteBuffer(big.data(), 65));
    // The count is still 1, so the refused buffer was not sent in part either.
    EXPECT_EQ(1u, Device().written.size());
}

TEST_F(T21PortTest, InputReportGivesItsPayloadOrCountZero) {
    struct Case {
        const char* name;
        Bytes descriptor;
        Bytes report;   // as the device node delivers it
        uint32_t size;  // asked for
        bool ok;
        Bytes payload;
    };
    // An unnumbered report arrives without an id byte, so its payload starts at index 0. The
    // numbered one below is 1 + 16 bytes long, and its payload starts at index 1.
    Bytes report64(64, 0);
    report64[0] = 0x22;
    report64[1] = 0x83;
    Bytes numbered(17, 0);
    numbered[0] = 0x05;  // report id
    numbered[1] = 0x22;
    numbered[2] = 0x83;
    // A report has to match the descriptor's length exactly: 10 bytes where 64 are due and 20
    // where 16 are due are both refused. Asking for fewer bytes than the payload gives its
    // beginning, 16 of 64, while asking for 16 of a payload of 8 fails.
    const Case cases[] = {
        {"unnumbered", VendorDescriptor(64, 64), report64, 16, true,
         Bytes(report64.begin(), report64.begin() + 16)},
        {"numbered", VendorDescriptor(16, 16, 5), numbered, 16, true,
         Bytes(numbered.begin() + 1, numbered.end())},
        {"short report", VendorDescriptor(64, 64), Bytes(10, 0x22), 16, false, {}},
        {"long report", VendorDescriptor(16, 16), Bytes(20, 0x22), 16, false, {}},
        {"more than the payload", VendorDescriptor(8, 8), Bytes(8, 0x22), 16, false, {}},
    };
    for (const Case& c : cases) {
        Open(c.descriptor);
        Device().input.push_back(c.report);
        uint8_t buffer[64] = {};
        // Starts at a value no case expects, so a port that leaves the count untouched on failure
        // is noticed.
        uint32_t count = 99;
        EXPECT_EQ(c.ok, port_->ReadBuffer(buffer, c.size, &count)) << c.name;
        if (c.ok) {
            EXPECT_EQ(c.size, count) << c.name;
            EXPECT_EQ(c.payload, Bytes(buffer, buffer + count)) << c.name;
        } else {
            EXPECT_EQ(0u, count) << c.name;
        }
        // Ends the case by hand: the next Open replaces the list first, and the old port must not
        // still be open on it.
        TearDown();
    }
}

TEST_F(T21PortTest, EmptyPollReturnsFalseAtOnceAndByteOperationsFail) {
    Open(VendorDescriptor(64, 64));
    LogCapture log(9);
    uint8_t buffer[16];
    uint32_t count = 5;
    EXPECT_FALSE(port_->ReadBuffer(buffer, 16, &count));
    EXPECT_EQ(0u, count);
    EXPECT_EQ(1, Device().reads);  // one look at the queue, no waiting loop
    EXPECT_TRUE(log.Has("T21USBHID: ReadBufferWin32() timeout."));
    uint8_t byte = 0;
    EXPECT_FALSE(port_->ReadByte(&byte));
    EXPECT_FALSE(port_->WriteByte(0x41));
    EXPECT_TRUE(log.Contains("T21USBHID: ReadByte() does not work for T21 USB HID data ports."));
    EXPECT_TRUE(log.Contains("T21USBHID: WriteByte() does not work for T21 USB HID data ports."));
    // WriteByte does not wrap its byte in a report; nothing reaches the device.
    EXPECT_TRUE(Device().written.empty());
}

TEST_F(T21PortTest, FlushDiscardsTheQueuedReports) {
    Open(VendorDescriptor(16, 16));
    for (int i = 0; i < 3; ++i) Device().input.push_back(Bytes(16, static_cast<uint8_t>(i)));
    port_->Flush();
    EXPECT_TRUE(Device().input.empty());
    // The value 9 differs from the flushed 0, 1 and 2, so reading it back shows that no old report
    // was kept inside the port either.
    Device().input.push_back(Bytes(16, 9));
    uint8_t buffer[16];
    uint32_t count = 0;
    ASSERT_TRUE(port_->ReadBuffer(buffer, 16, &count));
    EXPECT_EQ(9, buffer[0]);
}

TEST(T21PortFactory, HidNameMakesTheUsbPortWhenADeviceIsThere) {
    for (const char* name : {"T21-USB-HID", "t21-usb-hid"}) {
        {
            // The ids belong to another device, so the factory gives no port at all. The inner
            // block ends this list before the next one is made.
            FakeHidList none({{"/dev/hidraw0", 0x046D, 0xC077, VendorDescriptor(8, 8)}});
            EXPECT_EQ(nullptr, CreateObdiiDataPort(BaseString(name))) << name;
        }
        FakeHidList list({{"/dev/hidraw0", kT21Vendor, kT21Product, VendorDescriptor(64, 64)}});
        std::unique_ptr<ObdiiDataPort> port(CreateObdiiDataPort(BaseString(name)));
        ASSERT_NE(nullptr, port) << name;
        EXPECT_EQ(ObdiiDataPort::kUsbHid, port->GetDataPortType());
    }
}

TEST(T21Driver, ConnectsOnPortUsbThroughTheSimulatedT16) {
    FakeHidList list({{"/dev/hidraw0", kT21Vendor, kT21Product, VendorDescriptor(64, 64)}});
    sim::Vehicle vehicle;
    vehicle.SetSpeed(64);
    sim::T16::Config config;
    config.usb = true;
    config.baud = 0;
    sim::T16 t16(nullptr, &vehicle, config);
    // Joins the fake device to the simulator, which then answers the output reports. This must be
    // done before the driver connects.
    list.At(0).t16 = &t16;
    TestLinkHost host;
    ObdiiInterface* created = nullptr;
    ASSERT_EQ(kObdiiSuccess, CreateObdiiInterface(BaseString("T16"), BaseString("T21"),
                                                  BaseString("USB"), &host, &created));
    // The caller owns the created driver. Declared after the host, the simulator and the list, it
    // is destroyed before them.
    std::unique_ptr<ObdiiInterface> driver(created);
    LogCapture log(7);
    ASSERT_EQ(kObdiiSuccess, driver->OpenConnection(kProtocolObdiiJ1850Vpw));
    EXPECT_TRUE(log.Contains("Found T21 USB HID device!\n"));
    EXPECT_FALSE(log.Has("Trying 19200 baud"));
    // Every output report: id 0, the 15-byte frame, its zero byte, zeros to the length.
    ASSERT_FALSE(list.At(0).written.empty());
    const Bytes& first = list.At(0).written[0];
    ASSERT_EQ(65u, first.size());
    const Bytes battery = {0x00, 0x22, 0x83};
    EXPECT_EQ(battery, Bytes(first.begin(), first.begin() + 3));
    EXPECT_EQ(0x83, first[15]);  // the sum
    // Index 0 is the id, 1 to 15 the frame, 16 its zero byte and 17 to 64 the padding, so 65 - 16
    // = 49 zeros follow the sum.
    EXPECT_EQ(Bytes(49, 0), Bytes(first.begin() + 16, first.end()));

    // Service 0x01 with parameter 0x0D asks for the vehicle speed, one byte in km/h. The answer is
    // 0x41, 0x0D and the speed, so byte 2 is the 64 set on the vehicle above.
    ObdiiJ1979Message request(0x01, 0x0D);
    request.SetValidProtocolsFromCode(kProtocolAllObdii);
    ASSERT_TRUE(driver->SendObdiiMessage(request, true));
    ObdiiMessage answer;
    ASSERT_EQ(1, driver->ReceiveResponse(request, &answer, kT21AnswerWaitMs));
    EXPECT_EQ(64, answer.GetDataByte(2));
}

// Runs against the real system's list, which may be empty; the loop then checks nothing and only
// the failing open is tested.
TEST(HidrawDevices, SystemListIsInNumberOrderAndOpenReportsErrno) {
    os_hidraw::DeviceList* list = os_hidraw::SystemDeviceList();
    long previous = -1;
    for (const std::string& path : list->Paths()) {
        ASSERT_EQ(0u, path.rfind("/dev/hidraw", 0)) << path;
        // The number starts after the 11 characters of "/dev/hidraw". Comparing numbers puts
        // hidraw10 after hidraw9, where a comparison of texts would not, and the start at -1 lets
        // hidraw0 pass.
        const long n = std::strtol(path.c_str() + 11, nullptr, 10);
        EXPECT_GT(n, previous) << path;
        previous = n;
    }
    int error = 0;
    EXPECT_EQ(nullptr, list->Open("/dev/orvanetessold-no-such-hidraw", &error));
    EXPECT_EQ(ENOENT, error);
}

}  // namespace
