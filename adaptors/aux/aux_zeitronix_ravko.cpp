// The two drivers that keep their receive buffer between reads: Zeitronix and RAVKO.
#include <atomic>

#include "adaptors/aux/aux_devices.h"
#include "adaptors/link_host.h"
#include "adaptors/ports/data_port.h"
#include "adaptors/ports/serial_port.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_log.h"

namespace {

// The RAVKO driver below logs at this level too.
const uint32_t kZeitronixDriverLevel = 7;

// One reporter serves every RAVKO driver in the process. It is null until one is set, and atomic
// so that it can be replaced while a driver is reporting.
std::atomic<ObdiiRavkoImportReporter> gRavkoReporter{nullptr};

}  // namespace

// Passing null turns reporting off, since ReportFrame tests the pointer before it calls.
void ObdiiSetRavkoImportReporter(ObdiiRavkoImportReporter reporter) {
    gRavkoReporter.store(reporter);
}

// ---- Zeitronix ----

ObdiiAuxInputZeitronix::ObdiiAuxInputZeitronix(ObdiiLinkHost* host, ObdiiDataPort* port)
    : ObdiiAuxInput(host, port) {
    ApplyLineSettings(9600, ObdiiDataPortRs232::kParityNone);
}

ObdiiResultCode ObdiiAuxInputZeitronix::Worker() {
    // A single read may end in the middle of a frame. That is harmless here because ProcessBytes
    // keeps the tail in buffer_.
    const std::vector<uint8_t> bytes = ReadOnce(128);
    if (bytes.empty()) return kObdiiSuccess;
    ObdiiLog(kZeitronixDriverLevel, "Read %u bytes of data from the Zeitronix device.",
             static_cast<unsigned>(bytes.size()));
    ProcessBytes(bytes);
    return kObdiiSuccess;
}

// Appends the new bytes to what the last read left over and takes out every full frame it finds.
// With several frames in the buffer the fields end up holding the last one.
void ObdiiAuxInputZeitronix::ProcessBytes(const std::vector<uint8_t>& bytes) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    size_t at = 0;
    // Each pass moves on by no more than the bytes the condition has just proved present, so the
    // unsigned difference does not wrap and b stays within the buffer.
    while (buffer_.size() - at >= kFrameBytes) {
        const uint8_t* b = buffer_.data() + at;
        if (b[0] == 0x00 && b[1] == 0x01 && b[2] == 0x02) {
            afr_ = b[3];
            // The two-byte fields arrive low byte first: 0x20 0x03 gives 0x0320 = 800.
            egt_ = static_cast<uint32_t>(b[4] | b[5] << 8);
            rpmTimer_ = static_cast<uint32_t>(b[6] | b[7] << 8);
            manifold_ = static_cast<uint32_t>(b[8] | b[9] << 8);
            throttle_ = b[10];
            user1_ = b[11];
            MarkFrame();
            at += kFrameBytes;
        } else if (b[0] != 0x00) {
            at += 1;
        } else if (b[1] != 0x01) {
            at += 2;
        } else {
            at += 3;
        }
    }
    // Removes only what was examined. A tail shorter than a frame waits for the next read.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(at));
}

// ---- RAVKO ----

ObdiiAuxInputRavko::ObdiiAuxInputRavko(ObdiiLinkHost* host, ObdiiDataPort* port)
    : ObdiiAuxInput(host, port) {
    ApplyLineSettings(19200, ObdiiDataPortRs232::kParityNone);
}

ObdiiResultCode ObdiiAuxInputRavko::Worker() {
    const std::vector<uint8_t> bytes = ReadOnce(4096);
    if (bytes.empty()) return kObdiiSuccess;
    // This running total is restarted by both LoggingStart and LoggingStop.
    totalBytes_ += static_cast<uint32_t>(bytes.size());
    ObdiiLog(kZeitronixDriverLevel,
             "Read %u bytes of data from the RAVKO device (%u bytes total since data logging "
             "started).",
             static_cast<unsigned>(bytes.size()), totalBytes_);
    ProcessBytes(bytes);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiAuxInputRavko::LoggingStart() {
    GetDataPort()->Flush();
    totalBytes_ = 0;
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiAuxInputRavko::LoggingStop() {
    GetDataPort()->Flush();
    totalBytes_ = 0;
    return kObdiiSuccess;
}

void ObdiiAuxInputRavko::ProcessBytes(const std::vector<uint8_t>& bytes) {
    // HandleByte parses only when a start byte arrives, so the call after the loop is what decodes
    // a frame that is complete at the end of this read.
    for (uint8_t byte : bytes) HandleByte(byte);
    ProcessBuffer();
}

// Collects one frame at a time. A byte with the top bit set opens a new frame, and whatever
// remains of the previous one is given up.
void ObdiiAuxInputRavko::HandleByte(uint8_t byte) {
    // During a download the header bytes are consumed here and do not reach the frame buffer.
    if (importing_ && HandleHeaderByte(byte)) return;
    if (byte & 0x80) {
        ObdiiLog(kZeitronixDriverLevel,
                 "RAVKO start bit found, processing existing data (before adding new data)...");
        // Parsing must come before the clear. Otherwise a complete frame followed by another in
        // the same read would be lost.
        ProcessBuffer();
        buffer_.clear();
    }
    buffer_.push_back(byte);
    // A frame that never stops would grow the buffer without bound.
    if (buffer_.size() > kMaxFrameBytes) {
        ObdiiLog(kZeitronixDriverLevel, "Invalid RAVKO data frame!");
        buffer_.clear();
    }
}

// True when the byte belonged to the download header.
bool ObdiiAuxInputRavko::HandleHeaderByte(uint8_t byte) {
    static const uint8_t kExpected[4] = {0xAA, 0x55, 0xAA, 0x55};
    static const char* const kThrown[4] = {
        "RAVKO (Fast Download [0xAA 1]): Throwing out byte 0x%02x.",
        "RAVKO (Fast Download [0x55 2]): Throwing out byte 0x%02x.",
        "RAVKO (Fast Download [0xAA 3]): Throwing out byte 0x%02x.",
        "RAVKO (Fast Download [0x55 4]): Throwing out byte 0x%02x.",
    };
    // The first flag still set names the byte awaited. A wrong byte is thrown out without starting
    // the sequence over: after 0xAA, 0x12, 0x55 the first two flags are down and the third byte is
    // awaited.
    for (uint32_t i = 0; i < 4; ++i) {
        if (!expect_[i]) continue;
        if (byte == kExpected[i])
            expect_[i] = false;
        else
            ObdiiLog(kZeitronixDriverLevel, kThrown[i], byte);
        return true;
    }
    // Bytes are thrown out until 0xFF closes the header. Clearing the buffer keeps anything
    // collected earlier from mixing with the stored readings.
    if (expect_[4]) {
        buffer_.clear();
        if (byte == 0xFF)
            expect_[4] = false;
        else
            ObdiiLog(kZeitronixDriverLevel, "RAVKO (Fast Download): Throwing out byte 0x%02x.",
                     byte);
        return true;
    }
    // The byte after the 0xFF is the sensor count, whatever its value. Later bytes go on to the
    // frame buffer.
    if (expectCount_) {
        expectCount_ = false;
        sensorCount_ = byte;
        ObdiiLog(kZeitronixDriverLevel, "RAVKO (Fast Download): sensor count is 0x%02x.", byte);
        return true;
    }
    return false;
}

void ObdiiAuxInputRavko::ProcessBuffer() {
    for (;;) {
        const bool headerDone = !expect_[0] && !expect_[1] && !expect_[2] && !expect_[3] &&
                                !expect_[4] && !expectCount_;
        // Once the header is complete, 0xFF at a frame's start position ends the download. It has
        // to be tested before the frame search, because 0xFF carries both the start and the stop
        // bit and would pass for a one-byte frame.
        if (importing_ && headerDone && !done_ && !buffer_.empty() && buffer_[0] == 0xFF) {
            done_ = true;
            buffer_.clear();
            return;
        }
        // Bytes before a start byte belong to no frame and are dropped.
        size_t skip = 0;
        while (skip < buffer_.size() && !(buffer_[skip] & 0x80)) {
            ObdiiLog(kZeitronixDriverLevel, "RAVKO: Throwing out byte 0x%02x.", buffer_[skip]);
            ++skip;
        }
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(skip));
        if (buffer_.empty()) return;
        // The stop bit is searched from the start byte onwards. If none is found the partial frame
        // stays in the buffer for the next read.
        size_t end = 0;
        while (end < buffer_.size() && !(buffer_[end] & 0x40)) ++end;
        if (end == buffer_.size()) return;
        const std::vector<uint8_t> frame(buffer_.begin(),
                                         buffer_.begin() + static_cast<std::ptrdiff_t>(end + 1));
        // The frame leaves the buffer before it is decoded, so even one that DecodeFrame rejects
        // is gone and the loop moves on.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(end + 1));
        DecodeFrame(frame);
    }
}

void ObdiiAuxInputRavko::DecodeFrame(const std::vector<uint8_t>& frame) {
    ObdiiLog(kZeitronixDriverLevel, "Processing %u byte data frame from the RAVKO device.",
             static_cast<unsigned>(frame.size()));
    // A frame is a start byte, five bytes for each reading and a stop byte: 7, 12, 17 and so on.
    // The size test comes first because a one-byte frame would make the unsigned subtraction wrap.
    if (frame.size() < 7 || (frame.size() - 2) % 5 != 0) {
        ObdiiLog(kZeitronixDriverLevel, "Invalid RAVKO data frame!");
        return;
    }
    MarkFrame();
    // The three lists are parallel: one index names one reading. They are cleared only after the
    // length check, so a bad frame leaves the previous readings in place.
    addresses_.clear();
    instances_.clear();
    values_.clear();
    // The bounds leave out the start and stop bytes. A 12-byte frame is read at offsets 1 and 6.
    for (size_t i = 1; i + 5 <= frame.size() - 1; i += 5) {
        const uint8_t* b = frame.data() + i;
        // Each byte carries six data bits, as the top two are the start and stop flags. Bytes 0x01
        // 0x02 give 1 * 64 + 2 = 66, and the highest value is 4095.
        const uint16_t address = static_cast<uint16_t>((b[0] & 0x3F) << 6 | (b[1] & 0x3F));
        const uint8_t instance = static_cast<uint8_t>(b[2] & 0x3F);
        const uint16_t value = static_cast<uint16_t>((b[3] & 0x3F) << 6 | (b[4] & 0x3F));
        ObdiiLog(kZeitronixDriverLevel,
                 "Found sensor data - ADDR: 0x%02x INST: 0x%02x DATA: 0x%02x", address, instance,
                 value);
        addresses_.push_back(address);
        instances_.push_back(instance);
        values_.push_back(value);
    }
    // Bytes after the download's end marker are no stored readings.
    if (importing_ && !done_) {
        // Reported after the lists are filled, so that the reporter can read this frame's values
        // from the driver it is handed.
        ReportFrame();
        ++frameCounter_;
    }
}

void ObdiiAuxInputRavko::ReportFrame() {
    // The host may be null or have no callbacks, and then the frame is decoded but not reported.
    ObdiiEventCallbacks* callbacks = GetHost() ? GetHost()->GetEventCallbacks() : nullptr;
    if (callbacks == nullptr) return;
    uint32_t priority = 0;
    callbacks->NotifyLogging(ObdiiEventCallbacks::kLoggingFrameStart, &priority);
    // The pointer is loaded once, so the test and the call use the same reporter even if it is
    // replaced in between. The start and end notices are sent with or without one.
    if (ObdiiRavkoImportReporter reporter = gRavkoReporter.load()) reporter(GetHost(), this);
    callbacks->NotifyLogging(ObdiiEventCallbacks::kLoggingFrameEnd, &priority);
}

// The first match wins. An absent reading also answers 0, so HasReading is needed to tell it from
// a true zero.
uint32_t ObdiiAuxInputRavko::GetValue(uint32_t address, uint32_t instance) const {
    for (size_t i = 0; i < addresses_.size(); ++i) {
        if (addresses_[i] == address && instances_[i] == instance) return values_[i];
    }
    return 0;
}

bool ObdiiAuxInputRavko::HasReading(uint32_t address, uint32_t instance) const {
    for (size_t i = 0; i < addresses_.size(); ++i) {
        if (addresses_[i] == address && instances_[i] == instance) return true;
    }
    return false;
}

ObdiiResultCode ObdiiAuxInputRavko::StartDataImport(void* userData) {
    ObdiiEventCallbacks* callbacks = GetHost() ? GetHost()->GetEventCallbacks() : nullptr;
    // Asked before the port is touched: an answer of 0 cancels with the line settings unchanged,
    // and done_ is set.
    if (callbacks && callbacks->ReportProgress(-1.0, userData) == 0) {
        done_ = true;
        return kObdiiCancelled;
    }
    // The cast is valid only for a serial port, hence the type test. Other kinds keep their
    // settings.
    if (GetDataPort()->GetDataPortType() == ObdiiDataPort::kSerial)
        static_cast<ObdiiDataPortRs232*>(GetDataPort())
            ->SetLineSettings(150000, 8, ObdiiDataPortRs232::kParityEven, 0, false);
    LoggingStart();
    importing_ = true;
    // Arms every stage of HandleHeaderByte, so the frames are read only after the marker bytes and
    // the sensor count have passed.
    for (bool& e : expect_) e = true;
    expectCount_ = true;
    sensorCount_ = 0;
    done_ = false;
    frameCounter_ = 0;
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiAuxInputRavko::DataImportStep(void* userData) {
    ObdiiEventCallbacks* callbacks = GetHost() ? GetHost()->GetEventCallbacks() : nullptr;
    // Cancelling only sets done_; the import state itself is cleared in EndDataImport.
    if (callbacks && callbacks->ReportProgress(-1.0, userData) == 0) {
        done_ = true;
        return kObdiiCancelled;
    }
    return Worker();
}

ObdiiResultCode ObdiiAuxInputRavko::EndDataImport() {
    done_ = true;
    // With this flag down HandleByte skips the header stages and DecodeFrame no longer reports, so
    // the driver is back to live readings.
    importing_ = false;
    for (bool& e : expect_) e = false;
    expectCount_ = false;
    sensorCount_ = 0;
    frameCounter_ = 0;
    return LoggingStop();
}
