// The five auxiliary-input drivers. Each keeps the fields of its latest good frame and offers
// the readings its PIDs scale; before the first frame every reading is 0.
#ifndef ORV_ADAPTORS_AUX_AUX_DEVICES_H
#define ORV_ADAPTORS_AUX_AUX_DEVICES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "adaptors/aux/aux_input.h"

// Innovate LM-1 and LC-1, serial protocol 2: 16-bit words, high byte first, 19200 baud.
class ObdiiAuxInputLm1 : public ObdiiAuxInput {
public:
    struct Fields {
        bool recording = false;
        uint32_t function = 0;
        uint32_t afrMultiplier = 0;
        uint32_t lambda = 0;
        uint32_t batteryDivider = 0;
        uint32_t battery = 0;
        uint32_t aux[5] = {0, 0, 0, 0, 0};
    };

    ObdiiAuxInputLm1(ObdiiLinkHost* host, ObdiiDataPort* port);
    uint32_t GetAuxType() const override { return kTypeLm1; }
    ObdiiResultCode Worker() override;

    // One batch as the worker reads it (exposed for the stream's own tests).
    void ProcessBatch(const std::vector<uint8_t>& bytes);
    // The word count a serial-protocol-2 header announces.
    static uint32_t HeaderWordCount(uint16_t header);

    double GetLm1Lambda() const;
    double GetLm1Afr() const;
    double GetLc1Lambda() const;
    double GetLc1Afr() const;
    double GetBatteryVoltage() const;
    double GetAuxVoltage(uint32_t index) const;  // index 0-4
    const Fields& GetLm1() const { return lm1_; }
    const Fields& GetLc1() const { return lc1_; }
    const std::vector<uint16_t>& GetPacket() const { return packet_; }
    bool IsProtocol2() const { return protocol2_; }

private:
    void ParsePacket();
    void ParseLm1(size_t start, size_t end);
    void ParseLc1(size_t start);

    std::vector<uint16_t> packet_;
    bool protocol2_ = false;
    uint16_t header_ = 0;
    Fields lm1_;
    Fields lc1_;
};

// AEM UEGO controller: one decimal number per text line, 9600 baud.
class ObdiiAuxInputAem : public ObdiiAuxInput {
public:
    ObdiiAuxInputAem(ObdiiLinkHost* host, ObdiiDataPort* port);
    uint32_t GetAuxType() const override { return kTypeAem; }
    ObdiiResultCode Worker() override;
    void ProcessBatch(const std::vector<uint8_t>& bytes);

    double GetAfr() const { return afr_; }
    double GetLambda() const { return lambda_; }

private:
    double afr_ = 0.0;
    double lambda_ = 0.0;
};

// TechEdge wideband controller: frames of type 1.5 (12 bytes) and 2.0 (28 bytes), 19200 baud.
class ObdiiAuxInputTechEdge : public ObdiiAuxInput {
public:
    ObdiiAuxInputTechEdge(ObdiiLinkHost* host, ObdiiDataPort* port);
    uint32_t GetAuxType() const override { return kTypeTechEdge; }
    ObdiiResultCode Worker() override;
    void ProcessBatch(const std::vector<uint8_t>& bytes);

    // 0 no frame yet, 1 type 1.5, 2 type 2.0.
    uint32_t GetFrameType() const { return frameType_; }
    double GetLambda() const;
    double GetAfr() const;
    double GetUserVoltage(uint32_t index) const;  // index 1-3
    // The table lookups of type 1.5 frames, by sensor voltage.
    static double LookupLambda(double volts);
    static double LookupAfr(double volts);

private:
    uint32_t Word(uint32_t n) const;

    std::vector<uint8_t> frame_;
    uint32_t frameType_ = 0;
};

// RAVKO sensor modules (frames of 6-bit payload bytes, 19200 baud) and the download of a RAVKO
// data logger's stored readings (150000 baud, even parity).
class ObdiiAuxInputRavko : public ObdiiAuxInput {
public:
    // A frame still open after this many bytes is dropped as invalid.
    static const uint32_t kMaxFrameBytes = 4096;
    static const uint32_t kImportFrameSpacingMs = 100;

    ObdiiAuxInputRavko(ObdiiLinkHost* host, ObdiiDataPort* port);
    uint32_t GetAuxType() const override { return kTypeRavko; }
    ObdiiResultCode Worker() override;
    ObdiiResultCode LoggingStart() override;
    ObdiiResultCode LoggingStop() override;
    ObdiiResultCode StartDataImport(void* userData) override;
    ObdiiResultCode DataImportStep(void* userData) override;
    bool IsDataImportDone() const override { return done_; }
    ObdiiResultCode EndDataImport() override;

    void ProcessBytes(const std::vector<uint8_t>& bytes);

    // The value of the first reading with that address and instance; 0 when none.
    uint32_t GetValue(uint32_t address, uint32_t instance) const;
    bool HasReading(uint32_t address, uint32_t instance) const;
    uint32_t GetReadingCount() const { return static_cast<uint32_t>(addresses_.size()); }
    bool IsImporting() const { return importing_; }
    uint32_t GetFrameCounter() const { return frameCounter_; }
    uint32_t GetSensorCount() const { return sensorCount_; }

private:
    void HandleByte(uint8_t byte);
    bool HandleHeaderByte(uint8_t byte);
    void ProcessBuffer();
    void DecodeFrame(const std::vector<uint8_t>& frame);
    void ReportFrame();

    std::vector<uint8_t> buffer_;
    std::vector<uint16_t> addresses_;
    std::vector<uint8_t> instances_;
    std::vector<uint16_t> values_;
    uint32_t totalBytes_ = 0;
    bool importing_ = false;
    bool expect_[5] = {false, false, false, false, false};
    bool expectCount_ = false;
    uint32_t sensorCount_ = 0;
    bool done_ = true;
    uint32_t frameCounter_ = 0;
};

// Reports the PID values of the RAVKO download's current frame through callback slot 1,
// between the frame start and end that the driver sends. The auxiliary-input PIDs install it;
// without one a downloaded frame reports only its start and end.
typedef void (*ObdiiRavkoImportReporter)(ObdiiLinkHost* host, ObdiiAuxInputRavko* device);
void ObdiiSetRavkoImportReporter(ObdiiRavkoImportReporter reporter);

// Zeitronix wideband controller: 14-byte frames, 9600 baud.
class ObdiiAuxInputZeitronix : public ObdiiAuxInput {
public:
    static const uint32_t kFrameBytes = 14;

    ObdiiAuxInputZeitronix(ObdiiLinkHost* host, ObdiiDataPort* port);
    uint32_t GetAuxType() const override { return kTypeZeitronix; }
    ObdiiResultCode Worker() override;
    void ProcessBytes(const std::vector<uint8_t>& bytes);

    uint32_t GetAfrTimesTen() const { return afr_; }
    uint32_t GetEgt() const { return egt_; }
    uint32_t GetRpmTimer() const { return rpmTimer_; }
    uint32_t GetManifold() const { return manifold_; }
    uint32_t GetThrottle() const { return throttle_; }
    uint32_t GetUser1() const { return user1_; }
    size_t GetBufferedCount() const { return buffer_.size(); }

private:
    std::vector<uint8_t> buffer_;
    uint32_t afr_ = 0;
    uint32_t egt_ = 0;
    uint32_t rpmTimer_ = 0;
    uint32_t manifold_ = 0;
    uint32_t throttle_ = 0;
    uint32_t user1_ = 0;
};

#endif
