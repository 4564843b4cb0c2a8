/*
 * Asks the control modules for their VIN, calibration ids, verification numbers and compliance
 * type, and hands what it finds to the Record hooks of the derived class. Functional requests are
 * read until no further answer comes; physical requests go to one module and take one answer.
 * ReadVin tries the standard request and then the manufacturer methods, which give up before
 * sending when the current protocol is not theirs. system_ is set only while a read runs, so that
 * the hooks can look up module names in it.
 */
#include "engine/obdii_vehicle_info_reader.h"

#include <vector>

#include "adaptors/interface_base.h"
#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_message.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_services.h"
#include "engine/obdii_vehicle.h"

namespace {

const int32_t kInfoDefaultTimeout = ObdiiInterface::kDefaultTimeout;
const uint32_t kVinLength = 17;
// Where the VIN starts, counted from the block address that the module reports.
const uint32_t kFordVinOffset = 0x80;
// Used for the log dump only; the VIN read takes just 17 bytes from the offset above.
const uint32_t kFordVidBlockSize = 256;

bool InfoIsIsoTp(ObdiiInterface* link) {
    const uint32_t type = GetProtocolType(link->GetCurrentProtocol());
    return type == kProtocolTypeIso15765_11Bit || type == kProtocolTypeIso15765_29Bit;
}

// Zero bytes, spaces and 0xFF fail this test, which is how padding drops out of the manufacturer
// VINs.
bool IsAlphaNumeric(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Both ends are included: from 2 to 7 looks at six bytes.
void AppendAlphaNumeric(const ObdiiMessage& message, uint32_t from, uint32_t to, BaseString* text) {
    for (uint32_t i = from; i <= to; ++i) {
        const uint8_t c = message.GetDataByte(i);
        if (IsAlphaNumeric(c)) text->AppendChar(static_cast<char>(c));
    }
}

// Builds a request to one ECU and marks it valid for just the protocols that the given name stands
// for.
ObdiiPhysicalMessage PhysicalTo(uint32_t ecu, const char* protocols,
                                std::initializer_list<uint8_t> data) {
    ObdiiPhysicalMessage request(ecu);
    for (uint8_t byte : data) request.AppendDataByte(byte);
    IntArray set;
    AddProtocolsFromName(protocols, set);
    request.SetValidProtocols(set);
    return request;
}

// Sends the request and takes the first answer: 0, 200 unsent, 201 unanswered.
ObdiiResultCode AskOnce(ObdiiInterface* link, ObdiiMessage& request, ObdiiMessage* response) {
    if (link->SendObdiiMessage(request, true) == 0) return kObdiiCommunicationError;
    if (link->ReceiveResponse(request, response, kInfoDefaultTimeout) == 0) return kObdiiNoResponse;
    return kObdiiSuccess;
}

// The position is the numbering: value 1 is the first entry, so inserting or reordering names
// would change what the values after that point mean.
const char* const kComplianceNames[] = {
    "OBD-II (California ARB)", "OBD (Federal EPA)",
    "OBD and OBD-II",          "OBD-I",
    "Not OBD Compliant",       "EOBD (Europe)",
    "EOBD and OBD-II",         "EOBD and OBD",
    "EOBD, OBD and OBD-II",    "JOBD",
    "JOBD and OBD-II",         "JOBD and EOBD",
    "JOBD, EOBD and OBD-II",
};

}  // namespace

ObdiiVehicleInfoReader::ObdiiVehicleInfoReader(ObdiiLibraryContext* context)
    : context_(context), system_(nullptr) {}

ObdiiVehicleInfoReader::~ObdiiVehicleInfoReader() = default;

ObdiiInterface* ObdiiVehicleInfoReader::Interface() const {
    return ObdiiServiceInterface(context_);
}

const char* ObdiiVehicleInfoReader::GetObdComplianceName(uint32_t value) {
    const uint32_t count = sizeof kComplianceNames / sizeof kComplianceNames[0];
    // The table has 13 entries, so 13 gives "JOBD, EOBD and OBD-II", while 0 and 14 give
    // "Unknown".
    return value >= 1 && value <= count ? kComplianceNames[value - 1] : "Unknown";
}

ObdiiResultCode ObdiiVehicleInfoReader::CheckLinkAndSystem(
    const ObdiiDiagnosticSystem* system) const {
    // The interface is tested first, so when both are missing the caller hears about the
    // interface.
    if (Interface() == nullptr) return kObdiiInterfaceNotConnected;
    if (system == nullptr) return kObdiiInvalidDiagnosticSystem;
    return kObdiiSuccess;
}

// The results of the single reads are dropped, so a vehicle that lacks one item still delivers the
// others; 0 means only that there was an interface and a system. The keep-alives between the steps
// matter on ISO 9141 and KWP2000 links, which close after a few seconds without traffic.
ObdiiResultCode ObdiiVehicleInfoReader::ReadAllVehicleInformation(ObdiiDiagnosticSystem* system) {
    const ObdiiResultCode check = CheckLinkAndSystem(system);
    if (check != kObdiiSuccess) return check;
    ObdiiInterface* link = Interface();
    system_ = system;
    DetectEcus();
    link->SendIsoKwpKeepAlive();
    ReadVin(system);
    link->SendIsoKwpKeepAlive();
    ReadCalibrationIds();
    link->SendIsoKwpKeepAlive();
    ReadCalibrationVerificationNumbers();
    link->SendIsoKwpKeepAlive();
    ReadObdCompliance();
    link->SendIsoKwpKeepAlive();
    system_ = nullptr;
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiVehicleInfoReader::ReadPingEcuInfo(ObdiiDiagnosticSystem* system) {
    const ObdiiResultCode check = CheckLinkAndSystem(system);
    if (check != kObdiiSuccess) return check;
    // The functional ping names no ECU; address 0 is no module.
    uint32_t address = 0;
    const ObdiiResultCode result = system->PingEcu(&address);
    // A ping can succeed and still leave the address at 0; then nothing is recorded, but the
    // success is passed on.
    if (result == kObdiiSuccess && address != 0) {
        // Set just for the hook, which needs the system to name the module.
        system_ = system;
        RecordEcu(address);
        system_ = nullptr;
    }
    return result;
}

ObdiiResultCode ObdiiVehicleInfoReader::DetectEcus() {
    ObdiiInterface* link = Interface();
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    // Mode $01 PID $00 asks which PIDs are supported, a request that OBD-II modules have to
    // answer, so the answers show who is on the bus.
    ObdiiFunctionalMessage request = ObdiiMakeFunctionalRequest({0x01, 0x00});
    if (link->SendObdiiMessage(request, true) == 0) return kObdiiCommunicationError;
    ObdiiMessage response;
    // A negative answer counts as well, since only its sender's address is used.
    while (link->ReceiveResponse(request, &response, kInfoDefaultTimeout) != 0)
        RecordEcu(response.GetEcuAddress());
    // Asks for the recorded total, so ECUs recorded before this call also make it a success.
    return GetRecordedEcuCount() > 0 ? kObdiiSuccess : kObdiiNoResponse;
}

ObdiiResultCode ObdiiVehicleInfoReader::ReadVin(ObdiiDiagnosticSystem* system) {
    const ObdiiResultCode check = CheckLinkAndSystem(system);
    if (check != kObdiiSuccess) return check;
    // ReadAllVehicleInformation calls this with system_ already set and goes on using it
    // afterwards, so the old value is put back instead of null.
    ObdiiDiagnosticSystem* previous = system_;
    system_ = system;
    // All six run, whatever the earlier ones returned. The next three pass their protocol check
    // only on J1850 VPW and the last two only on J1850 PWM, so on another link just the first one
    // sends anything.
    ReadVinSae();
    ReadVinGmMethod1();
    ReadVinGmMethod2();
    ReadVinGmMethod3();
    // The address of the VID block can sit in either of two places in the module's answer, so both
    // are tried.
    ReadVinFordVidBlock(true);
    ReadVinFordVidBlock(false);
    system_ = previous;
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiVehicleInfoReader::ReadCalibrationIds() {
    // A calibration id fills 16 bytes; an ECU that sends 32 gets two items.
    return ReadMode09Value(0x04, kDataCalid, "CALID", 16, true);
}

ObdiiResultCode ObdiiVehicleInfoReader::ReadCalibrationVerificationNumbers() {
    // Four bytes written as hexadecimal digits: 1A 2B 3C 4D is stored as "1A2B3C4D".
    return ReadMode09Value(0x06, kDataCvn, "CVN", 4, false);
}

ObdiiResultCode ObdiiVehicleInfoReader::ReadObdCompliance() {
    ObdiiInterface* link = Interface();
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    ObdiiFunctionalMessage request = ObdiiMakeFunctionalRequest({0x01, 0x1C});
    if (link->SendObdiiMessage(request, true) == 0) return kObdiiCommunicationError;
    bool answered = false;
    ObdiiMessage response;
    while (link->ReceiveResponse(request, &response, kInfoDefaultTimeout) != 0) {
        // A refusal names no compliance type.
        if (response.IsNegativeResponse()) continue;
        answered = true;
        // Byte 0 is the mode, byte 1 repeats the PID and byte 2 is the value: 41 1C 03 is recorded
        // as "OBD and OBD-II".
        RecordEcuData(response.GetEcuAddress(), kDataObdCompliance, "OBD Compliance",
                      BaseString(GetObdComplianceName(response.GetDataByte(2))));
    }
    return answered ? kObdiiSuccess : kObdiiNoResponse;
}

ObdiiResultCode ObdiiVehicleInfoReader::CollectMode09Messages(uint8_t infoType,
                                                              ObdiiMessageList* messages) {
    ObdiiTrace("Collecting Mode $09 messages for InfoType $%02X...\n", infoType);
    ObdiiInterface* link = Interface();
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    bool disabled = false;
    context_->GetOptions()->GetOptionBool(ObdiiOptions::kDisableMode09, &disabled);
    ObdiiVehicle* vehicle = context_->GetVehicle();
    // Either switch is enough, and both are tested before anything is sent. For the vehicle
    // variable its mere presence counts, whatever its value.
    if (disabled || (vehicle != nullptr && vehicle->HasVehicleVariable("NO_OBDII_MODE_09"))) {
        ObdiiLog(3, "Mode $09 has been disabled for this vehicle!\n");
        return kObdiiInvalidMessageType;
    }
    ObdiiFunctionalMessage request = ObdiiMakeFunctionalRequest({0x09, infoType});
    if (link->SendObdiiMessage(request, true) == 0) return kObdiiCommunicationError;
    ObdiiMessage response;
    // The next receive overwrites response, so the list has to take a copy.
    while (link->ReceiveResponse(request, &response, kInfoDefaultTimeout) != 0)
        messages->AddCopy(response);
    return messages->GetCount() > 0 ? kObdiiSuccess : kObdiiNoResponse;
}

// Works in two passes: the first lists the ECUs in the order of their first answers, the second
// joins the data bytes of one ECU at a time and cuts them into items of itemLength bytes. Messages
// are joined in the order they arrived; the sequence number in byte 2 is not looked at. Answers of
// several ECUs may therefore be mixed, but those of one ECU must come in order.
ObdiiResultCode ObdiiVehicleInfoReader::ReadMode09Value(uint8_t infoType, uint32_t dataType,
                                                        const char* name, uint32_t itemLength,
                                                        bool text) {
    ObdiiMessageList messages;
    const ObdiiResultCode collected = CollectMode09Messages(infoType, &messages);
    if (collected != kObdiiSuccess) {
        ObdiiTrace("Failed to collect Mode $09 messages for InfoType $%02X!\n", infoType);
        return collected;
    }
    std::vector<uint32_t> ecus;
    ObdiiMessage message;
    for (uint32_t i = 0; i < messages.GetCount(); ++i) {
        messages.CopyOut(message, i);
        bool listed = false;
        for (uint32_t ecu : ecus) listed = listed || ecu == message.GetEcuAddress();
        if (!listed) ecus.push_back(message.GetEcuAddress());
    }
    bool stored = false;
    for (uint32_t ecu : ecus) {
        ObdiiTrace("Parsing Mode $09 messages from ECU $%02X...\n", ecu);
        BaseString value;
        // Lives outside the message loop, so an item may stretch over several messages; bytes left
        // over at the end that do not fill an item are dropped.
        uint32_t counted = 0;
        for (uint32_t i = 0; i < messages.GetCount(); ++i) {
            messages.CopyOut(message, i);
            if (message.GetEcuAddress() != ecu) continue;
            // Bytes 0 to 2 are the mode, the InfoType and a count or sequence number; the data
            // starts at 3.
            for (uint32_t at = 3; at < message.GetDataLength(); ++at) {
                const uint8_t byte = message.GetDataByte(at);
                if (!text) {
                    value.AppendText(BaseString::Formatted("%02X", byte).c_str());
                } else if (byte >= 32 && byte <= 126) {
                    value.AppendChar(static_cast<char>(byte));
                }
                // Counts bytes taken, not characters kept, so padding still fills its place. A VIN
                // in five messages starts with 00 00 00 and one character: four are counted and
                // one is kept, and at 20 the text has its 17 characters.
                if (++counted < itemLength) continue;
                ObdiiTrace("Found full InfoType value for InfoType $%02X! ECU = $%02X Value = %s\n",
                           infoType, ecu, value.c_str());
                // An item made of nothing but padding is skipped and does not count as found.
                if (!value.IsEmpty()) {
                    RecordEcuData(ecu, dataType, name, value);
                    stored = true;
                }
                value.Clear();
                counted = 0;
            }
        }
    }
    return stored ? kObdiiSuccess : kObdiiModuleInfoValueNotFound;
}

ObdiiResultCode ObdiiVehicleInfoReader::ReadVinSae() {
    ObdiiTrace("Trying SAE method for retrieving VIN (via Mode $09 Pid $02)...\n");
    ObdiiInterface* link = Interface();
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    // Outside ISO 15765 the VIN comes in five messages of four bytes, three of them padding.
    return ReadMode09Value(0x02, kDataVin, "VIN", InfoIsIsoTp(link) ? kVinLength : 20, true);
}

// The manufacturer methods ask one module only, so their VIN is filed under that module's address.
// An answer without a single letter or digit leaves the text empty and records nothing.
void ObdiiVehicleInfoReader::RecordManufacturerVin(const BaseString& vin) {
    if (!vin.IsEmpty()) RecordEcuData(kManufacturerEcu, kDataVin, "VIN", vin);
}

// Adds the bytes after the block id to the array without emptying it first, so the caller has to
// pass an empty one. On failure nothing is added.
ObdiiResultCode ObdiiVehicleInfoReader::GmReadDataBlock(uint32_t ecuAddress, uint8_t blockId,
                                                        ByteArray* block) {
    ObdiiInterface* link = Interface();
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    ObdiiPhysicalMessage request = PhysicalTo(ecuAddress, "ALL_OBDII", {0x3C, blockId});
    ObdiiMessage response;
    const ObdiiResultCode result = AskOnce(link, request, &response);
    if (result != kObdiiSuccess) return result;
    // Tested before the block id, because byte 1 of a refusal holds the refused mode instead.
    if (response.IsNegativeResponse()) return kObdiiGeneralResponse;
    if (response.GetDataByte(1) != blockId) return kObdiiUnrecognizedResponse;
    for (uint32_t at = 2; at < response.GetDataLength(); ++at) block->Add(response.GetDataByte(at));
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiVehicleInfoReader::ReadVinGmMethod1() {
    ObdiiTrace("Trying GM method 1 for retrieving VIN...\n");
    ObdiiInterface* link = Interface();
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    if (GetProtocolType(link->GetCurrentProtocol()) != kProtocolTypeJ1850Vpw)
        return kObdiiWrongProtocolType;
    BaseString vin;
    for (uint8_t id = 1; id <= 3; ++id) {
        ByteArray block;
        const ObdiiResultCode result = GmReadDataBlock(kManufacturerEcu, id, &block);
        if (result != kObdiiSuccess) return result;
        // The loop below reads six bytes without further checks, so another length has to end the
        // method here.
        if (block.Count() != 6) return kObdiiUnrecognizedResponse;
        // The first byte of block 1 is not part of the VIN: 5 + 6 + 6 bytes make the 17
        // characters.
        for (uint32_t i = id == 1 ? 1 : 0; i < 6; ++i) {
            const uint8_t c = *block.ItemPtr(i);
            if (IsAlphaNumeric(c)) vin.AppendChar(static_cast<char>(c));
        }
    }
    // Reached only when all three blocks were read, so a partial VIN is not recorded.
    RecordManufacturerVin(vin);
    return kObdiiSuccess;
}

// Fetches the VIN in three packets, whose ids must be given in the order of the text. One failed
// packet ends the method with nothing recorded.
ObdiiResultCode ObdiiVehicleInfoReader::ReadVinGmPackets(const uint8_t packetIds[3]) {
    ObdiiInterface* link = Interface();
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    if (GetProtocolType(link->GetCurrentProtocol()) != kProtocolTypeJ1850Vpw)
        return kObdiiWrongProtocolType;
    BaseString vin;
    for (uint32_t n = 0; n < 3; ++n) {
        ObdiiPhysicalMessage request =
            PhysicalTo(kManufacturerEcu, "OBDII_J1850VPW", {0x2A, 0x01, packetIds[n]});
        ObdiiMessage response;
        const ObdiiResultCode result = AskOnce(link, request, &response);
        if (result != kObdiiSuccess) return result;
        // Byte 1 must repeat the packet id. This also catches a refusal, where it holds the mode
        // 2A, which is none of the ids in use. A zero in byte 2 means that no text starts there.
        if (response.GetDataByte(1) != packetIds[n] || response.GetDataByte(2) == 0)
            return kObdiiUnrecognizedResponse;
        // Six characters from each of the first two packets and five from the last: 6 + 6 + 5 =
        // 17.
        AppendAlphaNumeric(response, 2, n < 2 ? 7 : 6, &vin);
    }
    RecordManufacturerVin(vin);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiVehicleInfoReader::ReadVinGmMethod2() {
    ObdiiTrace("Trying GM method 2 for retrieving VIN...\n");
    static const uint8_t kPackets[3] = {0x42, 0x43, 0x44};
    return ReadVinGmPackets(kPackets);
}

ObdiiResultCode ObdiiVehicleInfoReader::ReadVinGmMethod3() {
    ObdiiTrace("Trying GM method 3 for retrieving VIN...\n");
    static const uint8_t kPackets[3] = {0x6B, 0x6C, 0x6D};
    return ReadVinGmPackets(kPackets);
}

// Takes two steps: it asks the module where its VID block lies, then reads memory from that
// address plus the offset, four bytes at a time. A failure midway leaves the bytes read so far in
// the array, so its content counts only when the result is 0.
ObdiiResultCode ObdiiVehicleInfoReader::ReadFordVidBlockBytes(ByteArray* bytes, uint32_t offset,
                                                              uint32_t byteCount,
                                                              bool addressInHighBytes, bool ptec) {
    ObdiiLog(5, "ReadFordVidBlockBytes() Offset = 0x%02x ByteCount = 0x%02x bPTEC = %d\n", offset,
             byteCount, ptec ? 1 : 0);
    ObdiiInterface* link = Interface();
    if (link == nullptr) return kObdiiInterfaceNotConnected;
    if (GetProtocolType(link->GetCurrentProtocol()) != kProtocolTypeJ1850Pwm)
        return kObdiiWrongProtocolType;
    ObdiiPhysicalMessage request = PhysicalTo(kManufacturerEcu, "J1850PWM", {0x22, 0x11, 0x00});
    ObdiiMessage response;
    ObdiiResultCode result = AskOnce(link, request, &response);
    if (result != kObdiiSuccess) return result;
    if (response.IsNegativeResponse()) return kObdiiGeneralResponse;
    // The three address bytes start right after the echoed 22 11 00 request, or one byte later.
    // From 62 11 00 01 02 03 04 the high form takes 0x010203 and the low form 0x020304.
    const uint32_t first = addressInHighBytes ? 3 : 4;
    uint32_t address = (static_cast<uint32_t>(response.GetDataByte(first)) << 16) |
                       (static_cast<uint32_t>(response.GetDataByte(first + 1)) << 8) |
                       response.GetDataByte(first + 2);
    ObdiiLog(5, "ReadFordVidBlockBytes() VID block address is 0x%08x", address);
    address += offset;
    uint32_t collected = 0;
    // 17 bytes take five reads: four full ones and a fifth of which one byte is kept.
    while (collected < byteCount) {
        const uint8_t a2 = static_cast<uint8_t>(address >> 16);
        const uint8_t a1 = static_cast<uint8_t>(address >> 8);
        const uint8_t a0 = static_cast<uint8_t>(address);
        // Both forms carry the same 24-bit address; the longer one puts a zero byte in front.
        ObdiiPhysicalMessage read =
            ptec ? PhysicalTo(kManufacturerEcu, "J1850PWM", {0x23, 0x00, a2, a1, a0})
                 : PhysicalTo(kManufacturerEcu, "J1850PWM", {0x23, a2, a1, a0});
        link->SetExpectedResponseCount(1);
        result = AskOnce(link, read, &response);
        if (result != kObdiiSuccess) return result;
        if (response.IsNegativeResponse()) return kObdiiGeneralResponse;
        // Bytes 3 to 6 are read below, so the answer needs at least seven.
        if (response.GetDataLength() < 7) return kObdiiMessageTooShort;
        // Four bytes an answer; the last answer's bytes past the count are not asked for.
        for (uint32_t at = 3; at <= 6 && collected < byteCount; ++at, ++collected)
            bytes->Add(response.GetDataByte(at));
        address += 4;
    }
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiVehicleInfoReader::ReadVinFordVidBlock(bool addressInHighBytes) {
    ObdiiLog(5, "Trying Ford VID block (bVidAddrIsHighBytes = %d) method for retrieving VIN...\n",
             addressInHighBytes ? 1 : 0);
    // The dump costs 64 more memory reads on the bus, so it runs only at log level 5 or above. If
    // it fails, the VIN is still tried.
    if (ObdiiGetLogLevel() >= 5) {
        ObdiiLog(5, "Dumping Ford VID block...");
        ByteArray block;
        if (ReadFordVidBlockBytes(&block, 0, kFordVidBlockSize, addressInHighBytes, false) ==
            kObdiiSuccess) {
            ObdiiLog(5, "Got %u bytes of Ford VID block data:\n", block.Count());
            ObdiiHexDump(5, block);
        } else {
            ObdiiLog(5, "Failed to read Ford VID block data!");
        }
    }
    ByteArray bytes;
    const ObdiiResultCode result =
        ReadFordVidBlockBytes(&bytes, kFordVinOffset, kVinLength, addressInHighBytes, false);
    if (result != kObdiiSuccess) return result;
    BaseString vin;
    for (uint32_t i = 0; i < bytes.Count(); ++i) {
        const uint8_t c = *bytes.ItemPtr(i);
        if (IsAlphaNumeric(c)) vin.AppendChar(static_cast<char>(c));
    }
    // With the wrong address form the read lands in other memory. One byte there that is no letter
    // or digit makes the text shorter than 17, and it is not recorded; the result is 0 all the
    // same, as the reading itself worked.
    if (static_cast<uint32_t>(vin.Length()) == kVinLength) RecordManufacturerVin(vin);
    return kObdiiSuccess;
}
