// A small vehicle for simulated adaptors: an engine ECU and a transmission ECU that answer SAE
// J1979 requests from a handful of live values (speed, engine speed, coolant temperature), their
// stored and pending trouble codes, the trouble-code counters of the engine ECU and the VIN. Values may be changed from any thread while a simulator
// answers from them.
#ifndef ORV_TESTS_SIM_SIM_VEHICLE_H
#define ORV_TESTS_SIM_SIM_VEHICLE_H

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

// One ECU's answer: the data bytes of one OBD-II message, mode byte first.
struct EcuReply {
    int ecu;  // index: 0 engine, 1 transmission
    std::vector<uint8_t> data;
};

class Vehicle {
public:
    static constexpr int kMaxEcus = 2;
    static constexpr int kAllEcus = -1;

    Vehicle();

    void SetSpeed(int kmh);                                     // 0-255
    void SetRpm(double rpm);                                    // 0-16383.75
    void SetCoolant(int celsius);                               // -40-215
    void SetVin(const std::string& vin);                        // 17 characters
    void SetDtcs(int ecu, const std::vector<uint16_t>& codes);  // two-byte codes, 0x0133 is P0133
    void SetEcuCount(int count);                                // 1 or 2 ECUs answer
    // A speed profile in km/h over the ms since its start: piecewise linear between its
    // corners (ascending ms), the first corner's speed before the first and the last one's
    // after the last. While one is set, PID $0D answers it in whole km/h (rounded, 0-255)
    // instead of SetSpeed's value; until StartSpeedProfile it stands at time 0. An empty list
    // removes the profile.
    struct SpeedPoint {
        double ms;
        double kmh;
    };
    void SetSpeedProfile(const std::vector<SpeedPoint>& corners);
    // The profile's time 0 is now.
    void StartSpeedProfile();
    // The profile's speed in whole km/h at ms since its start; SetSpeed's value without one.
    int ProfileSpeedAt(double ms) const;
    // Bytes B, C and D of the engine ECU's PID $01 answer (the readiness monitors); 07 E5 00
    // until set.
    void SetMonitorBytes(uint8_t b, uint8_t c, uint8_t d);
    // Mode $01 requests of these PIDs go unanswered by every ECU.
    void SetSilentPids(const std::vector<uint8_t>& pids);
    // The engine ECU's oxygen sensors: the location byte of PID $13 (two banks of four) or,
    // with pid1D, of PID $1D (four banks of two), and PID $03's two fuel-system bytes; setting
    // them makes the engine ECU support those PIDs.
    void SetO2Sensors(bool pid1D, uint8_t present, uint8_t fuel1, uint8_t fuel2);
    // One test (id 1 to 10) of the sensor at index 0 to 7 (bit of the location byte), in
    // volts or seconds; Mode $05 answers it on the non-CAN buses and Mode $06 on CAN. Tests
    // not set are refused.
    void SetO2Test(int index, int testId, double value, double minimum, double maximum);
    // Freeze frame 0 of the engine ECU: the trouble code that stored it (also Mode $01 PID
    // $02's) and, of the engine speed ($0C), speed ($0D) and coolant ($05), those listed, at
    // their values now. Mode $02 answers them and PID $02; a clear removes the frame.
    void StoreFreezeFrame(uint16_t dtc, const std::vector<uint8_t>& pids = {0x05, 0x0C, 0x0D});
    void SetPendingDtcs(int ecu, const std::vector<uint16_t>& codes);  // Mode $07
    // The engine ECU's lamp bit of PID $01, set apart from its codes (which do not light it).
    void SetMil(bool on);
    // The engine ECU's Mode $01 counters: PID $02 the code that stored the freeze frame, $21
    // the distance with the lamp on (km), $30 the warm-ups and $31 the distance since the
    // codes were cleared (km), $4D the minutes with the lamp on, $4E the minutes since the
    // clear. Setting them makes the engine ECU support these PIDs; a clear zeroes them.
    struct Counters {
        uint16_t freeze_frame_dtc = 0;
        int mil_distance = 0;
        int warm_ups = 0;
        int clear_distance = 0;
        int mil_minutes = 0;
        int clear_minutes = 0;
    };
    void SetCounters(const Counters& counters);
    // Requests of these modes go unanswered by every ECU (the adaptor says NO DATA).
    void SetSilentModes(const std::vector<uint8_t>& modes);
    int Speed() const;
    double Rpm() const;
    int Coolant() const;
    std::string Vin() const;
    std::vector<uint16_t> Dtcs(int ecu) const;
    std::vector<uint16_t> PendingDtcs(int ecu) const;
    bool Mil() const;
    int EcuCount() const;

    // The answers of the addressed ECU (or of every ECU for kAllEcus) in ECU order; none when no
    // ECU supports the request. Mode $04 clears the addressed ECUs' stored and pending codes, the
    // lamp and the counters. `can` selects the ISO 15765 forms (the VIN and the trouble codes
    // in one message each); the other protocols get the VIN in five messages and trouble codes
    // three to a message.
    std::vector<EcuReply> Answer(const std::vector<uint8_t>& request, int ecu, bool can);

private:
    struct Ecu {
        std::vector<uint8_t> pids;  // supported Mode $01 PIDs (besides 00)
        std::vector<uint16_t> dtcs;
        std::vector<uint16_t> pending;
        bool has_vin = false;
    };

    void AnswerEcu(int index, const std::vector<uint8_t>& request, bool can,
                   std::vector<EcuReply>* out);
    // A Mode $03 or $07 answer of one ECU's list.
    static void AnswerCodes(int index, uint8_t reply_mode, const std::vector<uint16_t>& codes,
                            bool can, std::vector<EcuReply>* out);
    bool Mode01(const Ecu& ecu, uint8_t pid, std::vector<uint8_t>* out) const;
    bool Mode02(uint8_t pid, std::vector<uint8_t>* out) const;
    void AnswerO2Tests(int index, const std::vector<uint8_t>& request, bool can,
                       std::vector<EcuReply>* out) const;
    void AddPid(uint8_t pid);
    // The speed PID $0D answers now: the profile's or SetSpeed's. Under the mutex.
    int CurrentSpeed() const;
    int SpeedAtLocked(double ms) const;

    struct O2Test {
        bool set = false;
        double value = 0, minimum = 0, maximum = 0;
    };
    struct FreezeFrame {
        bool stored = false;
        uint16_t dtc = 0;
        std::vector<uint8_t> pids;
        int speed = 0;
        double rpm = 0;
        int coolant = 0;
    };

    mutable std::mutex mutex_;
    int speed_ = 0;
    std::vector<SpeedPoint> profile_;
    bool profile_started_ = false;
    std::chrono::steady_clock::time_point profile_start_;
    double rpm_ = 800.0;
    int coolant_ = 90;
    std::string vin_ = "1HGCM82633A004352";
    int ecu_count_ = kMaxEcus;
    bool mil_ = false;
    Counters counters_;
    std::vector<uint8_t> silent_modes_;
    Ecu ecus_[kMaxEcus];
    uint8_t monitors_[3] = {0x07, 0xE5, 0x00};
    std::vector<uint8_t> silent_pids_;
    bool o2_pid1D_ = false;
    uint8_t o2_present_ = 0;
    uint8_t fuel_[2] = {0, 0};
    O2Test o2_tests_[8][10];
    FreezeFrame freeze_frame_;
};

}  // namespace sim

#endif  // ORV_TESTS_SIM_SIM_VEHICLE_H
