// A small vehicle for simulated adaptors: an engine ECU and a transmission ECU that answer SAE
// J1979 requests from a handful of live values (speed, engine speed, coolant temperature), their
// stored and pending trouble codes, the trouble-code counters of the engine ECU and the VIN. Values may be changed from any thread while a simulator
// answers from them.
#ifndef ORV_TESTS_SIM_SIM_VEHICLE_H
#define ORV_TESTS_SIM_SIM_VEHICLE_H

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

    mutable std::mutex mutex_;
    int speed_ = 0;
    double rpm_ = 800.0;
    int coolant_ = 90;
    std::string vin_ = "1HGCM82633A004352";
    int ecu_count_ = kMaxEcus;
    bool mil_ = false;
    Counters counters_;
    std::vector<uint8_t> silent_modes_;
    Ecu ecus_[kMaxEcus];
};

}  // namespace sim

#endif  // ORV_TESTS_SIM_SIM_VEHICLE_H
