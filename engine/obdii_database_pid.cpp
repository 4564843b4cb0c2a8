/*
 * Scans one database PID through the adaptor and finds out which ECUs answer it. A scan is split
 * in two: the pre-scan builds and sends request_, and the post-scan matches answers against that
 * same request_ and extracts the raw value, so the sending step has to come first. When the
 * context has a scan mode, both steps are handed to it instead. Validation fills the list of valid
 * ECUs, which decides whether the PID counts as supported and how many answers later requests
 * expect. The context's response list keeps the supported-PID bitmaps, so PIDs validated later
 * reuse them.
 */
#include "engine/obdii_database_pid.h"

#include <cstdio>
#include <cstdlib>

#include "adaptors/interface_base.h"
#include "base/clock.h"
#include "base/xml/xml_helper_api.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_scan_mode.h"

namespace {

const uint32_t kValidationLevel = 3;

uint32_t ResponseTimeout(ObdiiLibraryContext* context) {
    uint32_t timeout = ObdiiPid::kDefaultResponseTimeoutMs;
    // The default is assigned again after a failed read, so whatever that read left in timeout is
    // not used.
    if (context == nullptr || context->GetOptions()->GetOptionUint32(ObdiiOptions::kResponseTimeout,
                                                                     &timeout) != kObdiiSuccess)
        timeout = ObdiiPid::kDefaultResponseTimeoutMs;
    return timeout;
}

ObdiiInterface* InterfaceOf(ObdiiLibraryContext* context) {
    return context ? context->GetInterface() : nullptr;
}

// Lets AggressiveValidation go on past its time-out while answers already received still wait to
// be read.
bool AnswersQueued(ObdiiLibraryContext* context) {
    ObdiiInterface* interface = InterfaceOf(context);
    return interface != nullptr && interface->GetReceiveQueueCount() != 0;
}

}  // namespace

// Each range covers 32 PIDs starting at range + 1, most significant bit first. PID 0x0C has index
// 11, which gives range 0x00, data byte 3 and mask 0x10; PID 0x21 has index 32, which gives range
// 0x20, data byte 2 and mask 0x80. PID 0 wraps around to range 0xFFFFFFE0, which no single
// response byte can equal.
ObdiiBitmapPosition ObdiiGetBitmapPosition(uint32_t pid) {
    const uint32_t index = pid - 1;
    ObdiiBitmapPosition position;
    position.rangeByte = index & ~0x1Fu;
    position.dataByte = 2 + ((index & 0x1F) >> 3);
    position.mask = static_cast<uint8_t>(0x80u >> (index & 7));
    return position;
}

bool ObdiiBitmapListsPid(const ObdiiMessage& response, uint32_t pid) {
    // Data byte 1 of the answer repeats the range that was asked for. Comparing it first keeps a
    // bit from being read out of another range's bitmap, since the list holds the answers to all
    // ranges together.
    const ObdiiBitmapPosition position = ObdiiGetBitmapPosition(pid);
    return response.GetDataByte(1) == position.rangeByte &&
           (response.GetDataByte(position.dataByte) & position.mask) != 0;
}

ObdiiPidObdii::ObdiiPidObdii(ObdiiLibraryContext* context) : ObdiiPid(context) {}

ObdiiPidObdii::~ObdiiPidObdii() = default;

bool ObdiiPidObdii::IsSupported() const { return GetValidEcuCount() != 0; }

bool ObdiiPidObdii::HasValidEcuList() const { return IsSupported(); }

void ObdiiPidObdii::ResetValidation() { ClearValidEcus(); }

// Existing children are removed first, so writing again replaces the list instead of adding to it.
// Addresses are written as bare hexadecimal, 0x7E8 as "7e8", which ReadValidEcusXml reads back in
// base 16.
void ObdiiPidObdii::WriteValidEcusXml(XmlElementHandle element) {
    if (element == nullptr) return;
    while (XmlElementHandle child = XmlGetChildElement(element, 0)) XmlDeleteElement(child);
    char address[16];
    for (uint32_t i = 0; i < GetValidEcuCount(); ++i) {
        XmlElementHandle ecu = XmlAddChildElement(element, "ecu");
        snprintf(address, sizeof address, "%x", GetValidEcuAddress(i));
        XmlSetAttribute(ecu, "addr", address);
    }
}

// Replaces the current list, even when the element holds no usable entries. Children with other
// names are skipped.
void ObdiiPidObdii::ReadValidEcusXml(XmlElementHandle element) {
    ResetValidation();
    const uint32_t count = XmlCountChildElements(element);
    for (uint32_t i = 0; i < count; ++i) {
        XmlElementHandle child = XmlGetChildElement(element, i);
        if (BaseString(XmlGetElementName(child)).CompareNoCase("ecu") != 0) continue;
        const uint32_t address =
            static_cast<uint32_t>(std::strtoul(XmlGetAttribute(child, "addr"), nullptr, 16));
        // strtoul returns 0 for text without hexadecimal digits, so 0 is treated as unreadable and
        // not added.
        if (address != 0) AddValidEcu(address);
    }
}

ObdiiResultCode ObdiiPidObdii::DefaultPreScan() {
    // A scan mode takes over the whole step and may choose another way to send; without a context
    // or mode the PID sends its own request.
    if (ObdiiScanMode* mode = GetContext() ? GetContext()->GetScanMode() : nullptr)
        return mode->DefaultObdiiPidPreScan(this);
    return SendRequest();
}

ObdiiResultCode ObdiiPidObdii::DefaultPostScan() {
    if (ObdiiScanMode* mode = GetContext() ? GetContext()->GetScanMode() : nullptr)
        return mode->DefaultObdiiPidPostScan(this);
    return ReceiveAndExtract();
}

// An unknown mode returns an error before the list of valid ECUs is touched.
ObdiiResultCode ObdiiPidObdii::DefaultPrimaryValidate() {
    switch (GetValidationMode()) {
        case kValidationNormal: return NormalValidation();
        case kValidationAggressive: return AggressiveValidation(false);
        default: return kObdiiUnsupportedValidationMode;
    }
}

ObdiiResultCode ObdiiPidObdii::SendRequest() {
    // Built into the member rather than a local, because ReceiveAndExtract later needs the same
    // request to recognise its answers.
    ObdiiResultCode result = BuildRequest(&request_);
    if (result != kObdiiSuccess) return result;
    return SendRequestMessage(&request_, false);
}

ObdiiResultCode ObdiiPidObdii::ReceiveAndExtract() {
    ObdiiResultCode result = ReceiveResponseMessage(request_, &response_, false);
    // For a J1979 request the receive above does not wait, so an empty result may only mean that
    // the answer is still on its way. It is reported as unfinished work so that the post-scan can
    // be repeated.
    if (result == kObdiiNoResponse) return kObdiiMoreProcessing;
    if (result != kObdiiSuccess) return result;
    return ExtractRawValueFromResponse(response_);
}

// PID 0x0C gives 01 0C, or 02 0C 02 for freeze frame 2. Id 0x1234 gives 22 12 34 in mode 22, with
// a further 01 in the sub-01 form. J1979 and mode 2A requests carry only the low byte of the id.
ObdiiResultCode ObdiiPidObdii::BuildRequest(ObdiiMessage* message) const {
    message->Reset();
    const uint32_t id = static_cast<uint32_t>(GetParameterId());
    const uint8_t high = static_cast<uint8_t>(id >> 8);
    const uint8_t low = static_cast<uint8_t>(id);
    switch (GetRequestType()) {
        case kRequestJ1979:
            if (IsFreezeFrameScan()) {
                message->AppendDataByte(0x02);
                message->AppendDataByte(low);
                message->AppendDataByte(static_cast<uint8_t>(GetFreezeFrameNumber()));
            } else {
                message->AppendDataByte(0x01);
                message->AppendDataByte(low);
            }
            // A functional request is addressed to no particular ECU, so several may answer; the
            // physical requests below name the target address.
            message->SetMessageType(ObdiiMessage::kTypeFunctional);
            break;
        case kRequestMode22:
        case kRequestMode22Sub01:
            message->AppendDataByte(0x22);
            message->AppendDataByte(high);
            message->AppendDataByte(low);
            if (GetRequestType() == kRequestMode22Sub01) message->AppendDataByte(0x01);
            message->SetMessageType(ObdiiMessage::kTypePhysical);
            message->SetEcuAddress(GetTargetAddress());
            break;
        case kRequestMode2A:
            message->AppendDataByte(0x2A);
            message->AppendDataByte(0x01);
            message->AppendDataByte(low);
            message->SetMessageType(ObdiiMessage::kTypePhysical);
            message->SetEcuAddress(GetTargetAddress());
            break;
        default: return kObdiiNotImplemented;
    }
    message->SetValidProtocols(ProtocolSet());
    ObdiiInterface* interface = InterfaceOf(GetContext());
    const ObdiiProtocolCode current = interface ? interface->GetCurrentProtocol() : 0;
    // The protocol already in use is preferred when the PID allows it. Otherwise the first allowed
    // one is taken, and with an empty set no protocol is set here.
    if (interface != nullptr && IsProtocolTypeInSet(ProtocolSet(), current)) {
        message->SetProtocol(current);
    } else if (ProtocolSet().Count() > 0) {
        message->SetProtocol(static_cast<ObdiiProtocolCode>(*ProtocolSet().ItemPtr(0)));
    }
    // A protocol without a header rule leaves the header empty; the driver then uses its own.
    message->GenerateRequestMessageHeaderBytes(current);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiPidObdii::SendRequestMessage(ObdiiMessage* message, bool withoutHint) const {
    ObdiiInterface* interface = InterfaceOf(GetContext());
    if (interface == nullptr) return kObdiiCommunicationError;
    // The count comes from an earlier validation and has to be set before the send it applies to.
    // While no ECU is known no hint is given, as zero would not be a useful expectation.
    if (!withoutHint && GetValidEcuCount() != 0)
        interface->SetExpectedResponseCount(static_cast<int32_t>(GetValidEcuCount()));
    if (interface->SendObdiiMessage(*message, false) == 0) return kObdiiCommunicationError;
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiPidObdii::ReceiveResponseMessage(const ObdiiMessage& request,
                                                      ObdiiMessage* response, bool wait) const {
    // Emptied first, so that after a failed receive no earlier answer can be taken for a new one.
    response->Reset();
    ObdiiInterface* interface = InterfaceOf(GetContext());
    int received = 0;
    switch (GetRequestType()) {
        case kRequestJ1979:
            if (interface == nullptr) break;
            // Waiting accepts an answer from any ECU within the default time-out, as validation
            // needs. Without waiting only the primary ECU is polled, with a time-out of 0, so a
            // scan is not held up.
            received = wait ? interface->ReceiveResponse(request, response,
                                                         ObdiiInterface::kDefaultTimeout)
                            : interface->ReceiveResponseFromPrimaryEcu(request, response, 0);
            break;
        case kRequestMode22:
        case kRequestMode22Sub01:
        case kRequestMode2A:
            if (interface == nullptr) break;
            // These requests use the default time-out whatever wait says, so a post-scan of such a
            // PID can block for that long.
            received =
                interface->ReceiveResponse(request, response, ObdiiInterface::kDefaultTimeout);
            break;
        default: return kObdiiNotImplemented;
    }
    // A missing interface also arrives here with received still 0, and so counts as no response.
    if (received == 0) return kObdiiNoResponse;
    // A refusal is kept apart from silence: the ECU did answer, but the message holds no field to
    // extract.
    if (response->IsNegativeResponse()) return kObdiiGeneralResponse;
    return kObdiiSuccess;
}

// Skips the bytes that precede the data. A mode 01 answer such as 41 0C has two of them, a freeze
// frame answer adds the frame number, and mode 22 repeats a two-byte id, which makes three. Start
// byte 1 in mode 22 is therefore data byte 4.
bool ObdiiPidObdii::GetFieldOffset(uint32_t* firstDataByte) const {
    switch (GetRequestType()) {
        case kRequestJ1979:
            *firstDataByte = GetStartByte() + 2 + (IsFreezeFrameScan() ? 1 : 0);
            return true;
        case kRequestMode22:
        case kRequestMode22Sub01: *firstDataByte = GetStartByte() + 3; return true;
        case kRequestMode2A: *firstDataByte = GetStartByte() + 2; return true;
        default: return false;
    }
}

ObdiiResultCode ObdiiPidObdii::ExtractRawValueFromResponse(const ObdiiMessage& response) {
    uint32_t first = 0;
    if (!GetFieldOffset(&first)) return kObdiiNotImplemented;
    ObdiiScanMode* mode = GetContext() ? GetContext()->GetScanMode() : nullptr;
    // Handed to the extraction as the start of logging, since the raw value's time stamp counts
    // from there; 0 is used when there is no scan mode.
    const uint64_t start = mode ? mode->GetMonotonicStartTime() : 0;
    ObdiiRawValue raw;
    ObdiiResultCode result =
        response.ExtractRawValue(first, GetStartBit(), GetBitLength(), start, &raw);
    // Stored whatever the result, so callers have to check the return value before they rely on
    // the raw value.
    SetRawValue(raw);
    return result;
}

// ---- Supported-PID bitmaps ----

ObdiiResultCode ObdiiPidObdii::RequestSupportedPids() {
    ObdiiLibraryContext* context = GetContext();
    ObdiiInterface* interface = InterfaceOf(context);
    ObdiiMessageList* list = context->GetResponseList();
    // The list is a cache shared by all PIDs of the context, so a new round of requests starts
    // from an empty one.
    list->Clear();
    ObdiiLog(kValidationLevel, "Requesting supported functional PIDs...\n");
    // Asks for ranges 0x00, 0x20 and so on up to 0xE0, at most eight, each with up to three
    // attempts. A failed send uses up an attempt just as silence does.
    for (uint32_t range = 0x00; range <= 0xE0; range += 0x20) {
        ObdiiJ1979Message request(0x01, static_cast<uint8_t>(range));
        request.SetValidProtocols(ProtocolSet());
        bool answered = false;
        bool nextRange = false;
        ObdiiResultCode error = kObdiiNoResponse;
        for (int attempt = 0; attempt < 3 && !answered; ++attempt) {
            ObdiiLog(kValidationLevel, "Sending Mode $%02X Service $%02X...\n", 0x01, range);
            if (interface == nullptr || interface->SendObdiiMessage(request, true) == 0) {
                ObdiiLog(kValidationLevel,
                         "Error sending OBD-II message, will retry %d more times.\n", 2 - attempt);
                error = kObdiiCommunicationError;
                continue;
            }
            ObdiiMessage response;
            // Several ECUs may answer a functional request, so reading goes on until a receive
            // brings nothing. Every answer is kept, as each ECU has its own bitmap.
            while (interface->ReceiveResponse(request, &response,
                                              ObdiiInterface::kDefaultTimeout) != 0) {
                list->AddCopy(response);
                answered = true;
                // The last bit of a bitmap stands for the PID that requests the next range: for
                // range 0x00 that is PID 0x20, index 31, data byte 5, mask 0x01. One ECU setting
                // it is enough to go on.
                if (response.GetDataByte(5) & 0x01) nextRange = true;
            }
            if (answered) {
                ObdiiLog(kValidationLevel, "Got Mode $%02X Service $%02X response...\n", 0x01,
                         range);
            } else {
                ObdiiLog(kValidationLevel, "No OBD-II response, will retry %d more times.\n",
                         2 - attempt);
                error = kObdiiNoResponse;
            }
        }
        // error holds the outcome of the last attempt, so a link that could not send is told apart
        // from ECUs that stayed silent.
        if (!answered) return error;
        if (!nextRange) {
            ObdiiLog(kValidationLevel, "Data byte D bit 0 is not set, we're done!\n");
            return kObdiiSuccess;
        }
        ObdiiLog(kValidationLevel, "Data byte D bit 0 is set, so keep going...\n");
    }
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiPidObdii::IsPidSupportedThroughMode01Pid00() {
    ObdiiMessageList* list = GetContext()->GetResponseList();
    // Bitmaps are requested only while the list is empty; later PIDs are looked up without any
    // traffic.
    if (list->GetCount() == 0) {
        ObdiiResultCode result = RequestSupportedPids();
        if (result != kObdiiSuccess) {
            ObdiiLog(kValidationLevel,
                     "ObdiiPidObdii::IsPidSupportedThroughMode01Pid00() Failed to request "
                     "supported functional PID info for PID %s.",
                     GetUniqueId().c_str());
            return result;
        }
    }
    const uint32_t pid = static_cast<uint32_t>(GetParameterId());
    ObdiiMessage response;
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        list->CopyOut(response, i);
        // One ECU listing the PID is enough here; which ECUs do so is worked out by
        // GetEcusSupportingThisPidThroughMode01Pid00.
        if (ObdiiBitmapListsPid(response, pid)) {
            ObdiiLog(kValidationLevel,
                     "ObdiiPidObdii::IsPidSupportedThroughMode01Pid00() PID %s is supported.",
                     GetUniqueId().c_str());
            return kObdiiSuccess;
        }
    }
    ObdiiLog(kValidationLevel,
             "ObdiiPidObdii::IsPidSupportedThroughMode01Pid00() PID %s is not supported.",
             GetUniqueId().c_str());
    return kObdiiParameterNotSupported;
}

IntArray ObdiiPidObdii::GetEcusSupportingThisPidThroughMode01Pid00() {
    ObdiiMessageList* list = GetContext()->GetResponseList();
    // The result is not needed: if the request brings no answers, the list stays empty and so does
    // the returned array.
    if (list->GetCount() == 0) RequestSupportedPids();
    const uint32_t pid = static_cast<uint32_t>(GetParameterId());
    IntArray ecus;
    ObdiiMessage response;
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        list->CopyOut(response, i);
        if (ObdiiBitmapListsPid(response, pid))
            ecus.Add(static_cast<int32_t>(response.GetEcuAddress()));
    }
    // AggressiveValidation compares the size of this array with the number of ECUs heard. An ECU
    // listed twice could keep that comparison from being met and make it listen until the
    // time-out.
    ecus.RemoveDuplicates();
    ObdiiLog(kValidationLevel,
             "ObdiiPidObdii::GetEcusSupportingThisPidThroughMode01Pid00() PID %s is supported by "
             "the following ECUs:",
             GetUniqueId().c_str());
    for (uint32_t i = 0; i < ecus.Count(); ++i)
        ObdiiLog(kValidationLevel, "$%X", static_cast<uint32_t>(*ecus.ItemPtr(i)));
    return ecus;
}

// ---- Validation ----

ObdiiResultCode ObdiiPidObdii::NormalValidation() {
    ObdiiLog(kValidationLevel, "ObdiiPidObdii::NormalValidation() PID %s.", GetUniqueId().c_str());
    // The bitmaps describe J1979 PIDs only, so any other PID is validated by asking for it
    // directly.
    if (GetRequestType() != kRequestJ1979) return AggressiveValidation(false);
    ObdiiResultCode result = IsPidSupportedThroughMode01Pid00();
    // A PID missing from the bitmaps is a completed validation, not an error: the emptied list
    // makes IsSupported false. Other failures return below and leave the list as it was.
    if (result == kObdiiParameterNotSupported) {
        ClearValidEcus();
        return kObdiiSuccess;
    }
    if (result != kObdiiSuccess) return result;
    ObdiiLog(kValidationLevel,
             "PID %s is (supposedly) supported. Trying aggressive validation for this PID.",
             GetUniqueId().c_str());
    // A bitmap only announces a PID, so it is also requested, and the ECUs that really answer form
    // the list.
    return AggressiveValidation(true);
}

ObdiiResultCode ObdiiPidObdii::AggressiveValidation(bool useMode01List) {
    ObdiiLog(kValidationLevel, "ObdiiPidObdii::AggressiveValidation() PID %s.",
             GetUniqueId().c_str());
    // The list of expected ECUs can only be used for J1979 PIDs, so useMode01List has no effect on
    // other request types.
    const bool byList = GetRequestType() == kRequestJ1979 && useMode01List;
    IntArray expected;
    if (byList) expected = GetEcusSupportingThisPidThroughMode01Pid00();
    const uint32_t timeout = ResponseTimeout(GetContext());

    ObdiiResultCode result = BuildRequest(&request_);
    if (result != kObdiiSuccess) {
        ObdiiLog(kValidationLevel,
                 "ObdiiPidObdii::AggressiveValidation() PID %s: Failed to generate request "
                 "message.",
                 GetUniqueId().c_str());
        return result;
    }
    // Sent without an answer count: an adaptor told how many answers to expect stops
    // listening after that many, and an ECU whose answer comes later than the others' (or one
    // the bitmaps do not list) would be cut off. A failed send leaves the list as it was: the
    // link failed, not the PID.
    if (SendRequestMessage(&request_, true) == kObdiiSuccess) {
        ClearValidEcus();
        Stopwatch watch;
        watch.Start();
        for (;;) {
            result = ReceiveResponseMessage(request_, &response_, true);
            if (result == kObdiiSuccess) {
                // Has to come before the ECU is added, because it stores the raw value that
                // RawValue() returns for that ECU.
                ExtractRawValueFromResponse(response_);
                ObdiiLog(kValidationLevel,
                         "ObdiiPidObdii::AggressiveValidation() Got a raw value for PID %s.",
                         GetUniqueId().c_str());
                AddValidEcuWithRawValue(response_.GetEcuAddress(), RawValue());
            }
            // Silence or a refusal from one ECU does not end the search, since another may still
            // answer; any other error does.
            if (result != kObdiiSuccess && result != kObdiiNoResponse &&
                result != kObdiiGeneralResponse)
                break;
            // A physical request goes to a single ECU, so one receive settles it.
            if (!IsFunctional()) break;
            // When the bitmaps name two ECUs, listening ends with the second one instead of
            // running to the time-out. Without that list only the time-out or an error ends a
            // functional search.
            if (byList && GetValidEcuCount() == expected.Count()) break;
            // The driver may have collected several answers in one wait that took the whole
            // time-out: those already received still count.
            if (watch.ElapsedMs() >= timeout && !AnswersQueued(GetContext())) break;
        }
    }
    // The list decides, not result: a functional search commonly ends with a receive that found
    // nothing, although ECUs answered before it. After a failed send the earlier list is what gets
    // tested here.
    if (GetValidEcuCount() != 0) {
        ObdiiLog(kValidationLevel,
                 "ObdiiPidObdii::AggressiveValidation() PID %s is supported so far. Still need "
                 "to do secondary validation.",
                 GetUniqueId().c_str());
        return kObdiiSuccess;
    }
    ObdiiLog(kValidationLevel, "ObdiiPidObdii::AggressiveValidation() PID %s is not supported.",
             GetUniqueId().c_str());
    return kObdiiNoResponse;
}
