/*
 * Produces sample logs and moves them between document, plain bytes, block stream and text, with a
 * description of the byte layout that does not go through the document's own writer. FillSample
 * fills a document, WriteLayout turns one into plain bytes by way of LogBytes, and Wrap puts such
 * bytes into a block stream that Unwrap takes apart again. ReadBytes and WriteBytes run the
 * document's reader and writer on memory. DumpLog gives a comparable text, and MapLayout finds
 * record offsets in plain bytes of major version 4.
 */
#include "tests/storage/log_format_fixture.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/block_stream.h"
#include "base/byte_stream.h"
#include "base/codec.h"
#include "storage/log_frame.h"

namespace logtest {

namespace {

// Reads four bytes, lowest first: 40 00 00 00 in hex gives 64. Each byte is widened before the
// shift, as a promoted int could overflow at << 24. The caller keeps at + 3 inside b.
uint32_t Get32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

// Gives the exact bit pattern as 16 hex digits, 1.0 as 3ff0000000000000. Unlike a comparison of
// doubles, equal NaN patterns then match, and 0.0 differs from -0.0.
std::string Bits(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, bits);
    return text;
}

ObdiiPidValue Number(const char* id, const char* dataId, double english, double metric,
                     uint32_t stamp) {
    ObdiiPidValue v;
    v.UniqueId = id;
    v.DataId = dataId;
    v.PidValueType = ObdiiPidValue::kTypeNumber;
    v.EnglishValue = english;
    v.MetricValue = metric;
    v.TimeStamp = stamp;
    return v;
}

}  // namespace

// The same frame count gives the same log each time. Special cases sit at fixed frames: 40 holds
// an infinity, 41 a NaN and 60 the pause mark, so at least 61 frames are needed to include them
// all.
void FillSample(LogDocument& doc, uint32_t frames) {
    doc.Clear();
    const uint64_t start = 1700000000123ull;
    doc.SetStartTime(start);
    // The literal is split because a hex escape takes every hex digit that follows: the 3 would
    // otherwise become part of \x9C.
    doc.SetVin("WVWZZZ1JZ\xC3\x9C"
               "3W000001");                                 // with a "Ü"
    doc.SetComment("Fahrt nach M\xC3\xBCnchen\nline two");  // "München", two lines
    LogPidInfo rpm;
    rpm.unique_id = "SAE.RPM";
    rpm.data_id = "010C";
    rpm.name = "Engine speed";
    rpm.english_units = "rpm";
    rpm.metric_units = "rpm";
    rpm.english_precision = 0;
    rpm.metric_precision = 0;
    doc.SetPidInfo("SAE.RPM", rpm);
    LogPidInfo speed;
    speed.unique_id = "SAE.VSS";
    speed.data_id = "010D";
    speed.name = "Vehicle speed \xC2\xB0";
    speed.english_units = "mph";
    speed.metric_units = "km/h";
    speed.english_precision = 1;
    speed.metric_precision = 2;
    doc.SetPidInfo("SAE.VSS", speed);
    // "USER.STATE" (a text PID) has no description: the writer makes one.

    const char* states[] = {"idle",
                            "\xC3\x9C"
                            "berhitzung",
                            ""};
    for (uint32_t f = 0; f < frames; ++f) {
        // f % 7 makes the spacing uneven but still rising: frame 6 is at start + 606 and frame 7
        // at start + 700, a step of 94 where the others are 101.
        doc.BeginFrame(start + 100ull * f + (f % 7));
        double english = 700.0 + f * 12.5;
        if (f == 40) english = std::numeric_limits<double>::infinity();
        doc.SetCurrentFrameValue(Number("SAE.RPM", "010C", english, english, 100 * f));
        if (f >= 3) {
            double mph = f * 0.37;
            // Only the metric number becomes NaN, while the infinity above goes into both numbers.
            double kmh = f == 41 ? std::numeric_limits<double>::quiet_NaN() : mph * 1.609344;
            doc.SetCurrentFrameValue(Number("SAE.VSS", "010D", mph, kmh, 100 * f + 3));
        }
        if (f % 5 == 0) {
            ObdiiPidValue state;
            state.UniqueId = "USER.STATE";
            state.DataId = "script";
            state.PidValueType = ObdiiPidValue::kTypeText;
            // The text changes every fifth frame and repeats after three: frames 0, 5 and 10 take
            // states 0, 1 and 2, and frame 15 takes state 0 again.
            state.EnglishValueString = states[(f / 5) % 3];
            // The prefix keeps metric and English text apart, so that swapping them would show.
            state.MetricValueString = BaseString::Formatted("m-%s", states[(f / 5) % 3]);
            state.TimeStamp = 100 * f + 7;
            doc.SetCurrentFrameValue(state);
        }
        if (f == 60) doc.MarkPauseFrame();
        doc.EndFrame();
    }
    // With 100 frames the marks fall on frames 10, 99 and 50. With 20 or 21 frames, frames / 2 is
    // frame 10 as well.
    if (frames > 10) {
        doc.SetFrameFlagBits(10, kLogFrameBookmark);
        doc.SetBookmarkNote(10, "Kickdown \xE2\x86\x92 full throttle");  // with an arrow
        doc.SetFrameFlagBits(frames - 1, kLogFrameBookmark);  // a bookmark without a note
        doc.SetFrameFlagBits(frames / 2, 0x100);              // a bit without a meaning, kept
    }
    doc.SetExtraInfoString("registration", "M-\xC3\x96L 42");
    doc.SetExtraInfoString("owner_name", "J\xC3\xBCrgen \xC3\x98stergaard");
    doc.SetExtraInfoString("vehicle_make", "\xC5\xA0koda");
    doc.SetExtraInfoInt("weight_kilograms", 1320);
    doc.SetExtraInfoString("\xE8\xBB\x8A\xE4\xB8\xA1", "");  // a Japanese name, empty value
}

// ---- LogBytes --------------------------------------------------------------------------------

LogBytes& LogBytes::Raw(const void* data, size_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + n);
    return *this;
}

// Shifting writes the low byte first on any host: 0x1234 becomes 34 12. U32 and U64 keep the same
// order.
LogBytes& LogBytes::U16(uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    return Raw(b, 2);
}

LogBytes& LogBytes::U32(uint32_t v) {
    uint8_t b[4];
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (8 * i));
    return Raw(b, 4);
}

LogBytes& LogBytes::U64(uint64_t v) {
    uint8_t b[8];
    for (int i = 0; i < 8; ++i) b[i] = uint8_t(v >> (8 * i));
    return Raw(b, 8);
}

LogBytes& LogBytes::F64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return U64(bits);
}

LogBytes& LogBytes::Zeros(size_t n) {
    bytes_.insert(bytes_.end(), n, 0);
    return *this;
}

// The stored length includes the closing zero: "VIN" has length 4. MapLayout relies on this to
// step over the record.
LogBytes& LogBytes::Text(const std::string& text) {
    Tag("UTF8").U32(static_cast<uint32_t>(text.size() + 1));
    Raw(text.data(), text.size());
    return Zeros(1);
}

uint32_t LogBytes::Sum() const {
    uint32_t sum = 0;
    for (uint8_t b : bytes_) sum += b;
    return sum;
}

// The sum is taken before the tag is appended, so the footer's own bytes are not part of it.
LogBytes& LogBytes::Footer() {
    uint32_t sum = Sum();
    return Tag("LOGF").U32(sum).Zeros(24);
}

// ---- byte-level writer -------------------------------------------------------------------------

Bytes WriteLayout(LogDocument& doc, int major, const WriteOptions& options) {
    LogBytes out;
    // A negative minor picks the default: 1 for major 3, otherwise 0.
    int minor = options.minor >= 0 ? options.minor : (major == 3 ? 1 : 0);
    out.Tag("KSTL").U16(static_cast<uint16_t>(major)).U16(static_cast<uint16_t>(minor));
    out.U64(doc.GetStartTime()).Zeros(48);
    out.Text(options.password).Text(doc.GetVin().c_str()).Text(doc.GetComment().c_str());
    LogPidInfoList& infos = doc.GetPidInfoList();
    const uint32_t count = doc.GetFrameCount();
    if (major == 4) {
        // Values of major 4 name their PID by its index in this list, so it must be complete
        // before it is written. The additions stay in the caller's document.
        for (uint32_t i = 0; i < count; ++i) infos.AddMissingFromFrame(*doc.GetFrame(i));
        out.Text(infos.ToXml().c_str());
    }
    out.Tag("FRMA").U32(count).Zeros(24);
    for (uint32_t i = 0; i < count; ++i) {
        LogFrame* frame = doc.GetFrame(i);
        // The header takes 32 bytes: tag 4, flags 4, time 8, value count 4 and 12 zeros. MapLayout
        // finds the count at offset 16 from this.
        out.Tag("FRMH").U32(frame->GetFlags()).U64(frame->GetTime());
        out.U32(frame->GetValueCount()).Zeros(12);
        // The flag alone decides whether a note record follows, so a bookmark without a note still
        // gets an empty one. Major 2 has no note record.
        if (major != 2 && (frame->GetFlags() & kLogFrameBookmark)) {
            out.Text(frame->GetBookmarkNote().c_str());
        }
        for (uint32_t v = 0; v < frame->GetValueCount(); ++v) {
            const ObdiiPidValue* value = frame->ValueAt(v);
            bool number = value->PidValueType == ObdiiPidValue::kTypeNumber;
            if (major == 4) {
                out.U32(static_cast<uint32_t>(infos.IndexOf(value->UniqueId.c_str())));
                out.U32(value->PidValueType).U32(value->TimeStamp);
            } else if (major == 3) {
                out.Tag("PIDV").U32(value->PidValueType).U32(value->TimeStamp);
                out.Text(value->UniqueId.c_str());
            } else {
                // Bytes 4 to 11 are not read: fill them with something other than zeros.
                out.Tag("PIDV").U32(0xDEADBEEF).U32(v);
                // Major 2 stores numbers and texts for each value whatever its type, so it skips
                // the choice by type below.
                out.F64(value->MetricValue).F64(value->EnglishValue);
                out.Text(value->UniqueId.c_str());
                out.Text(value->MetricValueString.c_str()).Text(value->EnglishValueString.c_str());
                continue;
            }
            if (number) {
                out.F64(value->MetricValue).F64(value->EnglishValue);
            } else {
                out.Text(value->MetricValueString.c_str()).Text(value->EnglishValueString.c_str());
            }
        }
    }
    out.Tag("NVSH").U32(doc.GetExtraInfoCount()).Zeros(8);
    for (uint32_t i = 0; i < doc.GetExtraInfoCount(); ++i) {
        BaseString name, value;
        doc.GetExtraInfoAt(i, name, value);
        // Both lengths include the closing zero. For "registration", 12 letters, with a value of 8
        // bytes they are 13 and 9, and the whole record is 16 + 13 + 9 = 38 bytes.
        out.Tag("UNVH").U32(name.Length() + 1).U32(value.Length() + 1).Zeros(4);
        out.Raw(name.c_str(), name.Length() + 1).Raw(value.c_str(), value.Length() + 1);
    }
    out.Footer();
    return out.bytes();
}

// ---- streams -------------------------------------------------------------------------------------

Bytes Wrap(const Bytes& plain) {
    MemoryStream memory;
    memory.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateAlways);
    BlockStream block;
    if (block.Attach(&memory, false, false, kEncodingZlib) != 0) return Bytes();
    uint32_t count = 0;
    if (!plain.empty()) block.Write(plain.data(), static_cast<uint32_t>(plain.size()), count);
    // Closing comes before the size is taken, so that anything the block stream still writes then
    // is included.
    block.Close();
    int64_t size = 0;
    memory.GetSize(size);
    // The data belongs to the local stream, so it is copied out before that goes away.
    return Bytes(memory.GetData(), memory.GetData() + size);
}

Bytes Unwrap(const Bytes& file) {
    MemoryStream memory;
    memory.AttachReadOnly(file.data(), static_cast<int64_t>(file.size()));
    BlockStream block;
    if (block.Attach(&memory, false, true, kEncodingZlib) != 0) return Bytes();
    Bytes plain;
    uint8_t piece[4096];
    uint32_t count = 0;
    // An error ends the loop just as the end of data does, and the bytes read so far are returned.
    while (block.Read(piece, sizeof piece, count) == 0 && count > 0) {
        plain.insert(plain.end(), piece, piece + count);
    }
    return plain;
}

int ReadBytes(LogDocument& doc, const Bytes& bytes, const char* password,
              LogProgressCallback callback, void* user) {
    // data() of an empty vector may be null; this byte gives the stream a valid address with size
    // 0.
    static const uint8_t kNothing = 0;
    MemoryStream memory;
    memory.AttachReadOnly(bytes.empty() ? &kNothing : bytes.data(),
                          static_cast<int64_t>(bytes.size()));
    return doc.Read(&memory, password, callback, user);
}

// The bytes are returned even when the write fails or is cancelled, so the result in rc, which
// must not be null, tells whether they are a whole log.
Bytes WriteBytes(LogDocument& doc, int* rc, LogProgressCallback callback, void* user) {
    MemoryStream memory;
    memory.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateAlways);
    *rc = doc.Write(&memory, nullptr, callback, user);
    int64_t size = 0;
    memory.GetSize(size);
    return Bytes(memory.GetData(), memory.GetData() + size);
}

// ---- dump ----------------------------------------------------------------------------------------

std::string DumpLog(LogDocument& doc) {
    // Two logs can be compared by comparing their dumps. Descriptions, frames, values and
    // properties appear in stored order, so a change of order shows too.
    std::string out;
    auto line = [&out](const std::string& text) { out += text + "\n"; };
    line("start " + std::to_string(doc.GetStartTime()));
    line(std::string("vin ") + doc.GetVin().c_str());
    line(std::string("comment ") + doc.GetComment().c_str());
    const LogPidInfoList& infos = doc.GetPidInfoList();
    for (uint32_t i = 0; i < infos.GetCount(); ++i) {
        const LogPidInfo* p = infos.GetAt(i);
        line("pid " + std::to_string(i) + " " + p->unique_id.c_str() + "|" + p->data_id.c_str() +
             "|" + p->name.c_str() + "|" + p->english_units.c_str() + "|" +
             p->metric_units.c_str() + "|" + std::to_string(p->english_precision) + "|" +
             std::to_string(p->metric_precision));
    }
    line("frames " + std::to_string(doc.GetFrameCount()));
    for (uint32_t i = 0; i < doc.GetFrameCount(); ++i) {
        LogFrame* frame = doc.GetFrame(i);
        // An unreadable frame gets a line of its own and the dump goes on, which keeps the later
        // frame numbers right.
        if (!frame) {
            line("frame " + std::to_string(i) + " unreadable");
            continue;
        }
        line("frame " + std::to_string(i) + " flags " + std::to_string(frame->GetFlags()) +
             " time " + std::to_string(frame->GetTime()) + " values " +
             std::to_string(frame->GetValueCount()) + " note " + frame->GetBookmarkNote().c_str());
        for (uint32_t v = 0; v < frame->GetValueCount(); ++v) {
            const ObdiiPidValue* value = frame->ValueAt(v);
            std::string text = std::string("value ") + value->UniqueId.c_str() + " data " +
                               value->DataId.c_str() + " type " +
                               std::to_string(value->PidValueType) + " ts " +
                               std::to_string(value->TimeStamp);
            text += " metric " + Bits(value->MetricValue) + " english " +
                    Bits(value->EnglishValue) + " mtext " + value->MetricValueString.c_str() +
                    " etext " + value->EnglishValueString.c_str();
            line(text);
        }
    }
    for (uint32_t i = 0; i < doc.GetExtraInfoCount(); ++i) {
        BaseString name, value;
        doc.GetExtraInfoAt(i, name, value);
        line(std::string("property ") + name.c_str() + "=" + value.c_str());
    }
    return out;
}

int RecordProgress(double percent, void* user) {
    ProgressLog* log = static_cast<ProgressLog*>(user);
    log->calls.push_back(percent);
    // The comparison is exact, so cancelAt must equal a reported percentage: 50 does not stop a
    // run that reports 49.5 and then 50.5. The cancelling report is recorded too.
    return percent == log->cancelAt ? 0 : 1;
}

// ---- layout map ----------------------------------------------------------------------------------

LayoutMap MapLayout(const Bytes& b) {
    // Walks the records in the order WriteLayout writes them for major 4. Lengths and counts are
    // used as found, so the bytes must be plain, complete and well formed.
    LayoutMap map;
    size_t at = 64;
    auto text = [&]() {
        size_t record = at;
        // Steps over tag, length field and text: a record at 64 with length 4 moves at to 64 + 8 +
        // 4 = 76, while the start, 64, is returned.
        at += 8 + Get32(b, at + 4);
        return record;
    };
    map.passwordRecord = text();
    map.vinRecord = text();
    map.commentRecord = text();
    map.descriptionRecord = text();
    map.frameArray = at;
    uint32_t frames = Get32(b, at + 4);
    at += 32;
    for (uint32_t i = 0; i < frames; ++i) {
        map.frames.push_back(at);
        uint32_t flags = Get32(b, at + 4);
        uint32_t values = Get32(b, at + 16);
        at += 32;
        if (flags & kLogFrameBookmark) text();
        // Noted after any bookmark note, and also for a frame without values, where it equals the
        // start of whatever follows.
        map.firstValues.push_back(at);
        for (uint32_t v = 0; v < values; ++v) {
            uint32_t type = Get32(b, at + 4);
            // Skips PID index, type and time stamp, 4 bytes each; the type decides between two
            // 8-byte numbers and two text records.
            at += 12;
            if (type == 1) {
                at += 16;
            } else {
                text();
                text();
            }
        }
    }
    map.propertyList = at;
    uint32_t properties = Get32(b, at + 4);
    at += 16;
    for (uint32_t i = 0; i < properties; ++i) {
        map.properties.push_back(at);
        // The two lengths already count the closing zeros, so nothing is added for them.
        at += 16 + Get32(b, at + 4) + Get32(b, at + 8);
    }
    map.footer = at;
    return map;
}

}  // namespace logtest
