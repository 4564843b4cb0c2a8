// ISO 15765-2 reassembly of CAN frames into messages, and the list it keeps them in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adaptors/can_frame_helper.h"
#include "adaptors/interface_base.h"
#include "tests/engine/core/log_capture.h"

namespace {

// Collects what the helper delivers; the current protocol is 11-bit CAN.
class CanSink : public ObdiiInterface {
public:
    CanSink() : ObdiiInterface(BaseString("sink")) {}
    ObdiiResultCode OpenConnection(ObdiiProtocolCode) override { return kObdiiSuccess; }
    ObdiiResultCode CloseConnection() override { return kObdiiSuccess; }
    // ReassemblyTable expects this protocol on each delivered message, so the two must change
    // together.
    ObdiiProtocolCode GetCurrentProtocol() override { return kProtocolObdiiIso15765_11Bit500; }
    ObdiiResultCode PingInterface() override { return kObdiiSuccess; }
    ObdiiResultCode ReEstablishVehicleCommunications() override { return kObdiiSuccess; }
    int RealSendObdiiMessage(const ObdiiMessage&) override { return 0; }
    // Gives nothing, so whatever Take returns was put there by the helper under test.
    int RealReceivePendingObdiiMessages(uint32_t) override { return 0; }

    // Empties the sink: the time-out of 0 ends the loop at the first call that finds no message.
    std::vector<ObdiiMessage> Take() {
        std::vector<ObdiiMessage> out;
        ObdiiMessage m;
        while (ReceiveObdiiMessage(&m, 0)) out.push_back(m);
        return out;
    }
};

// `length` is held apart from the PCI byte, as in CanFrameRecord: a single frame has pci 0x00 and
// its length beside it, and consecutive frames use 0.
struct Frame {
    uint32_t id;
    uint8_t pci;
    uint16_t length;
    std::vector<uint8_t> data;
};

// Writes the identifier as four bytes with the high two fixed at 0, so 0x7E8 becomes 00 00 07 E8.
// An identifier above 0xFFFF would lose its upper part here.
CanFrameRecord Record(const Frame& f) {
    CanFrameRecord r;
    for (uint8_t b : {uint8_t(0), uint8_t(0), uint8_t(f.id >> 8), uint8_t(f.id)}) {
        r.header_bytes.Add(b);
    }
    r.pci_byte = f.pci;
    r.length = f.length;
    for (uint8_t b : f.data) r.data_bytes.Add(b);
    return r;
}

// n bytes counting up from `from`.
std::vector<uint8_t> Seq(uint8_t from, size_t n) {
    // The cast makes the values wrap after 255, so sequences in the table should stay below that
    // to keep every byte distinct.
    std::vector<uint8_t> v;
    for (size_t i = 0; i < n; ++i) v.push_back(static_cast<uint8_t>(from + i));
    return v;
}

std::vector<uint8_t> DataOf(const ObdiiMessage& m) {
    return std::vector<uint8_t>(m.GetDataBytes(), m.GetDataBytes() + m.GetDataLength());
}

struct Expected {
    uint32_t ecu;
    std::vector<uint8_t> data;
};

// `delivered` runs parallel to `frames` and holds what ProcessCanFrame returns for each.
// `stored_after` is the number of frames the helper still keeps once all have been fed in.
struct Case {
    const char* name;
    std::vector<Frame> frames;
    std::vector<uint32_t> delivered;  // per frame
    std::vector<Expected> messages;   // in delivery order
    uint32_t stored_after;
};

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // 10 13: 19 bytes in all; 6 + 7 + 7 bytes come, the last one is padding.
    cases.push_back(
        {"first frame 10 13 with 21 and 22",
         {{0x7E8, 0x10, 19, Seq(0, 6)}, {0x7E8, 0x21, 0, Seq(6, 7)}, {0x7E8, 0x22, 0, Seq(13, 7)}},
         {0, 0, 1},
         {{0x7E8, Seq(0, 19)}},
         0});
    // Both messages are open at once and their consecutive frames carry the same numbers, so only
    // the identifier can tell them apart. 7E8 completes first, on the fifth frame, although 7E9
    // was ahead with its 21.
    cases.push_back({"7E8 and 7E9 interleaved",
                     {{0x7E8, 0x10, 19, Seq(0, 6)},
                      {0x7E9, 0x10, 19, Seq(100, 6)},
                      {0x7E9, 0x21, 0, Seq(106, 7)},
                      {0x7E8, 0x21, 0, Seq(6, 7)},
                      {0x7E8, 0x22, 0, Seq(13, 7)},
                      {0x7E9, 0x22, 0, Seq(113, 7)}},
                     {0, 0, 0, 0, 1, 1},
                     {{0x7E8, Seq(0, 19)}, {0x7E9, Seq(100, 19)}},
                     0});
    // 22 before 21 waits; the early 22 lies before the 21 and is not found again; a later 22
    // completes the message, and every frame of the ECU goes with it.
    cases.push_back({"22 before 21",
                     {{0x7E8, 0x10, 19, Seq(0, 6)},
                      {0x7E8, 0x22, 0, Seq(13, 7)},
                      {0x7E8, 0x21, 0, Seq(6, 7)},
                      {0x7E8, 0x22, 0, Seq(13, 7)}},
                     {0, 0, 0, 1},
                     {{0x7E8, Seq(0, 19)}},
                     0});
    // 6 + 15 x 7 + 7 = 118 bytes: 21 ... 2F, then 20.
    {
        // The sequence number is four bits wide, so 0 follows 15. The message is long enough to
        // need sixteen consecutive frames and has no padding: 6 + 16 x 7 = 118.
        Case c{"2F then 20 wraps", {{0x7E8, 0x10, 118, Seq(0, 6)}}, {0}, {{0x7E8, Seq(0, 118)}}, 0};
        for (int i = 0; i < 16; ++i) {
            // i = 0 gives 0x21, i = 14 gives 0x2F and i = 15 gives 0x20.
            uint8_t pci = static_cast<uint8_t>(i < 15 ? 0x21 + i : 0x20);
            // Frame i starts at byte 6 + 7i of the message, after the six bytes of the first
            // frame; the last one covers 111 to 117.
            c.frames.push_back({0x7E8, pci, 0, Seq(static_cast<uint8_t>(6 + 7 * i), 7)});
            c.delivered.push_back(i < 15 ? 0 : 1);
        }
        cases.push_back(c);
    }
    // Both frames stay stored, since a 21 could still arrive.
    cases.push_back({"a missing consecutive frame leaves the message waiting",
                     {{0x7E8, 0x10, 19, Seq(0, 6)}, {0x7E8, 0x22, 0, Seq(13, 7)}},
                     {0, 0},
                     {},
                     2});
    // The second 10 of 7E8 discards that ECU's earlier 10 and 21, so the bytes delivered run from
    // 50 to 68 with none of the old ones. The frame of 7E9 lies between them and must survive.
    cases.push_back({"a new first frame drops that ECU's unfinished one",
                     {{0x7E8, 0x10, 19, Seq(0, 6)},
                      {0x7E9, 0x10, 10, Seq(200, 6)},
                      {0x7E8, 0x21, 0, Seq(6, 7)},
                      {0x7E8, 0x10, 19, Seq(50, 6)},
                      {0x7E8, 0x21, 0, Seq(56, 7)},
                      {0x7E8, 0x22, 0, Seq(63, 7)}},
                     {0, 0, 0, 0, 0, 1},
                     {{0x7E8, Seq(50, 19)}},
                     1});  // 7E9's first frame is still waiting
    // The first frame carries seven data bytes with a length of 6, so the 0xAA is cut off. The
    // second claims 9 bytes but has two; it is delivered with those two, and nothing is read past
    // its end.
    cases.push_back({"single frames pass through, cut to their length",
                     {{0x7E8, 0x00, 6, Concat({{0x41, 0x0C, 0x1A, 0xF8, 0x55, 0x55}, {0xAA}})},
                      {0x7E9, 0x00, 9, {0x41, 0x00}}},
                     {1, 1},
                     {{0x7E8, {0x41, 0x0C, 0x1A, 0xF8, 0x55, 0x55}}, {0x7E9, {0x41, 0x00}}},
                     0});
    // 300 is 0x12C, so the upper part of the length puts a 1 in the low half of the PCI byte,
    // making it 0x11 and not 0x10. Both frames remain stored.
    cases.push_back({"a first frame of 256 bytes or more is kept, never assembled",
                     {{0x7E8, 0x11, 300, Seq(0, 6)}, {0x7E8, 0x21, 0, Seq(6, 7)}},
                     {0, 0},
                     {},
                     2});
    return cases;
}

TEST(CanFrameHelper, ReassemblyTable) {
    for (const Case& c : Cases()) {
        // A new sink and helper for each case keep stored frames from leaking into the next one.
        CanSink sink;
        ObdiiCanFrameHelper helper;
        // Stops the test when a row is malformed, because the loop below indexes both lists
        // together.
        ASSERT_EQ(c.frames.size(), c.delivered.size()) << c.name;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // Checked after each frame, so a message delivered too early is caught even if its
            // content is right.
            EXPECT_EQ(c.delivered[i], helper.ProcessCanFrame(Record(c.frames[i]), &sink))
                << c.name << ", frame " << i;
        }
        std::vector<ObdiiMessage> got = sink.Take();
        // Must hold before the loop, which indexes the expected messages by position.
        ASSERT_EQ(c.messages.size(), got.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(c.messages[i].ecu, got[i].GetEcuAddress()) << c.name;
            // The identifier always fills four header bytes here, although an 11-bit one needs
            // only two.
            EXPECT_EQ(4u, got[i].GetHeaderLength()) << c.name;
            EXPECT_EQ(c.messages[i].data, DataOf(got[i])) << c.name;
            EXPECT_EQ(kProtocolObdiiIso15765_11Bit500, got[i].GetProtocol()) << c.name;
            EXPECT_NE(0u, got[i].GetTimeStamp()) << c.name;
        }
        EXPECT_EQ(c.stored_after, helper.StoredFrameCount()) << c.name;
    }
}

TEST(CanFrameHelper, ResetAndDump) {
    CanSink sink;
    ObdiiCanFrameHelper helper;
    helper.Reset();  // empty: nothing happens
    EXPECT_EQ(0u, helper.StoredFrameCount());
    // The frame dump is expected at level 7.
    LogCapture log(7);
    helper.ProcessCanFrame(Record({0x7E8, 0x10, 19, Seq(0, 6)}), &sink);
    EXPECT_TRUE(log.Has("ObdiiCanFrameHelper::ProcessCanFrame()\n"));
    EXPECT_TRUE(log.Has("\t\tHeader Bytes: $00 $00 $07 $E8 \n"));
    EXPECT_TRUE(log.Has("\t\tPCI Byte: $10\n"));
    // The total length of the message, 19, in hexadecimal; it is not the number of data bytes in
    // this frame.
    EXPECT_TRUE(log.Has("\t\tLength Byte: $13\n"));
    EXPECT_TRUE(log.Has("\t\tData Bytes: $00 $01 $02 $03 $04 $05 \n"));
    EXPECT_EQ(1u, helper.StoredFrameCount());
    helper.Reset();
    EXPECT_EQ(0u, helper.StoredFrameCount());
    // After a reset the consecutive frames have no first frame to join.
    EXPECT_EQ(0u, helper.ProcessCanFrame(Record({0x7E8, 0x21, 0, Seq(6, 7)}), &sink));
    // This pair would complete the 19 bytes if the first frame had survived the reset.
    EXPECT_EQ(0u, helper.ProcessCanFrame(Record({0x7E8, 0x22, 0, Seq(13, 7)}), &sink));
    EXPECT_TRUE(sink.Take().empty());
}

TEST(PtrListTest, AppendRemoveAndWalk) {
    int a = 1, b = 2, c = 3, d = 4;
    PtrList list;
    EXPECT_TRUE(list.IsEmpty());
    // An index past the end gives null, on an empty list as well as at index 4 of four items
    // below.
    EXPECT_EQ(nullptr, list.ItemNodeAt(0));
    // Append returns the node, and the test keeps these pointers to check the links after
    // neighbours are removed.
    PtrList::Node* na = list.Append(&a);
    PtrList::Node* nb = list.Append(&b);
    PtrList::Node* nc = list.Append(&c);
    list.Append(&d);
    EXPECT_EQ(4u, list.Count());
    EXPECT_EQ(&c, list.ItemNodeAt(2)->item);
    EXPECT_EQ(nullptr, list.ItemNodeAt(4));
    list.Remove(nb);  // middle
    EXPECT_EQ(&c, list.ItemNodeAt(1)->item);
    // Removing the middle node must join its neighbours in both directions; the line above follows
    // the forward link and this one the backward link.
    EXPECT_EQ(na, nc->previous);
    list.RemoveHead();
    EXPECT_EQ(nc, list.Head());
    // The new head must not point back to the removed node, and likewise the new tail further down
    // must not point forward.
    EXPECT_EQ(nullptr, nc->previous);
    list.Remove(list.Tail());
    EXPECT_EQ(nc, list.Tail());
    EXPECT_EQ(nullptr, nc->next);
    EXPECT_EQ(1u, list.Count());
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.Head());
    EXPECT_EQ(nullptr, list.Tail());
    EXPECT_EQ(4, d);  // items are never touched
}

TEST(CanFrameRecordFromBytes, RecordsOfSerialAdaptors) {
    using Bytes = std::vector<uint8_t>;
    // Hides the Case of the reassembly table within this test.
    struct Case {
        const char* name;
        Bytes bytes;
        uint32_t id_length;
        Bytes header;
        uint8_t pci;
        uint16_t length;
        Bytes data;
    };
    // A single frame's length byte 0x03 becomes pci 0x00 and length 3, and its fourth data byte is
    // kept; cutting is left to ProcessCanFrame. A first frame joins the low half of its PCI byte
    // to the next byte: 0x11 0x02 gives 0x102 = 258. Two-byte identifiers are padded in front to
    // four bytes. Flow control yields pci 0x00 with length 0, and input that ends early yields a
    // length of 0 and no data.
    const Case cases[] = {
        {"single frame",
         {0x07, 0xE8, 0x03, 0x41, 0x0D, 0x20, 0x00},
         2,
         {0x00, 0x00, 0x07, 0xE8},
         0x00,
         3,
         {0x41, 0x0D, 0x20, 0x00}},
        {"first frame",
         {0x07, 0xE8, 0x10, 0x14, 0x49, 0x02},
         2,
         {0x00, 0x00, 0x07, 0xE8},
         0x10,
         20,
         {0x49, 0x02}},
        {"long first frame",
         {0x18, 0xDA, 0xF1, 0x10, 0x11, 0x02, 0xAA},
         4,
         {0x18, 0xDA, 0xF1, 0x10},
         0x11,
         258,
         {0xAA}},
        {"consecutive frame",
         {0x07, 0xE8, 0x21, 0x01, 0x02},
         2,
         {0x00, 0x00, 0x07, 0xE8},
         0x21,
         0,
         {0x01, 0x02}},
        {"flow control", {0x07, 0xE8, 0x30, 0x00}, 2, {0x00, 0x00, 0x07, 0xE8}, 0x00, 0, {0x00}},
        {"identifier only", {0x07, 0xE8}, 2, {0x00, 0x00, 0x07, 0xE8}, 0x00, 0, {}},
        {"first frame without its length",
         {0x07, 0xE8, 0x10},
         2,
         {0x00, 0x00, 0x07, 0xE8},
         0x10,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CanFrameRecord r = CanFrameRecordFromBytes(
            c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), c.id_length);
        // The record's lists are copied into vectors so that a mismatch can be compared and
        // printed whole.
        Bytes header, data;
        for (uint32_t i = 0; i < r.header_bytes.Count(); ++i)
            header.push_back(*r.header_bytes.ItemPtr(i));
        for (uint32_t i = 0; i < r.data_bytes.Count(); ++i)
            data.push_back(*r.data_bytes.ItemPtr(i));
        EXPECT_EQ(c.header, header);
        EXPECT_EQ(c.pci, r.pci_byte);
        EXPECT_EQ(c.length, r.length);
        EXPECT_EQ(c.data, data);
    }
}

}  // namespace
