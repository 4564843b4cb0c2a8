/*
 * Reads and writes version 4 logs, in which a value names its parameter by an index into a
 * description list. Reading follows the stream and hands older or unrecognised input to
 * LogFileFormatV3. Writing cannot: the descriptions stand before the frames but are complete only
 * once all frames have been walked. Write therefore sends WriteFrames to a spool first, then
 * WriteHead to the destination, copies the spooled blocks behind it and ends with WriteTail.
 * Sequence numbers, plain byte counts and byte sums pass between these steps so that the parts
 * join into one stream.
 */
#include "storage/log_format_v40.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/byte_stream.h"
#include "base/codec.h"
#include "base/text_conversion.h"
#include "storage/log_format_blocks.h"
#include "storage/log_format_records.h"

using namespace logformat;

namespace {

constexpr uint16_t kV40MajorVersion = 4;
constexpr uint16_t kMinorVersion = 0;
constexpr uint32_t kV40ValueHeadSize = 12;
// The smallest value record: a head and two doubles (a text value is 30 bytes at least).
constexpr uint32_t kV40MinValueSize = kV40ValueHeadSize + 16;

// Maps frame i to the range from 1 to just under 99, so frame 10 of 40 gives 25.5. The cast must
// precede the division, which would otherwise be 0 for every i. Callers are inside a loop over
// count, so count is not 0.
double FramePercent(uint32_t i, uint32_t count) {
    return static_cast<double>(i) / count * 98.0 + 1.0;
}

}  // namespace

int LogFileFormatV4::Read(ByteStream* source, const char* password, LogProgressCallback callback,
                          void* user) {
    Clear();
    if (!Progress(callback, user, 0.0)) return kLogCancelled;
    if (!source) return kLogStreamUnusable;
    source->Seek(0, kSeekBegin);
    LogInput input(source);
    if (!input.Get()) return kLogStreamUnusable;
    int rc;
    {
        LogRecordReader in(input.Get());
        uint16_t major = 0;
        uint64_t startTime = 0;
        if (ReadFileHeader(in, &major, &startTime) != 0) {
            rc = -1;  // not "KSTL": an older format, or none
        } else {
            SetStartTime(startTime);
            if (major > kV40MajorVersion) return kLogUnsupportedVersion;
            // A version 2 file gets -1 here and again in the 3.1 reader before the 2.0 reader
            // accepts it. Each of them clears the document and reports 0.0 anew, so a callback can
            // see 0.0 several times.
            rc = major == kV40MajorVersion ? ReadBody(in, password, callback, user) : -1;
        }
    }
    input.Release();
    if (rc >= 0) return rc;
    source->Seek(0, kSeekBegin);
    return LogFileFormatV3::Read(source, password, callback, user);
}

int LogFileFormatV4::ReadBody(LogRecordReader& in, const char* password,
                              LogProgressCallback callback, void* user) {
    int rc = ReadLeadingTexts(in, *this, password);
    if (rc != 0) return rc;
    BaseString descriptions;
    rc = in.ReadText(descriptions);
    if (rc != 0) return rc;
    // Must come before the frames: ReadFrame resolves each value's index against this list.
    GetPidInfoList().FromXml(descriptions);

    uint32_t count = 0;
    rc = ReadFrameArrayHeader(in, &count);
    if (rc != 0) return rc;
    for (uint32_t i = 0; i < count; ++i) {
        LogFrame* frame = new LogFrame;
        rc = ReadFrame(in, *frame);
        if (rc != 0) {
            delete frame;
            return rc;
        }
        // A frame the temporary store cannot keep would be lost without a word.
        if (!AddFrame(frame)) return kLogWriteError;
        if (i % 10 == 0 && !Progress(callback, user, FramePercent(i, count))) return kLogCancelled;
    }
    rc = ReadProperties(in, *this);
    if (rc != 0) return rc;
    rc = ReadFooter(in);
    if (rc != 0) return rc;
    SetCurrentFrame(0);
    FinalProgress(callback, user);
    return kLogOk;
}

int LogFileFormatV4::ReadFrame(LogRecordReader& in, LogFrame& frame) {
    uint32_t valueCount = 0;
    int rc = ReadFrameHeader(in, frame, &valueCount);
    if (rc != 0) return rc;
    if (frame.GetFlags() & kLogFrameBookmark) {
        BaseString note;
        rc = in.ReadText(note);
        if (rc != 0) return rc;
        frame.SetBookmarkNote(note.c_str());
    }
    frame.ReserveValues(in.Plausible(valueCount, kV40MinValueSize));
    const LogPidInfoList& descriptions = GetPidInfoList();
    for (uint32_t v = 0; v < valueCount; ++v) {
        uint8_t head[kV40ValueHeadSize];
        rc = in.Read(head, sizeof head);
        if (rc != 0) return rc;
        // Values have no tag in this format; their first four bytes are the index. An index
        // without a description ends the read, since the value would have no unique id.
        const LogPidInfo* info = descriptions.GetAt(Get32(head));
        if (!info) return kLogUnknownPid;
        ObdiiPidValue* value = new ObdiiPidValue;
        value->UniqueId = info->unique_id;
        value->DataId = info->data_id;
        value->PidValueType = Get32(head + 4);
        value->TimeStamp = Get32(head + 8);
        if (value->PidValueType == ObdiiPidValue::kTypeNumber) {
            uint8_t numbers[16];
            rc = in.Read(numbers, sizeof numbers);
            if (rc == 0) {
                value->MetricValue = GetDouble(numbers);
                value->EnglishValue = GetDouble(numbers + 8);
            }
        } else {
            rc = in.ReadText(value->MetricValueString);
            if (rc == 0) rc = in.ReadText(value->EnglishValueString);
        }
        // The value is not in the frame yet and is freed here; the frame itself is left to
        // ReadBody, which deletes it on any error.
        if (rc != 0) {
            delete value;
            return rc;
        }
        frame.AddValue(value, true);
    }
    return kLogOk;
}

int LogFileFormatV4::Write(ByteStream* destination, const char*, LogProgressCallback callback,
                           void* user) {
    if (!Progress(callback, user, 0.0)) return kLogCancelled;
    if (!destination || WriteContainerHeader(destination) != 0) return kLogStreamUnusable;

    // The frames first, into a spool: walking them completes the descriptions that precede
    // them in the file.
    TempFileStream spool;
    // Opened for reading as well, because CopyBlocks takes the finished blocks back out of it.
    if (spool.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateAlways) != 0) {
        return kLogWriteError;
    }
    uint32_t frameSum = 0;
    uint64_t framePlain = 0;
    int rc;
    {
        LogBlockEncoder blocks(&spool, kEncodingZlib, 0, EncodingWorkers());
        LogRecordWriter out(&blocks);
        rc = WriteFrames(out, callback, user);
        // Flush comes before Finish so that records still held by the writer reach the encoder
        // before it ends. Both run even after a failed or cancelled WriteFrames, and the first
        // error in the order frames, flush, finish becomes the result.
        int flushed = out.Flush();
        int finished = blocks.Finish();
        if (rc == 0) rc = flushed != 0 ? flushed : (finished != 0 ? kLogWriteError : kLogOk);
        // Taken after Flush and Finish, and before the scope ends the writer and the encoder that
        // hold them.
        frameSum = out.Sum();
        framePlain = blocks.PlainBytes();
    }
    if (rc != 0) return rc;

    // Then the container: the head records, the frames' blocks, the tail records.
    LogBlockEncoder headBlocks(destination, kEncodingZlib, 0, 0);
    LogRecordWriter head(&headBlocks);
    // From here on the description list must not change: the spooled values already refer to its
    // indexes.
    WriteHead(head);
    rc = head.Flush();
    if (headBlocks.Finish() != 0) rc = kLogWriteError;
    if (rc != 0) return rc;
    uint32_t copied = 0;
    // The spooled blocks were numbered from 0 and now follow the head. If the head took one block
    // (0) and five are copied, they become 1 to 5, the tail starts at 6, and with a single tail
    // block the trailer gets 7.
    rc = CopyBlocks(&spool, destination, headBlocks.NextSequence(), &copied);
    if (rc != 0) return rc;
    LogBlockEncoder tailBlocks(destination, kEncodingZlib, headBlocks.NextSequence() + copied, 0);
    LogRecordWriter tail(&tailBlocks);
    // A byte sum does not depend on order, so the frames could be summed before the head. Sums of
    // 1000 for the head, 50000 for the frames and 300 for the property list put 51300 in the
    // footer.
    WriteTail(tail, head.Sum() + frameSum);
    rc = tail.Flush();
    if (tailBlocks.Finish() != 0) rc = kLogWriteError;
    if (rc != 0) return rc;
    uint64_t plain = headBlocks.PlainBytes() + framePlain + tailBlocks.PlainBytes();
    if (WriteContainerTrailer(destination, plain, tailBlocks.NextSequence()) != 0) {
        return kLogWriteError;
    }
    FinalProgress(callback, user);
    return kLogOk;
}

int LogFileFormatV4::WriteFrames(LogRecordWriter& out, LogProgressCallback callback, void* user) {
    // Every parameter of every frame gets a description, not only those of the last frame:
    // a log read from an older format need not repeat each parameter in its last frame.
    // A new description is appended as a value first shows it, so indexes already written
    // stay right.
    LogPidInfoList& descriptions = GetPidInfoList();
    std::vector<uint32_t> lastIndex;  // per value position, the index it had in the last frame
    const uint32_t count = GetFrameCount();
    for (uint32_t i = 0; i < count; ++i) {
        LogFrame* frame = GetFrame(i);
        // A frame that cannot be fetched ends the write, as the frame count in the head would no
        // longer match.
        if (!frame) return kLogReadError;
        const uint32_t valueCount = frame->GetValueCount();
        uint8_t frameHeader[kFrameHeaderSize] = {};
        std::memcpy(frameHeader, kTagFrame, 4);
        Put32(frameHeader + 4, frame->GetFlags());
        Put64(frameHeader + 8, frame->GetTime());
        Put32(frameHeader + 16, valueCount);
        out.Write(frameHeader, sizeof frameHeader);
        if (frame->GetFlags() & kLogFrameBookmark) out.WriteText(frame->GetBookmarkNote());
        // Only grows, so a short frame does not discard what is known about later positions.
        // UINT32_MAX marks a position not seen yet and leads to the search by unique id.
        if (lastIndex.size() < valueCount) lastIndex.resize(valueCount, UINT32_MAX);
        for (uint32_t v = 0; v < valueCount; ++v) {
            const ObdiiPidValue* value = frame->ValueAt(v);
            // Recorded frames repeat their parameters in the same order: try that first.
            const LogPidInfo* known = descriptions.GetAt(lastIndex[v]);
            // With ids A, B in the first frame the list holds 0, 1, and an equal second frame
            // needs one comparison per value. A third frame with B alone finds A at position 0,
            // searches, and stores 1 there.
            if (!known || !known->unique_id.EqualsText(value->UniqueId.c_str())) {
                int32_t index = descriptions.IndexOf(value->UniqueId.c_str());
                if (index < 0) {
                    LogPidInfo added;
                    added.unique_id = value->UniqueId;
                    added.data_id = value->DataId;
                    descriptions.Set(value->UniqueId.c_str(), added);
                    // Looked up again because the index is what gets written; a description that
                    // did not enter the list ends the write.
                    index = descriptions.IndexOf(value->UniqueId.c_str());
                    if (index < 0) return kLogUnknownPid;
                }
                lastIndex[v] = static_cast<uint32_t>(index);
            }
            // Sized for the numeric form, 12 + 16 = 28 bytes. A text value writes just the first
            // 12 and lets two text records follow.
            uint8_t record[kV40MinValueSize];
            Put32(record, lastIndex[v]);
            Put32(record + 4, value->PidValueType);
            Put32(record + 8, value->TimeStamp);
            if (value->PidValueType == ObdiiPidValue::kTypeNumber) {
                PutDouble(record + 12, value->MetricValue);
                PutDouble(record + 20, value->EnglishValue);
                out.Write(record, kV40MinValueSize);
            } else {
                out.Write(record, kV40ValueHeadSize);
                out.WriteText(value->MetricValueString);
                out.WriteText(value->EnglishValueString);
            }
        }
        // The results of the writes above are not tested one by one; an error is picked up here
        // once per frame.
        if (out.Error() != 0) return out.Error();
        if (i % 10 == 0 && !Progress(callback, user, FramePercent(i, count))) return kLogCancelled;
    }
    return kLogOk;
}

void LogFileFormatV4::WriteHead(LogRecordWriter& out) {
    uint8_t header[kFileHeaderSize] = {};
    std::memcpy(header, kTagFile, 4);
    Put16(header + 4, kV40MajorVersion);
    Put16(header + 6, kMinorVersion);
    Put64(header + 8, GetStartTime());
    out.Write(header, sizeof header);
    out.WriteText(BaseString());  // the password is never stored
    out.WriteText(GetVin());
    out.WriteText(GetComment());
    out.WriteText(GetPidInfoList().ToXml());
    uint8_t frames[kFrameArrayHeaderSize] = {};
    std::memcpy(frames, kTagFrames, 4);
    Put32(frames + 4, GetFrameCount());
    out.Write(frames, sizeof frames);
}

// sumBefore covers the head and the frames; out adds the bytes of the property list written here.
void LogFileFormatV4::WriteTail(LogRecordWriter& out, uint32_t sumBefore) {
    const uint32_t properties = GetExtraInfoCount();
    uint8_t list[kPropertyListHeaderSize] = {};
    std::memcpy(list, kTagProperties, 4);
    Put32(list + 4, properties);
    out.Write(list, sizeof list);
    BaseString name;
    BaseString value;
    BaseString utf8Name;
    BaseString utf8Value;
    for (uint32_t i = 0; i < properties; ++i) {
        GetExtraInfoAt(i, name, value);
        AnsiToUtf8(name, utf8Name);
        AnsiToUtf8(value, utf8Value);
        uint8_t head[kPropertyHeaderSize] = {};
        std::memcpy(head, kTagProperty, 4);
        // Lengths are taken after the conversion, because one ANSI character can become several
        // UTF-8 bytes. The added 1 is the NUL, so an empty value has length 1, not 0.
        Put32(head + 4, static_cast<uint32_t>(utf8Name.Length()) + 1);
        Put32(head + 8, static_cast<uint32_t>(utf8Value.Length()) + 1);
        out.Write(head, sizeof head);
        out.Write(utf8Name.c_str(), static_cast<uint32_t>(utf8Name.Length()) + 1);
        out.Write(utf8Value.c_str(), static_cast<uint32_t>(utf8Value.Length()) + 1);
    }
    uint8_t footer[kFooterSize] = {};
    std::memcpy(footer, kTagFooter, 4);
    Put32(footer + 4, sumBefore + out.Sum());
    // Written past the sum, since the footer holds the checksum and cannot be part of it.
    out.WriteUnsummed(footer, sizeof footer);
}
