// A simulated T16 adaptor on the far end of a Link, answering from a Vehicle. It reads 15-byte
// request frames (16 in USB mode, as the T21's reports carry them), ignores frames for another
// destination address, answers a frame whose sum is wrong with error code 2, hears only at its
// own line rate, answers the battery-voltage request, initialises the bus it is set to and
// answers J1979 requests there; a request on another bus gets that bus's no-response error.
// Without a link (USB mode behind a fake HID device) the frames go through Answer.
#ifndef ORV_TESTS_SIM_SIM_T16_H
#define ORV_TESTS_SIM_SIM_T16_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "tests/sim/sim_adaptor.h"
#include "tests/sim/sim_vehicle.h"

namespace sim {

class T16 : public Adaptor {
public:
    enum class Bus { kNone, kJ1850Vpw, kJ1850Pwm, kIso9141, kKwpSlow, kKwpFast, kCan };

    struct Config {
        uint8_t address = 0x22;
        unsigned baud = 19200;  // 9600 or 19200; 0 hears every rate
        Bus bus = Bus::kJ1850Vpw;
        uint8_t battery = 60;  // A/D steps of 0.23 V
        bool usb = false;      // 16-byte frames both ways
        uint8_t version = 0x01;
        uint8_t capabilities = 0x0F;
    };

    // The link (may be null for Answer alone) and the vehicle are not owned.
    T16(Link* link, Vehicle* vehicle, const Config& config);
    ~T16() override;

    // Faults, each for the next request heard (several queue up in order).
    void ForceError(uint8_t code);    // answered by this error response alone
    void AppendError(uint8_t code);   // the answer is followed by this error response
    void CorruptNextSum();            // the first response frame carries a wrong sum
    void TruncateNext(size_t bytes);  // only the first bytes of the answer are written
    void SetAnswerDelay(int ms);      // every answer goes out this long after its request

    // The frames a request frame gets, back to back; empty when the adaptor stays silent.
    std::string Answer(const uint8_t* frame, size_t size);

    // Every request frame heard, in order (destination byte first).
    std::vector<std::vector<uint8_t>> Requests() const;
    std::vector<uint8_t> Commands() const;
    void ClearRequests();
    bool BusInitialised() const;
    // Bytes that came at another line rate than the adaptor's (not heard).
    size_t UnheardBytes() const;

    // Frame helpers for tests: a response frame with its sum, and the sum of a request.
    static std::vector<uint8_t> ResponseFrame(uint8_t address, uint8_t command,
                                              const std::vector<uint8_t>& data, bool usb);
    static uint8_t RequestSum(const uint8_t* frame);

protected:
    void OnBytes(const uint8_t* data, size_t size) override;

private:
    std::string Frame(uint8_t command, const std::vector<uint8_t>& data) const;
    std::string Error(uint8_t code) const;
    std::string Request(uint8_t command, const uint8_t* frame);

    Vehicle* vehicle_;
    Config config_;
    mutable std::mutex mutex_;
    std::vector<std::vector<uint8_t>> requests_;
    std::deque<uint8_t> forced_;
    std::deque<uint8_t> appended_;
    int corrupt_ = 0;
    std::deque<size_t> truncate_;
    int delay_ms_ = 0;
    bool initialised_ = false;
    size_t unheard_ = 0;
    std::string pending_;  // simulator thread only
};

}  // namespace sim

#endif  // ORV_TESTS_SIM_SIM_T16_H
