// A simulated Ozen interface chip on the far end of a Link, answering from a Vehicle. It hears
// only at 9600 baud (or the rate it is set to), answers commands 0x03-0x08 with the command byte
// and a 16-bit value, acknowledges command 0x02 with 0x06 and takes the next piece the host sends
// as the request, and answers it with vehicle data: 0x02, the record byte count and the records
// of the bus it found (10 bytes on J1850, the K-line and 11-bit CAN, 12 on 29-bit CAN; CAN answers
// split into ISO 15765 frames), or 02 00 when no ECU answers.
#ifndef ORV_TESTS_SIM_SIM_OZEN_H
#define ORV_TESTS_SIM_SIM_OZEN_H

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tests/sim/sim_adaptor.h"
#include "tests/sim/sim_vehicle.h"

namespace sim {

class Ozen : public Adaptor {
public:
    struct Config {
        unsigned baud = 9600;  // 0 hears every rate
        // The found-protocol bits the chip reports before any connect (0: none found yet) and
        // those the ECU connect (0x07) finds.
        uint16_t found = 0x0080;
        uint16_t connect = 0x0080;
        uint16_t serial = 0x1234;
        uint16_t version = 0x0102;
        uint16_t chip_ident = 0x0042;
    };

    // The link and the vehicle are not owned.
    Ozen(Link* link, Vehicle* vehicle, const Config& config);
    ~Ozen() override;

    // The next vehicle-data answer claims this many more record bytes than it carries.
    void OverstateNextCount(uint8_t extra);
    // The next vehicle-data answer is this, whatever was asked.
    void ForceNextData(const std::string& bytes);

    // Every command byte heard, in order (0x02 for each generic request).
    std::vector<uint8_t> Commands() const;
    // The request bytes of every generic request.
    std::vector<std::vector<uint8_t>> Requests() const;
    void ClearHeard();
    uint16_t FoundBits() const;

    // The vehicle data of one answer: the records of every ECU reply on the bus of the bits.
    static std::string VehicleData(uint16_t bits, const std::vector<EcuReply>& replies);

protected:
    void OnBytes(const uint8_t* data, size_t size) override;

private:
    std::string Command(uint8_t command);

    Vehicle* vehicle_;
    Config config_;
    mutable std::mutex mutex_;
    std::vector<uint8_t> commands_;
    std::vector<std::vector<uint8_t>> requests_;
    uint16_t found_;
    uint8_t overstate_ = 0;
    std::string forced_;
    bool expect_request_ = false;  // simulator thread only
};

}  // namespace sim

#endif  // ORV_TESTS_SIM_SIM_OZEN_H
