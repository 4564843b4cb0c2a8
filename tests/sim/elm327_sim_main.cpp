// elm327_sim: the simulated ELM327 as a program of its own, so that the scan tool can be tried
// without a car. It listens on a pseudo-terminal (the default; the program prints the device to
// use as the port, such as /dev/pts/7) or on a TCP port of 127.0.0.1, and drives a small vehicle
// through an endless city cycle.

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"
#include "tests/sim/sim_vehicle.h"

namespace {

// Set by the signal handler and read by main's loop, so a signal ends the loop at its next check,
// after at most about one 100 ms sleep, and the shutdown at the end of main still runs.
std::atomic<bool> g_stop{false};

// The handler does nothing but set the flag, because very little else is allowed inside a signal
// handler; printing, locking and joining threads are left to main.
void OnSignal(int) { g_stop = true; }

void Usage() {
    std::fprintf(
        stderr,
        "usage: elm327_sim [options]\n"
        "  --tcp              listen on a TCP port of 127.0.0.1 instead of a pty\n"
        "  --id TEXT          identification (default \"ELM327 v1.5\"); it decides the chip\n"
        "                     (ELM320, ELM322, ELM323, ELM327, AGV4000, AGV2055, OBDPro,\n"
        "                     OBDKey)\n"
        "  --protocol N       ELM protocol the vehicle speaks, 1-9 (default 6); 0 none\n"
        "  --baud RATE        the adaptor's rate after power-up (default 38400)\n"
        "  --no-brd           refuse ATBRD\n"
        "  --vin VIN          the vehicle's VIN\n"
        "  --dtc CODES        stored trouble codes, e.g. P0133,P0420\n"
        "  --latency MS       the ECUs' answer time (default 20)\n"
        "  --later-ecu MS     the second ECU answers this much after the first (default 0)\n"
        "  --no-pace          replies at once instead of at the line rate\n"
        "  --no-data PID      Mode $01 PID (hex) answered NO DATA at once\n"
        "  --speed-profile L  the vehicle speed from the start of the program instead of the\n"
        "                     city cycle: corners MS:KMH, comma-separated, ascending ms,\n"
        "                     linear between them (e.g. 0:0,5000:0,15000:120,25000:0)\n");
}

// The items of "a,b,c"; an empty text is one empty item.
std::vector<std::string> SplitCommaList(const std::string& list) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        // Without a further comma the count is npos and substr takes the rest of the text. "a,,b"
        // gives "a", "" and "b", and a trailing comma gives a last empty item, which both parsers
        // below reject.
        items.push_back(list.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos) return items;
        start = comma + 1;
    }
}

// "P0133" as the two bytes of Mode $03: the letter in the top two bits.
bool ParseDtc(const std::string& text, uint16_t* code) {
    // The position of a letter here is its two-bit code: P 0, C 1, B 2, U 3. Reordering the string
    // changes the codes.
    static const char kLetters[] = "PCBU";
    if (text.size() != 5) return false;
    const char* letter = std::strchr(kLetters, text[0]);
    // strchr also finds the terminating null of kLetters, so a text starting with a null character
    // would pass as a fifth letter without the second test.
    if (letter == nullptr || text[0] == '\0') return false;
    char* end = nullptr;
    unsigned long digits = std::strtoul(text.c_str() + 1, &end, 16);
    // The digits have the 14 bits below the letter, hence the limit 0x3FFF. "U0100" becomes 3 <<
    // 14 | 0x0100 = 0xC100, and "P0420" stays 0x0420. Nothing is written to code when the text is
    // refused.
    if (*end != '\0' || digits > 0x3FFF) return false;
    *code = static_cast<uint16_t>(((letter - kLetters) << 14) | digits);
    return true;
}

// "0:0,5000:120" as speed-profile corners; false on a malformed list or falling times.
bool ParseSpeedProfile(const std::string& list, std::vector<sim::Vehicle::SpeedPoint>* corners) {
    for (const std::string& item : SplitCommaList(list)) {
        const char* text = item.c_str();
        char* end = nullptr;
        const double ms = std::strtod(text, &end);
        // strtod leaves end at the start when it finds no number, so ":50" fails here, as does an
        // item without a colon.
        if (end == text || *end != ':') return false;
        text = end + 1;
        const double kmh = std::strtod(text, &end);
        if (end == text || *end != '\0') return false;
        // Equal times are accepted; only a time before the previous corner's is refused. Corners
        // already added stay in the vector on failure, so the caller must not use it then.
        if (!corners->empty() && ms < corners->back().ms) return false;
        corners->push_back({ms, kmh});
    }
    return !corners->empty();
}

// A city cycle of 60 s: pull away, cruise, brake, stand; the engine warms up over five minutes.
// With a speed profile the vehicle keeps the profile's speed and the engine speed follows it.
void Drive(sim::Vehicle* vehicle, double seconds, bool profiled) {
    // t is the place within the current cycle and decides the speed; the coolant below uses the
    // whole running time, so warming up does not restart each minute.
    const double t = std::fmod(seconds, 60.0);
    double speed = 0.0;
    if (profiled) {
        speed = vehicle->Speed();
    } else if (t < 15) {
        // Reaches 60 km/h at 15 s, where the cruise takes over at 60 + 5 * sin(0).
        speed = t * 4.0;
    } else if (t < 40) {
        speed = 60.0 + 5.0 * std::sin((t - 15) / 3.0);
    } else if (t < 50) {
        // Falls by 6 km/h each second: 30 km/h at 45 s and 0 at 50 s. From there to the end of the
        // minute speed keeps its initial 0.
        speed = 60.0 - (t - 40) * 6.0;
    }
    // With a profile the speed was read from the vehicle itself, so nothing is written back.
    if (!profiled) vehicle->SetSpeed(static_cast<int>(speed));
    // The remainder by 30 makes the engine speed climb and drop back as if gears were changed: 29
    // km/h gives 1100 + 29 * 60 = 2840, and 30 km/h gives 1100 again. Below 1 km/h the engine
    // idles at 780.
    vehicle->SetRpm(speed < 1 ? 780.0 : 1100.0 + std::fmod(speed, 30.0) * 60.0);
    // Starts at 20 degrees, is 55 after 150 s and reaches 90 at 300 s, where the minimum holds it.
    vehicle->SetCoolant(static_cast<int>(std::min(90.0, 20.0 + seconds * 70.0 / 300.0)));
}

}  // namespace

// Reads the options, opens the link, then runs the adaptor while this thread moves the vehicle's
// values. Exits with 2 for a bad option or value, 1 if the link cannot be opened and 0 after a
// signal or a lost link.
int main(int argc, char** argv) {
    sim::Elm327::Config config;
    config.reset_ms = 300;
    config.search_ms = 300;
    config.bus_init_ms = 1500;
    config.vehicle_ms = 20;
    bool tcp = false;
    bool profiled = false;
    sim::Vehicle vehicle;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value matches none of the branches that need one and ends in
        // the last else, with the usage text.
        const bool has_value = i + 1 < argc;
        if (arg == "--tcp") {
            tcp = true;
        } else if (arg == "--no-pace") {
            config.paced = false;
        } else if (arg == "--later-ecu" && has_value) {
            config.later_ecu_ms = std::atoi(argv[++i]);
        } else if (arg == "--no-data" && has_value) {
            // May be given several times, each adding one PID. The cast keeps the low eight bits
            // of the number.
            config.no_data_pids.push_back(
                static_cast<uint8_t>(std::strtoul(argv[++i], nullptr, 16)));
        } else if (arg == "--no-brd") {
            config.baud_divisor = false;
        } else if (arg == "--id" && has_value) {
            config.identity = argv[++i];
        } else if (arg == "--protocol" && has_value) {
            config.protocol = std::atoi(argv[++i]);
        } else if (arg == "--baud" && has_value) {
            config.baud = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--latency" && has_value) {
            config.vehicle_ms = std::atoi(argv[++i]);
        } else if (arg == "--speed-profile" && has_value) {
            std::vector<sim::Vehicle::SpeedPoint> corners;
            // The increment moves i on to the value, so argv[i] in the message below is the text
            // that was refused.
            if (!ParseSpeedProfile(argv[++i], &corners)) {
                std::fprintf(stderr, "elm327_sim: not a speed profile: %s\n", argv[i]);
                return 2;
            }
            vehicle.SetSpeedProfile(corners);
            profiled = true;
        } else if (arg == "--vin" && has_value) {
            vehicle.SetVin(argv[++i]);
        } else if (arg == "--dtc" && has_value) {
            std::vector<uint16_t> codes;
            for (const std::string& item : SplitCommaList(argv[++i])) {
                uint16_t code;
                if (!ParseDtc(item, &code)) {
                    std::fprintf(stderr, "elm327_sim: not a trouble code: %s\n", item.c_str());
                    return 2;
                }
                codes.push_back(code);
            }
            vehicle.SetDtcs(0, codes);
        } else {
            Usage();
            return 2;
        }
    }

    // Installed before the link is opened: a signal during the setup is remembered in g_stop and
    // ends the loop at its first check.
    signal(SIGINT, OnSignal);
    signal(SIGTERM, OnSignal);

    std::unique_ptr<sim::Link> link;
    std::string where;
    if (tcp) {
        // Kept under its concrete type until the port has been read for the message, then moved
        // into the common base pointer.
        std::unique_ptr<sim::TcpLink> t(new sim::TcpLink);
        if (!t->Listen()) {
            std::perror("elm327_sim: listen");
            return 1;
        }
        where = "tcp://127.0.0.1:" + std::to_string(t->Port());
        link = std::move(t);
    } else {
        std::unique_ptr<sim::PtyLink> p(new sim::PtyLink);
        if (!p->Create()) {
            std::perror("elm327_sim: pseudo-terminal");
            return 1;
        }
        where = p->DevicePath();
        link = std::move(p);
    }
    // Holds plain pointers to the link and the vehicle. Both are declared earlier in main and so
    // are destroyed after it; keep that order.
    sim::Elm327 elm(link.get(), &vehicle, config);
    elm.Start();
    std::printf("Simulated %s, vehicle on protocol %d, at %s", config.identity.c_str(),
                config.protocol, where.c_str());
    if (!tcp) std::printf(" (%u baud)", config.baud);
    std::printf("\nPress Ctrl+C to stop.\n");
    // Output to a pipe is buffered in full, so a script waiting to read the device name would see
    // nothing without the flush.
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    // Started right after the start time is taken, so that the profile and the time passed to
    // Drive begin together.
    vehicle.StartSpeedProfile();
    while (!g_stop && !elm.LinkLost()) {
        // The simulated car's values move ten times a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The time is measured from the start on each round instead of adding up 100 ms steps, so
        // late wake-ups do not make the cycle drift.
        Drive(&vehicle,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              profiled);
    }
    elm.Stop();
    return 0;
}
