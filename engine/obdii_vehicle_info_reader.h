#ifndef ORV_ENGINE_OBDII_VEHICLE_INFO_READER_H
#define ORV_ENGINE_OBDII_VEHICLE_INFO_READER_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "engine/core/obdii_result_code.h"

class ObdiiDiagnosticSystem;
class ObdiiInterface;
class ObdiiLibraryContext;
class ObdiiMessageList;

// What the vehicle's control modules say about themselves: which ECUs answer, and for each its
// VIN, calibration ids (CALID), calibration verification numbers (CVN) and OBD-compliance type.
// The SAE J1979 Mode $09 way and four manufacturer ways of reading a VIN (three GM ones and
// the Ford VID block) are known. This class makes the requests and reads the answers; where the
// results go is its subclass's (ObdiiVehicleInfo writes the module-information document).
//
// Requests are sent with generated headers, functional ones on every legislated protocol, and
// every answer is waited for within the OBD-II response time-out.
class ObdiiVehicleInfoReader {
public:
    // Data types of the recorded items.
    enum : uint32_t { kDataVin = 1, kDataCalid = 2, kDataCvn = 3, kDataObdCompliance = 4 };
    // The ECU the manufacturer VIN methods ask, and under which they record the VIN.
    static constexpr uint32_t kManufacturerEcu = 0x10;

    explicit ObdiiVehicleInfoReader(ObdiiLibraryContext* context);
    virtual ~ObdiiVehicleInfoReader();

    ObdiiLibraryContext* GetContext() const { return context_; }

    // DetectEcus, ReadVin, ReadCalibrationIds, ReadCalibrationVerificationNumbers and
    // ReadObdCompliance for the system, the ISO/KWP keep-alive getting its chance after each;
    // the steps' results are not used. 0, or 107 without an interface and 80 without a system.
    ObdiiResultCode ReadAllVehicleInformation(ObdiiDiagnosticSystem* system);
    // The system's ECU ping; on success the answering ECU (when the ping names one) is
    // recorded. The ping's result.
    ObdiiResultCode ReadPingEcuInfo(ObdiiDiagnosticSystem* system);
    // 01 00: every answering ECU is recorded; 0 when some ECU is recorded afterwards, else
    // 201; 200 when the request could not be sent.
    ObdiiResultCode DetectEcus();
    // Every VIN method in order, whatever the others gave: SAE, GM 1, GM 2, GM 3, Ford VID block
    // with the address in the high bytes, then in the low bytes. 0, or 107 without an interface
    // and 80 without a system (nothing sent then).
    ObdiiResultCode ReadVin(ObdiiDiagnosticSystem* system);
    // Mode $09 InfoType $04: 16 characters per value.
    ObdiiResultCode ReadCalibrationIds();
    // Mode $09 InfoType $06: 4 bytes per value, as hexadecimal text.
    ObdiiResultCode ReadCalibrationVerificationNumbers();
    // 01 1C: one "OBD Compliance" item per answering ECU; 0, 201 without an answer, 200.
    ObdiiResultCode ReadObdCompliance();

    // 09 InfoType, a copy of every answer in the list: 0, 201 for none, 200 unsent; 108 (nothing
    // sent) when option 12 or the vehicle variable NO_OBDII_MODE_09 disables Mode $09.
    ObdiiResultCode CollectMode09Messages(uint8_t infoType, ObdiiMessageList* messages);
    // Collects the messages and records, per ECU in the order of its first answer, every item
    // of itemLength bytes taken from data byte 3 on of its answers in order. With text set only
    // printable bytes are kept (the others still count), otherwise every byte becomes "%02X".
    // An empty item is not recorded. 0 when something was recorded, else 901, or the
    // collection's error.
    ObdiiResultCode ReadMode09Value(uint8_t infoType, uint32_t dataType, const char* name,
                                    uint32_t itemLength, bool text);

    // The VIN methods. The manufacturer ones answer 207 (nothing sent) on a bus they do not use.
    ObdiiResultCode ReadVinSae();
    ObdiiResultCode ReadVinGmMethod1();
    ObdiiResultCode ReadVinGmMethod2();
    ObdiiResultCode ReadVinGmMethod3();
    ObdiiResultCode ReadVinFordVidBlock(bool addressInHighBytes);
    // 3C BLOCK to the ECU: the answer's bytes from data byte 2 on. 203 negative, 202 for
    // another block, 201, 200.
    ObdiiResultCode GmReadDataBlock(uint32_t ecuAddress, uint8_t blockId, ByteArray* block);
    // byteCount bytes of the Ford VID block from offset on, J1850 PWM only (207 otherwise):
    // 22 11 00 gives the block's address, then 23 [00] ADDRESS gives 4 bytes a request. 206
    // for an answer too short, 203 negative, 201, 200.
    ObdiiResultCode ReadFordVidBlockBytes(ByteArray* bytes, uint32_t offset, uint32_t byteCount,
                                          bool addressInHighBytes, bool ptec);

    // The name of a Mode $01 PID $1C value ("Unknown" for a value without one).
    static const char* GetObdComplianceName(uint32_t value);

protected:
    // Records an ECU that answered; an ECU already recorded is kept as it is.
    virtual void RecordEcu(uint32_t ecuAddress) = 0;
    // Records one item of the ECU, recording the ECU first when it is missing; an item already
    // recorded with the same type, name and value is kept once.
    virtual void RecordEcuData(uint32_t ecuAddress, uint32_t dataType, const char* name,
                               const BaseString& value) = 0;
    virtual uint32_t GetRecordedEcuCount() const = 0;

    ObdiiInterface* Interface() const;
    // The system whose information is being read (null between reads).
    ObdiiDiagnosticSystem* CurrentSystem() const { return system_; }

private:
    ObdiiVehicleInfoReader(const ObdiiVehicleInfoReader&) = delete;
    ObdiiVehicleInfoReader& operator=(const ObdiiVehicleInfoReader&) = delete;

    // 107 without an interface, 80 without a system.
    ObdiiResultCode CheckLinkAndSystem(const ObdiiDiagnosticSystem* system) const;
    // GM methods 2 and 3: three 2A 01 ID requests.
    ObdiiResultCode ReadVinGmPackets(const uint8_t packetIds[3]);
    // Records the letters and digits of the text as the VIN of the manufacturer ECU.
    void RecordManufacturerVin(const BaseString& vin);

    ObdiiLibraryContext* context_;
    ObdiiDiagnosticSystem* system_;
};

#endif
