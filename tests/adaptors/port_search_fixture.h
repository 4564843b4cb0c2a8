// The serial ports the automatic port search sees in the tests: a port that does not exist,
// then the simulator's pseudo-terminal. Installed for the life of the object.
#ifndef ORV_TESTS_ADAPTORS_PORT_SEARCH_FIXTURE_H
#define ORV_TESTS_ADAPTORS_PORT_SEARCH_FIXTURE_H

#include <string>

#include "adaptors/ports/serial_port.h"
#include "base/arrays.h"
#include "base/base_string.h"

class SearchPortList {
public:
    static constexpr const char* kMissingPort = "/dev/orvanetessold-no-such-port";

    explicit SearchPortList(const std::string& pty) {
        Pty() = pty;
        ObdiiDataPortRs232::SetPortEnumerator(&Ports);
    }
    ~SearchPortList() { ObdiiDataPortRs232::SetPortEnumerator(nullptr); }
    SearchPortList(const SearchPortList&) = delete;
    SearchPortList& operator=(const SearchPortList&) = delete;

private:
    static std::string& Pty() {
        static std::string pty;
        return pty;
    }
    static StringArray Ports() {
        StringArray ports;
        ports.Add(BaseString(kMissingPort));
        if (!Pty().empty()) ports.Add(BaseString(Pty().c_str()));
        return ports;
    }
};

#endif  // ORV_TESTS_ADAPTORS_PORT_SEARCH_FIXTURE_H
