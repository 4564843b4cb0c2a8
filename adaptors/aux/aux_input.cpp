/*
 * Common base of the auxiliary-input drivers and the factory that creates them. A driver owns its
 * port from construction on, sets its line, and collects input either in single reads or in bursts
 * that end with a pause. Changes of the logging state flush the port, so old input is not taken
 * for new readings.
 */
#include "adaptors/aux/aux_input.h"

#include <cstring>

#include "adaptors/aux/aux_devices.h"
#include "adaptors/ports/data_port.h"
#include "adaptors/ports/serial_port.h"
#include "base/base_string.h"
#include "base/clock.h"

ObdiiAuxInput::ObdiiAuxInput(ObdiiLinkHost* host, ObdiiDataPort* port) : host_(host), port_(port) {}

ObdiiAuxInput::~ObdiiAuxInput() { delete port_; }

ObdiiResultCode ObdiiAuxInput::LoggingStart() {
    port_->Flush();
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiAuxInput::LoggingPause() {
    port_->Flush();
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiAuxInput::LoggingResume() {
    port_->Flush();
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiAuxInput::LoggingStop() {
    port_->Flush();
    return kObdiiSuccess;
}

// Defaults for devices without stored data: the import calls are refused, and the import counts as
// done, so a loop waiting for its end stops at once.
ObdiiResultCode ObdiiAuxInput::StartDataImport(void*) { return kObdiiNotImplemented; }
ObdiiResultCode ObdiiAuxInput::DataImportStep(void*) { return kObdiiNotImplemented; }
bool ObdiiAuxInput::IsDataImportDone() const { return true; }
ObdiiResultCode ObdiiAuxInput::EndDataImport() { return kObdiiNotImplemented; }

void ObdiiAuxInput::ApplyLineSettings(uint32_t baud, uint8_t parity) {
    // Only a serial port has line settings; other types skip the cast and are just flushed.
    if (port_->GetDataPortType() == ObdiiDataPort::kSerial)
        static_cast<ObdiiDataPortRs232*>(port_)->SetLineSettings(baud, 8, parity, 0, false);
    port_->Flush();
}

// Gathers one burst. An empty first read returns at once; otherwise reading goes on until kQuietMs
// pass without a byte, and new bytes restart that time.
std::vector<uint8_t> ObdiiAuxInput::ReadUntilQuiet(uint32_t first) {
    std::vector<uint8_t> bytes = ReadOnce(first);
    if (bytes.empty()) return bytes;
    Stopwatch quiet;
    quiet.Start();
    while (quiet.ElapsedMs() < kQuietMs) {
        const std::vector<uint8_t> more = ReadOnce(first);
        if (more.empty()) continue;
        bytes.insert(bytes.end(), more.begin(), more.end());
        quiet.Start();
    }
    return bytes;
}

std::vector<uint8_t> ObdiiAuxInput::ReadOnce(uint32_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t count = 0;
    if (!port_->ReadBuffer(bytes.data(), size, &count)) count = 0;
    // Cuts the buffer to what was read, and a count above the requested size cannot enlarge it.
    bytes.resize(count < size ? count : size);
    return bytes;
}

void ObdiiAuxInput::MarkFrame() {
    const int64_t now = MonotonicTimeMs();
    // 0 means "no frame yet".
    frameTime_ = now > 0 ? static_cast<uint64_t>(now) : 1;
}

// The match is exact and case-sensitive; null or an unknown name gives 0.
uint32_t ObdiiAuxTypeOfName(const char* name) {
    static const struct {
        const char* name;
        uint32_t type;
    } kTypes[] = {
        {"LM-1", ObdiiAuxInput::kTypeLm1},
        {"AEM", ObdiiAuxInput::kTypeAem},
        {"TechEdge", ObdiiAuxInput::kTypeTechEdge},
        {"RAVKO", ObdiiAuxInput::kTypeRavko},
        {"Zeitronix", ObdiiAuxInput::kTypeZeitronix},
    };
    if (name == nullptr) return 0;
    for (const auto& t : kTypes) {
        if (std::strcmp(t.name, name) == 0) return t.type;
    }
    return 0;
}

// On success the new device owns the port and the caller receives the device. On failure *input
// stays null.
ObdiiResultCode CreateAuxInputDevice(const char* portName, uint32_t type, ObdiiLinkHost* host,
                                     ObdiiAuxInput** input) {
    *input = nullptr;
    ObdiiDataPort* port = CreateObdiiDataPort(BaseString(portName ? portName : ""));
    if (port == nullptr) return kObdiiDataPortOpenFailed;
    switch (type) {
        case ObdiiAuxInput::kTypeLm1: *input = new ObdiiAuxInputLm1(host, port); break;
        case ObdiiAuxInput::kTypeAem: *input = new ObdiiAuxInputAem(host, port); break;
        case ObdiiAuxInput::kTypeTechEdge: *input = new ObdiiAuxInputTechEdge(host, port); break;
        case ObdiiAuxInput::kTypeRavko: *input = new ObdiiAuxInputRavko(host, port); break;
        case ObdiiAuxInput::kTypeZeitronix: *input = new ObdiiAuxInputZeitronix(host, port); break;
        // The port is already open when the type is checked and no device has taken it over, so it
        // is deleted here.
        default: delete port; return kObdiiUnknownAuxInputType;
    }
    return kObdiiSuccess;
}
