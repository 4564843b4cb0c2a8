// A simulated AVT838 or AVT841 adaptor on the far end of a Link, answering from a Vehicle. It
// hears only at its own line rate, reads packets in the three header forms (0xTN, 0x11 with one
// length byte, 0x12 with two), answers the operating-mode request (D0), the mode switch (E1),
// the transmit-acknowledgement switch (52 40) and, as an AVT841, the restart (F1 A5); type-0
// packets are J1850 VPW vehicle messages, answered by one type-0 packet per ECU with its status
// byte.
#ifndef ORV_TESTS_SIM_SIM_AVT_H
#define ORV_TESTS_SIM_SIM_AVT_H

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "tests/sim/sim_adaptor.h"
#include "tests/sim/sim_vehicle.h"

namespace sim {

class Avt : public Adaptor {
public:
    struct Config {
        int model = 838;         // 838 or 841
        unsigned baud = 115200;  // the adaptor's line rate; 0 hears every rate
        uint8_t mode = 0x01;     // operating mode before the switch
        uint8_t status = 0x00;   // status byte of vehicle messages
        bool bus = true;         // false: the vehicle never answers
    };

    // The link and the vehicle are not owned.
    Avt(Link* link, Vehicle* vehicle, const Config& config);
    ~Avt() override;

    // Faults, each for the next command of its kind.
    void WrongAcknowledgement();  // 52 40 v answered with 62 40 and another value
    void WrongModeAnswer();       // D0 answered by a 2-byte packet with header 0x81

    // Every packet heard, in order, header first.
    std::vector<std::vector<uint8_t>> Packets() const;
    // The first byte of every packet heard.
    std::vector<uint8_t> Headers() const;
    void ClearPackets();
    size_t UnheardBytes() const;
    // The line rates the driver's bytes came at, in order, each change once.
    std::vector<unsigned> Rates() const;

    // The packet of a vehicle message from the adaptor: 0x0N, the status byte, the bytes.
    static std::string VehiclePacket(uint8_t status, const std::vector<uint8_t>& bytes);

protected:
    void OnBytes(const uint8_t* data, size_t size) override;

private:
    std::string Answer(const std::vector<uint8_t>& packet);

    Vehicle* vehicle_;
    Config config_;
    mutable std::mutex mutex_;
    std::vector<std::vector<uint8_t>> packets_;
    uint8_t mode_;
    int wrong_ack_ = 0;
    int wrong_mode_ = 0;
    size_t unheard_ = 0;
    std::vector<unsigned> rates_;
    std::string pending_;  // simulator thread only
};

}  // namespace sim

#endif  // ORV_TESTS_SIM_SIM_AVT_H
