/*
 * Reads and clears trouble codes by sending diagnostic requests over the active interface and
 * decoding the answers into the caller's list. The emissions services ask functionally through a
 * library context, while the others send a physical request built from a diagnostic system. The
 * Ford reads combine both, using emissions scans to decide which manufacturer codes to keep.
 * Success does not mean the same everywhere: the emissions scans report silence as a failure, but
 * the manufacturer reads succeed once their request is sent, even if no module answers.
 */
#include "engine/obdii_dtc_service.h"

#include "adaptors/interface_base.h"
#include "base/clock.h"
#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_dtc.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/obdii_services.h"

namespace {

const int32_t kDtcDefaultTimeout = ObdiiInterface::kDefaultTimeout;
// Both limits count from the same start, just after the request is sent; the longer one replaces
// the shorter and is not added to it.
const uint32_t kGmlanFirstAnswerMs = 500;
const uint32_t kGmlanReportingMs = 5000;

// Decides the answer layout: on ISO 15765 an emissions answer has a count byte before its codes,
// which moves them by one, so callers pass this result to AddEmissionsCodes.
bool DtcIsIsoTp(ObdiiInterface* link) {
    const uint32_t type = GetProtocolType(link->GetCurrentProtocol());
    return type == kProtocolTypeIso15765_11Bit || type == kProtocolTypeIso15765_29Bit;
}

// A null system ends as a null interface, so the callers' one check of the link also covers the
// system they dereference after it.
ObdiiInterface* SystemInterface(const ObdiiDiagnosticSystem* system) {
    return system != nullptr ? ObdiiServiceInterface(system->GetContext()) : nullptr;
}

// High byte first: 0x03 followed by 0x01 gives 0x0301.
uint16_t CodeAt(const ObdiiMessage& message, uint32_t high) {
    return static_cast<uint16_t>((message.GetDataByte(high) << 8) | message.GetDataByte(high + 1));
}

// Calls handle for every answer to the request (negative ones included) until a wait finds
// none or handle answers false.
template <typename Handler>
void ForEachResponse(ObdiiInterface* link, const ObdiiMessage& request, Handler handle) {
    // One message object serves all answers, so a handler must copy what it wants to keep. Unless
    // the handler stops early, the loop ends with one wait that finds nothing.
    ObdiiMessage response;
    while (link->ReceiveResponse(request, &response, kDtcDefaultTimeout) != 0) {
        if (!handle(response)) return;
    }
}

// Sends a request and reads every answer as an emissions code list into the list. A module
// without codes still answers (with none), so a read that no module answered is a failure:
// 201 when nothing came, 203 when only refusals came.
ObdiiResultCode ScanEmissions(ObdiiLibraryContext* context, uint8_t mode, ObdiiDtcList* list) {
    ObdiiInterface* link = ObdiiServiceInterface(context);
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    ObdiiFunctionalMessage request = ObdiiMakeFunctionalRequest({mode});
    if (link->SendObdiiMessage(request, true) == 0) return kObdiiCommunicationError;
    const bool isoTp = DtcIsIsoTp(link);
    bool answered = false;
    bool refused = false;
    ForEachResponse(link, request, [&](const ObdiiMessage& response) {
        if (response.IsNegativeResponse()) {
            refused = true;
        } else {
            answered = true;
        }
        ObdiiDtcService::AddEmissionsCodes(response, isoTp, list);
        return true;
    });
    // One real answer outweighs any refusals, since a functional request may be refused by one
    // module and answered by another.
    if (answered) return kObdiiSuccess;
    return refused ? kObdiiGeneralResponse : kObdiiNoResponse;
}

// The Ford reads keep a manufacturer code unless it is pending without being current.
struct FordFilter {
    ObdiiDtcList current;
    ObdiiDtcList pending;

    // Must run before the first Add, which would drop nothing with empty lists. The scan results
    // are ignored: a failed scan leaves its list empty, so without pending codes everything is
    // kept, and without current ones every pending code is dropped.
    void Read(const ObdiiDtcService& service, ObdiiLibraryContext* context) {
        service.ScanCurrentEmissionsDtcs(context, &current);
        service.ScanPendingEmissionsDtcs(context, &pending);
    }
    void Add(uint16_t code, uint32_t ecu, ObdiiDtcList* list) const {
        if (code == 0) return;
        // If 0x0301 is only in the pending list it is dropped; in both lists or in neither it is
        // kept. The match ignores the ECU, so a current code of one module also keeps the same
        // code of another.
        if (pending.ContainsCode(code) && !current.ContainsCode(code)) return;
        list->AddDtc(ObdiiDtc(code, ecu));
    }
};

// 18 00 FF 00 on ISO 15765; every record of every answer goes to add(code, status, ecu).
template <typename Add>
ObdiiResultCode ReadMode18(ObdiiDiagnosticSystem* system, Add add) {
    ObdiiInterface* link = SystemInterface(system);
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    if (!DtcIsIsoTp(link)) return kObdiiInvalidProtocol;
    ObdiiPhysicalMessage request = ObdiiMakePhysicalRequest(*system, {0x18, 0x00, 0xFF, 0x00});
    if (link->SendObdiiMessage(request, true) == 0) return kObdiiCommunicationError;
    ForEachResponse(link, request, [&](const ObdiiMessage& response) {
        if (response.IsNegativeResponse()) return true;
        // Byte 1 counts the records, which take three bytes each from byte 2: code high, code low,
        // status. 58 02 03 01 40 04 20 80 has records at 2 and 5 and yields 0x0301 with status
        // 0x40, then 0x0420 with 0x80.
        const uint32_t count = response.GetDataByte(1);
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t at = 2 + 3 * i;
            add(CodeAt(response, at), response.GetDataByte(at + 2), response.GetEcuAddress());
        }
        return true;
    });
    return kObdiiSuccess;
}

// A physical clear: the first answer decides; a negative one gives 203.
ObdiiResultCode Clear(ObdiiDiagnosticSystem* system, std::initializer_list<uint8_t> data) {
    ObdiiInterface* link = SystemInterface(system);
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    ObdiiPhysicalMessage request = ObdiiMakePhysicalRequest(*system, data);
    if (link->SendObdiiMessage(request, true) == 0) return kObdiiCommunicationError;
    ObdiiMessage response;
    // Silence leaves the result at success, so success means that the request was sent and no
    // refusal was received, not that a module confirmed the clear.
    if (link->ReceiveResponse(request, &response, kDtcDefaultTimeout) != 0 &&
        response.IsNegativeResponse())
        return kObdiiGeneralResponse;
    return kObdiiSuccess;
}

// The cast matches the one in AddMixedModeAddress, so both sides compare as the same signed value.
// The list fills as filters are applied; until then no address matches.
bool IsMixedModeAddress(const ObdiiDiagnosticSystem& system, uint32_t address) {
    return system.GetMixedModeAddresses().Find(static_cast<int32_t>(address), nullptr);
}

}  // namespace

ObdiiDtcService::ObdiiDtcService() = default;

ObdiiDtcService::~ObdiiDtcService() = default;

// On ISO 15765 byte 1 counts the codes and they start at byte 2; elsewhere three fixed slots start
// at byte 1 and unused ones are zero. 43 02 03 01 04 20 gives P0301 and P0420 in the first layout;
// 43 03 01 00 00 00 00 gives just P0301 in the second.
void ObdiiDtcService::AddEmissionsCodes(const ObdiiMessage& response, bool isoTp,
                                        ObdiiDtcList* list) {
    if (response.IsNegativeResponse()) return;
    const uint32_t ecu = response.GetEcuAddress();
    const uint32_t count = isoTp ? response.GetDataByte(1) : 3;
    const uint32_t first = isoTp ? 2 : 1;
    for (uint32_t i = 0; i < count; ++i) {
        const uint16_t code = CodeAt(response, first + 2 * i);
        if (code != 0) list->AddDtc(ObdiiDtc(code, ecu));
    }
}

ObdiiResultCode ObdiiDtcService::ScanCurrentEmissionsDtcs(ObdiiLibraryContext* context,
                                                          ObdiiDtcList* list) const {
    ObdiiLog(3, "ScanCurrentEmissionsDtcs()\n");
    return ScanEmissions(context, 0x03, list);
}

ObdiiResultCode ObdiiDtcService::ScanPendingEmissionsDtcs(ObdiiLibraryContext* context,
                                                          ObdiiDtcList* list) const {
    ObdiiLog(3, "ScanPendingEmissionsDtcs()\n");
    return ScanEmissions(context, 0x07, list);
}

ObdiiResultCode ObdiiDtcService::ClearEmissionsDtcs(ObdiiLibraryContext* context) const {
    ObdiiLog(3, "ClearEmissionsDtcs()\n");
    ObdiiInterface* link = ObdiiServiceInterface(context);
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    ObdiiFunctionalMessage request = ObdiiMakeFunctionalRequest({0x04});
    if (link->SendObdiiMessage(request, true) == 0) return kObdiiCommunicationError;
    ObdiiResultCode result = kObdiiSuccess;
    // The first refusal sets the result and ends the reading, leaving later answers unread. No
    // answer at all leaves success.
    ForEachResponse(link, request, [&](const ObdiiMessage& response) {
        if (!response.IsNegativeResponse()) return true;
        result = kObdiiUnrecognizedResponse;
        return false;
    });
    return result;
}

ObdiiResultCode ObdiiDtcService::ReadTroubleCodesMode13Ford(ObdiiDiagnosticSystem* system,
                                                            ObdiiDtcList* list) const {
    ObdiiLog(3, "ReadTroubleCodesMode13Ford()\n");
    ObdiiInterface* link = SystemInterface(system);
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    // Both scans send their own requests and read the answers on the same interface, so they are
    // finished before the mode 13 request goes out.
    FordFilter filter;
    filter.Read(*this, system->GetContext());
    ObdiiPhysicalMessage request = ObdiiMakePhysicalRequest(*system, {0x13});
    if (link->SendObdiiMessage(request, true) == 0) return kObdiiCommunicationError;
    const bool isoTp = DtcIsIsoTp(link);
    ForEachResponse(link, request, [&](const ObdiiMessage& response) {
        // AddEmissionsCodes knows nothing of the filter, so the codes go into a temporary list
        // first and only those that filter.Add accepts reach the caller's list.
        ObdiiDtcList found;
        AddEmissionsCodes(response, isoTp, &found);
        for (uint32_t i = 0; i < found.GetCount(); ++i) {
            const ObdiiDtc dtc = found.GetAt(i);
            filter.Add(dtc.GetCode(), dtc.GetEcuAddress(), list);
        }
        return true;
    });
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiDtcService::ReadTroubleCodesMode18Ford(ObdiiDiagnosticSystem* system,
                                                            ObdiiDtcList* list) const {
    ObdiiLog(3, "ReadTroubleCodesMode18Ford()\n");
    ObdiiInterface* link = SystemInterface(system);
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    // ReadMode18 checks this again; checking here spares the two filter scans on a protocol where
    // the read would be refused anyway.
    if (!DtcIsIsoTp(link)) return kObdiiInvalidProtocol;
    FordFilter filter;
    filter.Read(*this, system->GetContext());
    return ReadMode18(system,
                      [&](uint16_t code, uint8_t, uint32_t ecu) { filter.Add(code, ecu, list); });
}

ObdiiResultCode ObdiiDtcService::ReadTroubleCodesMode18Chrysler(ObdiiDiagnosticSystem* system,
                                                                ObdiiDtcList* list,
                                                                uint8_t statusMask) const {
    ObdiiLog(3, "ReadTroubleCodesMode18Chrysler()\n");
    return ReadMode18(system, [&](uint16_t code, uint8_t status, uint32_t ecu) {
        // One shared bit is enough: with mask 0x40 a status of 0x60 is kept and 0x20 is dropped. A
        // mask of 0 keeps nothing.
        if ((status & statusMask) != 0) list->AddDtc(ObdiiDtc(code, ecu));
    });
}

// Codes arrive one per raw frame, with 0x81 in byte 0 and the code in bytes 1 and 2, until 81 00
// 00 00 FF closes the report. The system's filters must have been applied before: without
// mixed-mode addresses every frame is ignored and the read ends after the short limit, with
// success and no codes.
ObdiiResultCode ObdiiDtcService::ReadTroubleCodesGMLAN(ObdiiDiagnosticSystem* system,
                                                       ObdiiDtcList* list,
                                                       uint8_t statusMask) const {
    ObdiiLog(3, "ReadTroubleCodesGMLAN()\n");
    ObdiiInterface* link = SystemInterface(system);
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    // A raw frame carries its own single-frame length byte.
    ObdiiPhysicalMessage request =
        ObdiiMakePhysicalRequest(*system, {0x03, 0xA9, 0x81, statusMask});
    request.SetFlag(kRawCanFrameFlag);
    if (link->SendObdiiMessage(request, true) == 0) return kObdiiCommunicationError;
    Stopwatch watch;
    watch.Start();
    uint32_t limit = kGmlanFirstAnswerMs;
    ObdiiMessage message;
    // The limit is tested only between receives, so a wait already begun can run past it.
    while (watch.ElapsedMs() < limit) {
        if (link->ReceiveObdiiMessage(&message, kDtcDefaultTimeout) == 0) continue;
        // An ignored frame does not touch the limit, so unrelated traffic cannot prolong the read.
        if (message.GetFlag() != kRawCanFrameFlag || message.GetDataByte(0) != 0x81 ||
            !IsMixedModeAddress(*system, message.GetEcuAddress())) {
            ObdiiLog(3, "ReadTroubleCodesGMLAN() Ignoring OBD-II message from ECU $%02X!\n",
                     message.GetEcuAddress());
            continue;
        }
        // Still measured from the start of the watch: if the first frame comes at 400 ms, 4600 ms
        // remain, and later frames do not extend that.
        limit = kGmlanReportingMs;
        if (message.GetDataByte(1) == 0 && message.GetDataByte(2) == 0 &&
            message.GetDataByte(3) == 0 && message.GetDataByte(4) == 0xFF) {
            ObdiiLog(3, "ReadTroubleCodesGMLAN() ECU $%02X is done reporting DTCs!\n",
                     message.GetEcuAddress());
            // No elapsed time is below 0, so the loop ends at its next test.
            limit = 0;
            continue;
        }
        // The frame came from a mixed-mode address, so the code is filed under the system's
        // response address instead of the frame's own.
        list->AddDtc(ObdiiDtc(CodeAt(message, 1), system->GetResponseAddress()));
    }
    return kObdiiSuccess;
}

// Each answer carries one code in bytes 1 and 2, so a module with three codes must answer three
// times. A zero code is skipped without ending the read. The pending choice changes only the
// second request byte.
ObdiiResultCode ObdiiDtcService::ReadTroubleCodesMode19GM(ObdiiDiagnosticSystem* system,
                                                          ObdiiDtcList* list, bool pending) const {
    ObdiiLog(3, "ReadTroubleCodesMode19GM()\n");
    ObdiiInterface* link = SystemInterface(system);
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    ObdiiPhysicalMessage request = ObdiiMakePhysicalRequest(
        *system, {0x19, static_cast<uint8_t>(pending ? 0x40 : 0x92), 0xFF, 0x00});
    if (link->SendObdiiMessage(request, true) == 0) return kObdiiCommunicationError;
    ForEachResponse(link, request, [&](const ObdiiMessage& response) {
        const uint16_t code = CodeAt(response, 1);
        if (!response.IsNegativeResponse() && code != 0)
            list->AddDtc(ObdiiDtc(code, response.GetEcuAddress()));
        return true;
    });
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiDtcService::ReadTroubleCodesMode19ISO14229(ObdiiDiagnosticSystem* system,
                                                                ObdiiDtcList* list,
                                                                bool pending) const {
    ObdiiLog(3, "ReadTroubleCodesMode19ISO14229()\n");
    ObdiiInterface* link = SystemInterface(system);
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    ObdiiPhysicalMessage request = ObdiiMakePhysicalRequest(
        *system, {0x19, 0x02, static_cast<uint8_t>(pending ? 0x04 : 0x88)});
    if (link->SendObdiiMessage(request, true) == 0) return kObdiiCommunicationError;
    ForEachResponse(link, request, [&](const ObdiiMessage& response) {
        const uint32_t length = response.GetDataLength();
        // Records start at byte 3 and take four bytes, so an answer needs at least 7 bytes to hold
        // one. This test also keeps the unsigned subtraction below from wrapping on a very short
        // answer.
        if (response.IsNegativeResponse() || length <= 6) return true;
        // A length of 11 gives (11 - 3) / 4 = 2 records, at bytes 3 and 7; an incomplete tail is
        // dropped by the division. Only the first two bytes of a record are used, so any selection
        // by status rests on the mask in the request.
        const uint32_t records = (length - 3) / 4;
        for (uint32_t i = 0; i < records; ++i)
            list->AddDtc(ObdiiDtc(CodeAt(response, 3 + 4 * i), response.GetEcuAddress()));
        return true;
    });
    return kObdiiSuccess;
}

// Sends the same service byte as ClearEmissionsDtcs, but as a physical request for this system,
// and looks at one answer instead of all.
ObdiiResultCode ObdiiDtcService::ClearTroubleCodesMode04(ObdiiDiagnosticSystem* system) const {
    ObdiiLog(3, "ClearTroubleCodesMode04()\n");
    return Clear(system, {0x04});
}

ObdiiResultCode ObdiiDtcService::ClearTroubleCodesMode14(ObdiiDiagnosticSystem* system) const {
    ObdiiLog(3, "ClearTroubleCodesMode14()\n");
    return Clear(system, {0x14});
}

// The group goes out high byte first: 0xFF00 is sent as 14 FF 00. Bits above the low 16 are lost
// in the casts.
ObdiiResultCode ObdiiDtcService::ClearTroubleCodesByGroupMode14_2ByteGroup(
    ObdiiDiagnosticSystem* system, uint32_t group) const {
    ObdiiLog(3, "ClearTroubleCodesByGroupMode14_2ByteGroup()\n");
    return Clear(system, {0x14, static_cast<uint8_t>(group >> 8), static_cast<uint8_t>(group)});
}

// As the two-byte form with one more byte: 0x123456 is sent as 14 12 34 56, and the top 8 bits of
// the group are dropped.
ObdiiResultCode ObdiiDtcService::ClearTroubleCodesByGroupMode14_3ByteGroup(
    ObdiiDiagnosticSystem* system, uint32_t group) const {
    ObdiiLog(3, "ClearTroubleCodesByGroupMode14_3ByteGroup()\n");
    return Clear(system, {0x14, static_cast<uint8_t>(group >> 16), static_cast<uint8_t>(group >> 8),
                          static_cast<uint8_t>(group)});
}
