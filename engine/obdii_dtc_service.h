#ifndef ORV_ENGINE_OBDII_DTC_SERVICE_H
#define ORV_ENGINE_OBDII_DTC_SERVICE_H

#include <cstdint>

#include "engine/core/obdii_result_code.h"

class ObdiiDiagnosticSystem;
class ObdiiDtcList;
class ObdiiLibraryContext;
class ObdiiMessage;

// The trouble-code services: the emissions-related reads of SAE J1979 Modes $03 and $07 and
// the clear of Mode $04, sent functionally, and the manufacturer-specific reads and clears that
// the diagnostic systems name in their database rows, sent to the system's target address.
// The object holds no state; the library context owns one.
//
// Every service answers 107 without an interface and 200 when its request could not be sent.
// Reads add what they find to the given list (which drops a code already listed for the same
// ECU) with the answering ECU's address, and never read a code from a negative response.
class ObdiiDtcService {
public:
    // ObdiiMessage flag of a request sent, and of an answer received, as a raw CAN frame.
    static constexpr uint8_t kRawCanFrameFlag = 1;

    ObdiiDtcService();
    virtual ~ObdiiDtcService();

    // Functional 03 / 07: 0 also when nothing answered.
    ObdiiResultCode ScanCurrentEmissionsDtcs(ObdiiLibraryContext* context,
                                             ObdiiDtcList* list) const;
    ObdiiResultCode ScanPendingEmissionsDtcs(ObdiiLibraryContext* context,
                                             ObdiiDtcList* list) const;
    // Functional 04: 202 as soon as a module answers negatively; 0 also when none answered.
    ObdiiResultCode ClearEmissionsDtcs(ObdiiLibraryContext* context) const;

    // The Ford reads first read the current and pending emissions codes and then leave out a
    // code that is pending but not current.
    ObdiiResultCode ReadTroubleCodesMode13Ford(ObdiiDiagnosticSystem* system,
                                               ObdiiDtcList* list) const;
    // 18 00 FF 00, on ISO 15765 only (110 on other buses, nothing sent).
    ObdiiResultCode ReadTroubleCodesMode18Ford(ObdiiDiagnosticSystem* system,
                                               ObdiiDtcList* list) const;
    // 18 00 FF 00, on ISO 15765 only; a code is added when its status has a bit of the mask.
    ObdiiResultCode ReadTroubleCodesMode18Chrysler(ObdiiDiagnosticSystem* system,
                                                   ObdiiDtcList* list, uint8_t statusMask) const;
    // A raw CAN frame 03 A9 81 MASK; answers are taken from the system's mixed-mode addresses
    // for 500 ms, 5000 ms once one came, until each reports that it is done. Codes are listed
    // under the system's response address.
    ObdiiResultCode ReadTroubleCodesGMLAN(ObdiiDiagnosticSystem* system, ObdiiDtcList* list,
                                          uint8_t statusMask) const;
    // 19 92 FF 00 (stored) or 19 40 FF 00 (pending): one code per answer.
    ObdiiResultCode ReadTroubleCodesMode19GM(ObdiiDiagnosticSystem* system, ObdiiDtcList* list,
                                             bool pending) const;
    // 19 02 88 (stored) or 19 02 04 (pending): records of three code bytes and a status.
    ObdiiResultCode ReadTroubleCodesMode19ISO14229(ObdiiDiagnosticSystem* system,
                                                   ObdiiDtcList* list, bool pending) const;

    // Physical clears: the first answer only; a negative one gives 203, none 0.
    ObdiiResultCode ClearTroubleCodesMode04(ObdiiDiagnosticSystem* system) const;
    ObdiiResultCode ClearTroubleCodesMode14(ObdiiDiagnosticSystem* system) const;
    ObdiiResultCode ClearTroubleCodesByGroupMode14_2ByteGroup(ObdiiDiagnosticSystem* system,
                                                              uint32_t group) const;
    ObdiiResultCode ClearTroubleCodesByGroupMode14_3ByteGroup(ObdiiDiagnosticSystem* system,
                                                              uint32_t group) const;

    // Adds the codes of one Mode $03 / $07 / $13 answer: on ISO 15765 a count and that many
    // codes, on the other buses three codes; codes of two zero bytes are skipped, and so is a
    // negative answer.
    static void AddEmissionsCodes(const ObdiiMessage& response, bool isoTp, ObdiiDtcList* list);
};

#endif
