#ifndef ORV_ENGINE_OBDII_DATABASE_PID_H
#define ORV_ENGINE_OBDII_DATABASE_PID_H

#include <cstdint>

#include "base/arrays.h"
#include "engine/core/obdii_message.h"
#include "engine/obdii_pid.h"

// The PID of one parameter row of the definition database (TYPE 100 to 200). It builds the
// request of its request type, reads the response and cuts its bit field into the raw value,
// tells from the SAE J1979 Mode $01 supported-PID bitmaps whether the vehicle has it, and
// validates itself by asking for it and remembering which ECUs answered.
//
// Request types (data bytes, addressing, first data byte of the field in the response):
//   1         01 PID (02 PID FRAME for a freeze frame)  functional      START_BYTE + 2 (+ 1)
//   0x22      22 hi lo                                 target address  START_BYTE + 3
//   0x220001  22 hi lo 01                              target address  START_BYTE + 3
//   0x2A      2A 01 lo                                 target address  START_BYTE + 2
// Any other request type fails every request, response and validation step with 13.
class ObdiiPidObdii : public ObdiiPid {
public:
    explicit ObdiiPidObdii(ObdiiLibraryContext* context);
    ~ObdiiPidObdii() override;

    // Supported when some ECU answered validation.
    bool IsSupported() const override;
    bool HasValidEcuList() const override;
    void ResetValidation() override;
    // Replaces the element's children by one "ecu" per valid ECU, "addr" in lower-case hex.
    void WriteValidEcusXml(XmlElementHandle element) override;
    // Resets the validation, then lists the nonzero "addr" of every "ecu" child (any case).
    void ReadValidEcusXml(XmlElementHandle element) override;
    // While a scan mode is active, its PID hooks; otherwise SendRequest / ReceiveAndExtract.
    ObdiiResultCode DefaultPreScan() override;
    ObdiiResultCode DefaultPostScan() override;
    // Mode 1 NormalValidation, mode 2 AggressiveValidation without the Mode $01 list, else 704.
    ObdiiResultCode DefaultPrimaryValidate() override;

    // Builds the request into the message, then sends it with the expected-response hint.
    ObdiiResultCode SendRequest();
    // Looks for the response without waiting: 1 while none has come, else the result of
    // reading it into the raw value.
    ObdiiResultCode ReceiveAndExtract();

    // The request of this PID (freeze frame included): 0 or 13. Its protocol is the
    // interface's current one when the PID's set has its type, else the set's first.
    ObdiiResultCode BuildRequest(ObdiiMessage* message) const;
    // Sends a built request without generating headers again; unless withoutHint, tells the
    // interface to expect one answer per valid ECU. 0, or 200 when it was not sent.
    ObdiiResultCode SendRequestMessage(ObdiiMessage* message, bool withoutHint) const;
    // 0 with the response, 201 none came, 203 a negative response, 13 bad request type. With
    // wait, the first answer within the response time-out; without it (request type 1 only)
    // what is queued, the primary ECU's answer preferred.
    ObdiiResultCode ReceiveResponseMessage(const ObdiiMessage& request, ObdiiMessage* response,
                                           bool wait) const;
    // Cuts the field out of the response into the PID's raw value: 0, or 13 for a bad
    // request type (or the message's own error code).
    ObdiiResultCode ExtractRawValueFromResponse(const ObdiiMessage& response);
    // First data byte of the field in a response; false for a bad request type.
    bool GetFieldOffset(uint32_t* firstDataByte) const;

    // Fills the context's response list with the Mode $01 bitmaps, range by range from $00
    // while some ECU says the next range exists: 0, 200 (not sent) or 201 (no answer).
    ObdiiResultCode RequestSupportedPids();
    // 0 when a bitmap lists this PID, 402 when none does, or the error of the request.
    ObdiiResultCode IsPidSupportedThroughMode01Pid00();
    // The ECUs whose bitmaps list this PID, each once, in answer order.
    IntArray GetEcusSupportingThisPidThroughMode01Pid00();
    ObdiiResultCode NormalValidation();
    ObdiiResultCode AggressiveValidation(bool useMode01List);

    const ObdiiMessage& GetRequestMessage() const { return request_; }
    const ObdiiMessage& GetResponseMessage() const { return response_; }

private:
    ObdiiMessage request_;
    ObdiiMessage response_;
};

// Where PID p (from 1) sits in the Mode $01 bitmaps: the range byte of its request, the data
// byte index in the response and the bit mask.
struct ObdiiBitmapPosition {
    uint32_t rangeByte;
    uint32_t dataByte;
    uint8_t mask;
};
ObdiiBitmapPosition ObdiiGetBitmapPosition(uint32_t pid);
// True when the bitmap response lists the PID (its data byte 1 is the PID's range byte and
// the PID's bit is set).
bool ObdiiBitmapListsPid(const ObdiiMessage& response, uint32_t pid);

#endif
