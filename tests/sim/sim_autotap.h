// A simulated Autotap (LDV) adaptor on the far end of a Link, answering from a Vehicle. It reads
// checksummed LDV messages (start byte 0x01, L1, part 1, L2, part 2, sum) at its own line rate
// only, answers the firmware version (2.x or 3.x), date, model, serial number, current protocol
// and command 0x13, reboots on 0x22 and then stays silent for its auto-detection delay, switches
// its own rate on the divisor command (12: 19200, 2: 115200) after answering it, and answers
// vehicle messages (0x40 functional, 0x41 physical) with one LDV message per J1850 / K-line
// message or per CAN frame.
#ifndef ORV_TESTS_SIM_SIM_AUTOTAP_H
#define ORV_TESTS_SIM_SIM_AUTOTAP_H

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tests/sim/sim_adaptor.h"
#include "tests/sim/sim_vehicle.h"

namespace sim {

class Autotap : public Adaptor {
public:
    struct Config {
        uint8_t major = 3;
        uint16_t minor = 2;
        uint8_t date[3] = {5, 11, 24};  // year, month, day as the adaptor sends them
        std::string model = "LDV-2";
        std::string serial = "SN00012345";
        // The protocol number auto-detection finds: 1 VPW, 2 PWM, 3 ISO 9141, 5 KWP fast,
        // 6/7 CAN 11/29-bit 500 kbit/s, 8/9 at 250 kbit/s; 0 none.
        uint8_t protocol = 6;
        uint8_t supported = 0x01;  // the answer to command 0x13
        int autodetect_ms = 0;     // silence after a reboot
        unsigned baud = 19200;     // the rate at power-up
    };

    struct Message {
        std::vector<uint8_t> part1;
        std::vector<uint8_t> part2;
    };

    // The link and the vehicle are not owned.
    Autotap(Link* link, Vehicle* vehicle, const Config& config);
    ~Autotap() override;

    // The next firmware-version answer carries only the major version and one minor byte
    // (L1 = 3).
    void ShortVersionAnswer();
    // The model and serial answers carry these bytes after their response byte in place of the
    // configured texts.
    void SetModelAnswer(const std::vector<uint8_t>& bytes);
    void SetSerialAnswer(const std::vector<uint8_t>& bytes);

    // Every message heard with a good sum, in order.
    std::vector<Message> Messages() const;
    std::vector<uint8_t> Commands() const;  // part-1 byte 0 of each
    void ClearMessages();
    unsigned Baud() const { return baud_.load(); }
    size_t UnheardBytes() const;

    // An LDV message with its start byte and sum.
    static std::string Frame(const std::vector<uint8_t>& part1, const std::vector<uint8_t>& part2);

protected:
    void OnBytes(const uint8_t* data, size_t size) override;

private:
    std::string Answer(const Message& message);
    std::string VehicleAnswer(const Message& message);

    Vehicle* vehicle_;
    Config config_;
    std::atomic<unsigned> baud_;
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
    int short_version_ = 0;
    std::vector<uint8_t> model_answer_;
    std::vector<uint8_t> serial_answer_;
    bool model_set_ = false;
    bool serial_set_ = false;
    std::chrono::steady_clock::time_point detecting_until_;
    size_t unheard_ = 0;
    std::string pending_;  // simulator thread only
};

}  // namespace sim

#endif  // ORV_TESTS_SIM_SIM_AUTOTAP_H
