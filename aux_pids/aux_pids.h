// The PIDs of the auxiliary inputs and of the analog inputs of some pass-through devices. Each
// is made for one code of its device, takes its identity from a fixed table, reads the latest
// reading when scanned and scales it into English and metric values. A device PID looks its
// input up in the context at every scan and never keeps it: inputs are deleted when the
// connection closes while their PIDs stay in the parameter set.
#ifndef ORV_AUX_PIDS_AUX_PIDS_H
#define ORV_AUX_PIDS_AUX_PIDS_H

#include <cstdint>

#include "engine/obdii_pid.h"

class ObdiiAuxInput;

// The common part of the five device classes.
class ObdiiPidAux : public ObdiiPid {
public:
    // One row of a class's identity table.
    struct Identity {
        uint32_t code;
        const char* uniqueId;
        const char* name;
        const char* category;
        const char* englishUnits;
        const char* metricUnits;
        uint32_t englishPrecision;
        uint32_t metricPrecision;
    };

    uint32_t GetCode() const { return code_; }
    bool IsSupported() const override;
    // 801 without the input; 804 when no frame came since the last scaled one.
    ObdiiResultCode DefaultPreScan() override;
    ObdiiResultCode DefaultPostScan() override { return kObdiiSuccess; }
    ObdiiResultCode DefaultPrimaryValidate() override { return kObdiiSuccess; }
    // 801 without the input; else the new value, remembering the frame it came from.
    ObdiiResultCode DefaultScaleValue() override;
    // 802 for a freeze frame.
    ObdiiResultCode ScanOnce(bool freezeFrame, uint32_t frameNumber) override;

protected:
    // The identity row of the code (none found leaves the PID without one).
    ObdiiPidAux(ObdiiLibraryContext* context, uint32_t parameterType, uint32_t auxType,
                uint32_t code, const char* manufacturer, const Identity* table, uint32_t rows);
    virtual ObdiiAuxInput* FindInput() const;
    // The English and metric values of the input's latest reading.
    virtual void Compute(const ObdiiAuxInput& input, double* english, double* metric) const = 0;
    // Ms since the logging start of the frame, 0 when not logging or the frame is older.
    virtual uint32_t TimeStampOf(const ObdiiAuxInput& input) const;

    uint32_t auxType_;
    uint32_t code_;
    uint64_t lastFrameTime_ = 0;
};

class ObdiiPidLm1 : public ObdiiPidAux {
public:
    ObdiiPidLm1(ObdiiLibraryContext* context, uint32_t code);

protected:
    void Compute(const ObdiiAuxInput& input, double* english, double* metric) const override;
};

class ObdiiPidAem : public ObdiiPidAux {
public:
    ObdiiPidAem(ObdiiLibraryContext* context, uint32_t code);

protected:
    void Compute(const ObdiiAuxInput& input, double* english, double* metric) const override;
};

class ObdiiPidTechEdge : public ObdiiPidAux {
public:
    ObdiiPidTechEdge(ObdiiLibraryContext* context, uint32_t code);

protected:
    void Compute(const ObdiiAuxInput& input, double* english, double* metric) const override;
};

// With the import flag it reads the context's data-import device, else the first live RAVKO
// input.
class ObdiiPidRavko : public ObdiiPidAux {
public:
    ObdiiPidRavko(ObdiiLibraryContext* context, uint32_t code, bool import);
    // The address and instance of the reading the code scales.
    static void ReadingOf(uint32_t code, uint32_t* address, uint32_t* instance);

protected:
    ObdiiAuxInput* FindInput() const override;
    void Compute(const ObdiiAuxInput& input, double* english, double* metric) const override;
    uint32_t TimeStampOf(const ObdiiAuxInput& input) const override;

private:
    bool import_;
};

class ObdiiPidZeitronix : public ObdiiPidAux {
public:
    ObdiiPidZeitronix(ObdiiLibraryContext* context, uint32_t code);

protected:
    void Compute(const ObdiiAuxInput& input, double* english, double* metric) const override;
};

// An analog input of the connected pass-through device: kinds 1 (TempDAQ volts) and 2 (TempDAQ
// thermocouple temperature) on channels 1-6, kind 3 (EEPod volts) on channels 1-4.
class ObdiiPidJ2534Analog : public ObdiiPid {
public:
    static const uint32_t kTempDaqReadings = 32;

    ObdiiPidJ2534Analog(ObdiiLibraryContext* context, uint32_t channel, uint32_t kind);
    uint32_t GetChannel() const { return channel_; }
    uint32_t GetKind() const { return kind_; }
    // An interface exists and is the pass-through driver.
    bool IsSupported() const override;
    // Reads the device: 101 without an interface, 106 for another driver, 410 for an unknown
    // kind, 803 when the control fails or answers no usable reading.
    ObdiiResultCode DefaultPreScan() override;
    ObdiiResultCode DefaultPostScan() override { return kObdiiSuccess; }
    ObdiiResultCode DefaultPrimaryValidate() override { return kObdiiSuccess; }
    ObdiiResultCode DefaultScaleValue() override;
    ObdiiResultCode ScanOnce(bool freezeFrame, uint32_t frameNumber) override;
    // The English and metric values of a raw reading of the kind.
    static void Scale(uint32_t kind, uint32_t reading, double* english, double* metric);

private:
    uint32_t channel_;
    uint32_t kind_;
    uint32_t reading_ = 0;
    uint64_t readingTime_ = 0;
};

// Installs the parameter set's factory of these PIDs and the reporter of the RAVKO download's
// frames. The shell calls it once at start-up, before the worker runs.
void ObdiiInstallAuxInputPids();

#endif
