// ISO 15765-2 reassembly of the CAN frames an ELM32x adaptor shows one per line (CAN
// auto-formatting and headers on). Frames are kept per ECU (per header) until the first frame
// and its consecutive frames make one complete response, which is then delivered to the
// interface as one ObdiiMessage; single frames pass straight through. Frames of other ECUs may
// come interleaved.
#ifndef ORV_ADAPTORS_CAN_FRAME_HELPER_H
#define ORV_ADAPTORS_CAN_FRAME_HELPER_H

#include <cstdint>

#include "adaptors/ptr_list.h"
#include "base/arrays.h"

class ObdiiInterface;
class ObdiiMessage;

// One CAN frame as parsed from an adaptor's line.
struct CanFrameRecord {
    // 4 bytes: 00 00 and the two bytes of an 11-bit identifier, or a 29-bit identifier's four.
    ByteArray header_bytes;
    // 0 single frame; 0x1L first frame; 0x2N consecutive frame with sequence number N.
    uint8_t pci_byte = 0;
    // Single frame: data length; first frame: total message length; consecutive frame: 0.
    uint16_t length = 0;
    ByteArray data_bytes;  // the bytes after the PCI byte(s)
};

// The frame record of one CAN frame as a serial adaptor passes it: the identifier (id_length 2
// for 11 bits, 4 for 29 bits), the PCI byte (a first frame's length byte after it) and the data
// bytes. Bytes past count are never read; a record too short for its identifier and PCI byte
// gives a record with no data.
CanFrameRecord CanFrameRecordFromBytes(const uint8_t* bytes, uint32_t count, uint32_t id_length);

class ObdiiCanFrameHelper {
public:
    ObdiiCanFrameHelper();
    virtual ~ObdiiCanFrameHelper();  // Reset

    // Stores or passes on the frame and delivers every message it completes through
    // ObdiiInterface::OnMessageReceived (time-stamped now, on the interface's current protocol).
    // Returns the number of messages delivered.
    uint32_t ProcessCanFrame(const CanFrameRecord& frame, ObdiiInterface* interface);
    // Deletes every stored frame.
    void Reset();
    uint32_t StoredFrameCount() const { return frames_.Count(); }

private:
    ObdiiCanFrameHelper(const ObdiiCanFrameHelper&) = delete;
    ObdiiCanFrameHelper& operator=(const ObdiiCanFrameHelper&) = delete;

    void StoreFrame(const CanFrameRecord& frame);
    // The message of the stored frames with this header, or false while one is missing.
    bool AssembleMessage(const ByteArray& header, ObdiiMessage* message);
    // The first stored frame with this header and PCI byte from position on; position moves past
    // it.
    CanFrameRecord* FindFrame(const ByteArray& header, PtrList::Node** position, uint8_t pci);
    void RemoveFramesWithHeader(const ByteArray& header);
    void Deliver(ObdiiMessage* message, ObdiiInterface* interface);

    PtrList frames_;  // owned CanFrameRecord copies, in arrival order
};

#endif  // ORV_ADAPTORS_CAN_FRAME_HELPER_H
