// ObdiiAuxInput: a sensor box on a data port of its own (a wideband oxygen controller, an
// exhaust-temperature or multi-sensor module) whose readings become extra PIDs. Every driver is
// receive-only: it reads what its port holds on each engine step, finds complete frames and
// keeps the fields of the latest good one with the monotonic time it arrived. The engine keeps
// the live inputs (and the one data-import device) in its library context; the PIDs that read
// them look the input up at every scan.
#ifndef ORV_ADAPTORS_AUX_AUX_INPUT_H
#define ORV_ADAPTORS_AUX_AUX_INPUT_H

#include <cstdint>
#include <vector>

#include "engine/core/obdii_result_code.h"

class ObdiiDataPort;
class ObdiiLinkHost;

class ObdiiAuxInput {
public:
    enum Type : uint32_t {
        kTypeLm1 = 1,
        kTypeAem = 2,
        kTypeTechEdge = 3,
        kTypeRavko = 4,
        kTypeZeitronix = 5,
    };
    // The quiet time that ends the reads of the drivers that read until the line is idle.
    static const uint32_t kQuietMs = 10;

    // Takes ownership of the port.
    ObdiiAuxInput(ObdiiLinkHost* host, ObdiiDataPort* port);
    virtual ~ObdiiAuxInput();  // deletes the port

    virtual uint32_t GetAuxType() const = 0;
    // One read-and-parse step over what the port already holds; always 0.
    virtual ObdiiResultCode Worker() = 0;
    // Each flushes the port and answers 0.
    virtual ObdiiResultCode LoggingStart();
    virtual ObdiiResultCode LoggingPause();
    virtual ObdiiResultCode LoggingResume();
    virtual ObdiiResultCode LoggingStop();
    // Downloading stored readings: 13 and done unless the device can.
    virtual ObdiiResultCode StartDataImport(void* userData);
    virtual ObdiiResultCode DataImportStep(void* userData);
    virtual bool IsDataImportDone() const;
    virtual ObdiiResultCode EndDataImport();

    // Monotonic ms of the latest good frame; 0 before the first.
    uint64_t GetFrameTime() const { return frameTime_; }
    ObdiiDataPort* GetDataPort() const { return port_; }
    ObdiiLinkHost* GetHost() const { return host_; }

protected:
    // On a serial port: the baud rate and parity (8 data bits, one stop bit, no flow control).
    // Other port kinds are left as they are. Then the port is flushed.
    void ApplyLineSettings(uint32_t baud, uint8_t parity);
    // Up to `first` bytes; when some came, more reads (of at most `first` each) until kQuietMs
    // pass without a byte.
    std::vector<uint8_t> ReadUntilQuiet(uint32_t first);
    // At most `size` bytes, one read.
    std::vector<uint8_t> ReadOnce(uint32_t size);
    void MarkFrame();

private:
    ObdiiAuxInput(const ObdiiAuxInput&) = delete;
    ObdiiAuxInput& operator=(const ObdiiAuxInput&) = delete;

    ObdiiLinkHost* host_;
    ObdiiDataPort* port_;
    uint64_t frameTime_ = 0;
};

// The type code of a type name ("LM-1", "AEM", "TechEdge", "RAVKO", "Zeitronix", compared
// exactly); 0 for any other.
uint32_t ObdiiAuxTypeOfName(const char* name);

// Opens the port with the data-port factory and makes the driver of the type code on it:
// 0 with the driver in *input; 100 when the port does not open; 800 for an unknown code (the
// port is deleted again). Nothing is made for a type name of no driver.
ObdiiResultCode CreateAuxInputDevice(const char* portName, uint32_t type, ObdiiLinkHost* host,
                                     ObdiiAuxInput** input);

#endif
