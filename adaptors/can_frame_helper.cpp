/*
 * Turns adaptor bytes into frame records and joins the records of one ECU into whole messages. A
 * single frame is delivered at once and is never stored; other frames are copied into the shared
 * list, after which every header in the list is tried for a complete message. Assembly reads the
 * list without changing it, so a failed try costs nothing and is repeated when the next frame is
 * stored. Delivered messages take their frames out of the list; the helper owns whatever remains
 * until a new first frame with the same header, Reset or destruction deletes it.
 */
#include "adaptors/can_frame_helper.h"

#include <cstdio>
#include <vector>

#include "adaptors/interface_base.h"
#include "base/base_string.h"
#include "base/clock.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_message.h"

namespace {

const uint8_t kHelperLevel = 7;
const uint8_t kFirstFrameShortLength = 0x10;  // first frame whose length fits in one byte
const uint8_t kFirstConsecutive = 0x20;

BaseString HexBytes(const ByteArray& bytes) {
    BaseString text;
    char hex[8];
    for (uint32_t i = 0; i < bytes.Count(); ++i) {
        snprintf(hex, sizeof hex, "$%02X ", *bytes.ItemPtr(i));
        text.AppendText(hex);
    }
    return text;
}

CanFrameRecord* RecordOf(PtrList::Node* node) { return static_cast<CanFrameRecord*>(node->item); }

// The elements of an array, or null for an empty one (no pointer arithmetic on a null block).
const uint8_t* BytesOf(const ByteArray& bytes) {
    return bytes.Count() > 0 ? bytes.ItemPtr(0) : nullptr;
}

// An empty header leaves the message's header unset, so no null pointer reaches SetHeaderBytes.
void SetHeader(ObdiiMessage* message, const ByteArray& header) {
    if (header.Count() > 0) message->SetHeaderBytes(header.Count(), BytesOf(header));
}

int64_t MonotonicNowMs() { return MonotonicTimeMs(); }

}  // namespace

// With id_length 2, the bytes 07 E8 10 14 49 02 give header 00 00 07 E8, PCI byte 0x10, length 0 *
// 256 + 0x14 = 20 and data 49 02. The two leading zeros make short identifiers as long as 29-bit
// ones.
CanFrameRecord CanFrameRecordFromBytes(const uint8_t* bytes, uint32_t count, uint32_t id_length) {
    CanFrameRecord record;
    if (id_length == 2) {
        record.header_bytes.Add(0);
        record.header_bytes.Add(0);
    }
    uint32_t pos = 0;
    for (; pos < id_length && pos < count; ++pos) record.header_bytes.Add(bytes[pos]);
    if (pos >= count) return record;
    const uint8_t pci = bytes[pos++];
    switch (pci >> 4) {
        // pci_byte stays 0, which is the mark of a single frame; the high nibble is 0 here, so the
        // whole byte is the length.
        case 0: record.length = pci; break;
        case 1:
            record.pci_byte = pci;
            if (pos < count)
                record.length = static_cast<uint16_t>((pci & 0x0F) * 256 + bytes[pos++]);
            break;
        case 2: record.pci_byte = pci; break;
        default: break;  // neither single, first nor consecutive frame: type 0, length 0
    }
    for (; pos < count; ++pos) record.data_bytes.Add(bytes[pos]);
    return record;
}

ObdiiCanFrameHelper::ObdiiCanFrameHelper() {}

ObdiiCanFrameHelper::~ObdiiCanFrameHelper() { Reset(); }

void ObdiiCanFrameHelper::Reset() {
    while (!frames_.IsEmpty()) {
        delete RecordOf(frames_.Head());
        frames_.RemoveHead();
    }
}

uint32_t ObdiiCanFrameHelper::ProcessCanFrame(const CanFrameRecord& frame,
                                              ObdiiInterface* interface) {
    ObdiiLog(kHelperLevel, "ObdiiCanFrameHelper::ProcessCanFrame()\n");
    if (ObdiiGetLogLevel() > 6) {
        ObdiiLog(kHelperLevel, "\tDumping OBDII_CAN_FRAME:\n");
        ObdiiLog(kHelperLevel, "\t\tHeader Bytes: %s\n", HexBytes(frame.header_bytes).c_str());
        ObdiiLog(kHelperLevel, "\t\tPCI Byte: $%02X\n", frame.pci_byte);
        ObdiiLog(kHelperLevel, "\t\tLength Byte: $%02X\n", frame.length);
        ObdiiLog(kHelperLevel, "\t\tData Bytes: %s\n", HexBytes(frame.data_bytes).c_str());
    }

    if (frame.pci_byte == 0) {  // single frame
        ObdiiMessage message;
        SetHeader(&message, frame.header_bytes);
        uint32_t n = frame.data_bytes.Count();
        // The smaller of the two counts wins: length 4 with 7 data bytes passes on 4 and drops the
        // padding, while a length beyond the received bytes passes on only what came.
        if (frame.length < n) n = frame.length;
        if (n > 0) message.SetDataBytes(n, BytesOf(frame.data_bytes));
        Deliver(&message, interface);
        return 1;
    }

    StoreFrame(frame);

    // The distinct headers are held by value because RemoveFramesWithHeader deletes the records
    // they were read from while the loop below is still running.
    std::vector<ByteArray> headers;
    for (PtrList::Node* node = frames_.Head(); node != nullptr; node = node->next) {
        const ByteArray& header = RecordOf(node)->header_bytes;
        bool seen = false;
        for (const ByteArray& h : headers) seen = seen || h.Equals(header);
        if (!seen) headers.push_back(header);
    }

    uint32_t delivered = 0;
    for (const ByteArray& header : headers) {
        ObdiiMessage message;
        if (!AssembleMessage(header, &message)) continue;
        Deliver(&message, interface);
        ++delivered;
        RemoveFramesWithHeader(header);
    }
    return delivered;
}

void ObdiiCanFrameHelper::StoreFrame(const CanFrameRecord& frame) {
    // A new first frame from an ECU discards that ECU's unfinished message.
    if ((frame.pci_byte >> 4) == 1) RemoveFramesWithHeader(frame.header_bytes);
    frames_.Append(new CanFrameRecord(frame));
}

// A total of 20 is filled by 6 bytes from the first frame, 7 from 0x21 and 7 from 0x22. The
// position only moves forward, so consecutive frames must have been stored in sequence order; one
// that is stored ahead of its predecessor is not found.
bool ObdiiCanFrameHelper::AssembleMessage(const ByteArray& header, ObdiiMessage* message) {
    PtrList::Node* position = frames_.Head();
    CanFrameRecord* record = FindFrame(header, &position, kFirstFrameShortLength);
    if (record == nullptr) return false;
    message->Reset();
    SetHeader(message, record->header_bytes);
    const uint32_t total = record->length;
    uint32_t collected = 0;
    uint8_t expected = kFirstConsecutive;
    for (;;) {
        for (uint32_t i = 0; i < record->data_bytes.Count() && collected < total; ++i) {
            message->AppendDataByte(*record->data_bytes.ItemPtr(i));
            ++collected;
        }
        if (collected >= total) return true;  // padding beyond the total is ignored
        // The sequence number wraps within its low nibble: 0x2E is followed by 0x2F, then 0x20,
        // then 0x21. The first frame counts as 0x20, so the first consecutive frame wanted is
        // 0x21.
        expected = expected == 0x2F ? kFirstConsecutive : static_cast<uint8_t>(expected + 1);
        record = FindFrame(header, &position, expected);
        if (record == nullptr) return false;  // the frames stay stored until more arrive
    }
}

CanFrameRecord* ObdiiCanFrameHelper::FindFrame(const ByteArray& header, PtrList::Node** position,
                                               uint8_t pci) {
    for (PtrList::Node* node = *position; node != nullptr; node = node->next) {
        CanFrameRecord* record = RecordOf(node);
        if (record->pci_byte == pci && record->header_bytes.Equals(header)) {
            *position = node->next;
            return record;
        }
    }
    *position = nullptr;
    return nullptr;
}

void ObdiiCanFrameHelper::RemoveFramesWithHeader(const ByteArray& header) {
    PtrList::Node* node = frames_.Head();
    while (node != nullptr) {
        // The successor is read first, because Remove takes the node out of the list.
        PtrList::Node* next = node->next;
        if (RecordOf(node)->header_bytes.Equals(header)) {
            delete RecordOf(node);
            frames_.Remove(node);
        }
        node = next;
    }
}

// The message is a local of ProcessCanFrame, so the reference given to the interface is good only
// during the call.
void ObdiiCanFrameHelper::Deliver(ObdiiMessage* message, ObdiiInterface* interface) {
    message->SetTimeStamp(static_cast<uint64_t>(MonotonicNowMs()));
    message->SetProtocol(interface->GetCurrentProtocol());
    interface->OnMessageReceived(*message);
}
