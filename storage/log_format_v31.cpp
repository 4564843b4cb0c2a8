/*
 * Loads a version 3 binary log, whose values carry their unique ids themselves, and passes older
 * or unrecognised input to LogFileFormatV2. Read decides by the major version alone; ReadBody then
 * consumes leading texts, frames, properties and footer in that order and selects the first frame
 * at the end. Each frame is filled completely before AddFrame gets it, so an error leaves only
 * whole frames in the document.
 */
#include "storage/log_format_v31.h"

#include "base/byte_stream.h"
#include "storage/log_format_records.h"

using namespace logformat;

namespace {

constexpr uint16_t kV31MajorVersion = 3;
constexpr uint32_t kV31ValueHeadSize = 12;
// A head, the unique id's text record (9 bytes at least) and two doubles.
constexpr uint32_t kV31MinValueSize = kV31ValueHeadSize + kTextHeadSize + 1 + 16;

}  // namespace

int LogFileFormatV3::Read(ByteStream* source, const char* password, LogProgressCallback callback,
                          void* user) {
    Clear();
    if (!Progress(callback, user, 0.0)) return kLogCancelled;
    if (!source) return kLogStreamUnusable;
    LogInput input(source);
    if (!input.Get()) return kLogStreamUnusable;
    int rc;
    {
        LogRecordReader in(input.Get());
        uint16_t major = 0;
        uint64_t startTime = 0;
        if (ReadFileHeader(in, &major, &startTime) != 0) {
            rc = -1;
        } else {
            SetStartTime(startTime);
            if (major > kV31MajorVersion) return kLogUnsupportedVersion;
            // Every lower version goes down the chain, not only 2: a file with major version 1
            // comes back from the 2.0 reader as unsupported.
            rc = major == kV31MajorVersion ? ReadBody(in, password, callback, user) : -1;
        }
    }
    input.Release();
    if (rc >= 0) return rc;
    source->Seek(0, kSeekBegin);
    return LogFileFormatV2::Read(source, password, callback, user);
}

int LogFileFormatV3::ReadBody(LogRecordReader& in, const char* password,
                              LogProgressCallback callback, void* user) {
    int rc = ReadLeadingTexts(in, *this, password);
    if (rc != 0) return rc;
    uint32_t count = 0;
    rc = ReadFrameArrayHeader(in, &count);
    if (rc != 0) return rc;
    BaseString note;
    for (uint32_t i = 0; i < count; ++i) {
        LogFrame* frame = new LogFrame;
        uint32_t valueCount = 0;
        rc = ReadFrameHeader(in, *frame, &valueCount);
        // The note stands between the frame header and the first value. Left unread, its bytes
        // would be taken for a value head and fail the tag test.
        if (rc == 0 && (frame->GetFlags() & kLogFrameBookmark)) {
            rc = in.ReadText(note);
            frame->SetBookmarkNote(note.c_str());
        }
        // The smallest value is a numeric one with 12 + 9 + 16 = 37 bytes; a text value needs 12 +
        // 3 x 9 = 39.
        if (rc == 0) frame->ReserveValues(in.Plausible(valueCount, kV31MinValueSize));
        for (uint32_t v = 0; rc == 0 && v < valueCount; ++v) {
            uint8_t head[kV31ValueHeadSize];
            rc = in.Read(head, sizeof head);
            if (rc != 0) break;
            if (!HasTag(head, kTagValue)) {
                rc = kLogBadTag;
                break;
            }
            ObdiiPidValue* value = new ObdiiPidValue;
            value->PidValueType = Get32(head + 4);
            value->TimeStamp = Get32(head + 8);
            rc = in.ReadText(value->UniqueId);
            // The type decides what follows the unique id, so a wrong branch would misplace every
            // later record.
            if (rc == 0 && value->PidValueType == ObdiiPidValue::kTypeNumber) {
                uint8_t numbers[16];
                rc = in.Read(numbers, sizeof numbers);
                if (rc == 0) {
                    value->MetricValue = GetDouble(numbers);
                    value->EnglishValue = GetDouble(numbers + 8);
                }
            } else if (rc == 0) {
                // The rc test on this branch matters: the condition above is also false when the
                // unique id could not be read.
                rc = in.ReadText(value->MetricValueString);
                if (rc == 0) rc = in.ReadText(value->EnglishValueString);
            }
            if (rc != 0) {
                delete value;
                break;
            }
            frame->AddValue(value, true);
        }
        if (rc != 0) {
            delete frame;
            return rc;
        }
        if (!AddFrame(frame)) return kLogWriteError;
        if (!Progress(callback, user, static_cast<double>(i) / count * 98.0 + 1.0)) {
            return kLogCancelled;
        }
    }
    rc = ReadProperties(in, *this);
    if (rc != 0) return rc;
    rc = ReadFooter(in);
    if (rc != 0) return rc;
    SetCurrentFrame(0);
    FinalProgress(callback, user);
    return kLogOk;
}
