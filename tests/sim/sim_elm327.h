// A simulated ELM327 (and the ELM320/322/323 and compatible chips that answer the same AT
// command language) on the far end of a Link, answering from a Vehicle. It behaves as the real
// chip does on the wire: the echo until ATE0, "\r\r>" after every answer, the "SEARCHING..."
// stage of the automatic protocol search, "BUS INIT: ...OK" on ISO 9141 / ISO 14230, headers
// with ATH1 (with the check byte on the J1850 and ISO lines), CAN frames of 11- and 29-bit
// identifiers with ISO 15765-2 multi-frame answers, several ECUs answering, the response-count
// digit of version 1.3 and later, the ATST wait after the last answer, a carriage return alone
// repeating the last command, and baud switching with ATBRD (and ATSCS on the OBDPro).
//
// On a pseudo-terminal the simulator has a UART rate of its own: it hears only what the driver
// sends at that rate, and what it writes at another rate arrives as garbage. Replies are paced
// at the line rate (characters per second of 8N1), since a pseudo-terminal is not slowed by the
// baud rate. Sockets carry everything at once.
#ifndef ORV_TESTS_SIM_SIM_ELM327_H
#define ORV_TESTS_SIM_SIM_ELM327_H

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "tests/sim/sim_adaptor.h"
#include "tests/sim/sim_vehicle.h"

namespace sim {

class Elm327 : public Adaptor {
public:
    struct Config {
        // The answer to ATI and the reset banner. It decides the chip: "ELM320" J1850 PWM only,
        // "ELM322" J1850 VPW only, "ELM323" and "AGV2055" ISO 9141 / ISO 14230 only, anything else
        // every protocol; and the dialect: "AGV..." (ATPA, ATCA, ATN, no ATST), "OBDKey" (ATPA,
        // ATCA, ATDP texts of its own, 11-bit identifiers as two bytes, no ATST), "OBDPro" (ATSCS).
        std::string identity = "ELM327 v1.5";
        int protocol = 6;           // ELM protocol number (1-9) the vehicle speaks; 0: no vehicle
        unsigned baud = 38400;      // UART rate after power-up and ATZ; 0 hears every rate
        bool baud_divisor = true;   // ATBRD understood (a genuine ELM327 of v1.2 or later)
        bool ready_or_not = false;  // answers the 01 03 probe of a Ready-or-Not adaptor
        bool paced = true;          // replies at the line rate
        int reset_ms = 10;          // ATZ
        int search_ms = 20;         // the automatic protocol search
        int bus_init_ms = 100;      // an ISO 9141 / ISO 14230 initialisation
        int vehicle_ms = 0;         // the ECUs' answer time
        int later_ecu_ms = 0;       // each further ECU answers this much after the one before
        std::vector<uint8_t> no_data_pids;  // Mode $01 PIDs answered "NO DATA" at once
    };

    // One line the driver sent: the driver's line rate when it came, whether the simulator heard
    // it (the rates matched), and the text without its carriage return.
    struct Command {
        unsigned baud;
        bool heard;
        std::string line;
    };

    // The link and the vehicle are not owned and must outlive the simulator.
    Elm327(Link* link, Vehicle* vehicle, const Config& config);
    Elm327(Link* link, Vehicle* vehicle);
    ~Elm327() override;

    // Faults on top of those of Adaptor. The next OBD-II request (not an AT command) is answered
    // with this text in place of the vehicle's answer ("NO DATA", "BUFFER FULL", "STOPPED", "CAN
    // ERROR", "BUS INIT: ...ERROR", "UNABLE TO CONNECT", ...); several are used in order.
    void ForceAnswer(const std::string& text);
    // The final '>' of every answer goes out gap_ms after the rest ("OK" and ">" in two reads).
    void SetSplitPrompt(int gap_ms);

    std::vector<Command> Commands() const;
    // The lines heard, in order.
    std::vector<std::string> HeardLines() const;
    void ClearCommands();

    // The chip's state as the driver left it.
    bool EchoOn() const;
    bool HeadersOn() const;
    bool LineFeedsOn() const;
    unsigned UartBaud() const;
    int CurrentProtocol() const;     // 0 while no protocol is connected
    uint8_t TimeoutValue() const;    // ATST
    std::string HeaderText() const;  // the last ATSH argument, empty when none

protected:
    void OnBytes(const uint8_t* data, size_t size) override;

private:
    enum Dialect { kElm, kAgv, kObdKey, kObdPro };

    void ResetState();
    bool RateMatches() const;
    unsigned DriverRate() const;
    // Writes through the line: line feeds after carriage returns with ATL1, garbage at a rate the
    // driver does not listen at, and the split-prompt fault.
    void Out(const std::string& text);
    void OutRaw(const std::string& bytes);
    void OnLine(const std::string& raw, bool heard);
    std::string AtCommand(const std::string& cmd, const std::string& echo);
    void Request(const std::string& cmd, const std::string& echo);
    bool Connect(std::string* out);
    void BaudDivisor(unsigned divisor, const std::string& echo);
    int Target() const;
    std::string FormatReply(const EcuReply& reply) const;
    std::string Bytes(const std::vector<uint8_t>& bytes) const;
    std::string Describe(int protocol) const;
    bool Supports(int protocol) const;
    bool Is327() const { return chip_protocols_.size() == 9; }
    unsigned WaitMs() const { return 4u * timeout_; }

    Vehicle* vehicle_;
    Config config_;
    Dialect dialect_;
    std::vector<int> chip_protocols_;
    int major_ = 0;
    int minor_ = 0;

    mutable std::mutex state_mutex_;
    std::vector<Command> commands_;
    std::deque<std::string> forced_;
    int split_prompt_ms_ = 0;

    // Simulator thread state (read by the accessors under the lock).
    std::string line_;
    std::string last_command_;  // repeated by a carriage return alone
    bool line_garbled_ = false;
    uint8_t previous_control_ = 0;
    unsigned uart_baud_ = 0;
    bool echo_ = true;
    bool linefeeds_ = false;
    bool headers_ = false;
    bool spaces_ = true;
    bool memory_ = true;
    uint8_t timeout_ = 0x32;
    unsigned brt_ms_ = 75;
    int setting_ = 0;            // selected protocol, 0 automatic
    bool setting_auto_ = true;   // search when the selected protocol fails
    int saved_ = 0;              // protocol kept in memory across ATZ
    int current_ = 0;            // connected protocol
    bool current_auto_ = false;  // found by the search
    bool header_set_ = false;
    uint8_t header_[3] = {0, 0, 0};
    std::string header_text_;
};

}  // namespace sim

#endif  // ORV_TESTS_SIM_SIM_ELM327_H
