/*
 * Loads a version 2 binary log into this document and passes input whose file header cannot be
 * read to the XML reader. Read handles the header; ReadBody then takes the records strictly in
 * stream order, because where a record starts follows only from the ones before it. A frame joins
 * the document once all its values are read, so an error inside a frame drops that frame and keeps
 * the earlier ones.
 */
#include "storage/log_format_v20.h"

#include "base/byte_stream.h"
#include "storage/log_format_records.h"

using namespace logformat;

namespace {

constexpr uint16_t kV20MajorVersion = 2;
constexpr uint32_t kV20ValueHeadSize = 28;
// A head and three text records of 9 bytes at least.
constexpr uint32_t kV20MinValueSize = kV20ValueHeadSize + 3 * (kTextHeadSize + 1);

}  // namespace

int LogFileFormatV2::Read(ByteStream* source, const char* password, LogProgressCallback callback,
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
            rc = -1;  // not "KSTL": perhaps the XML form
        } else {
            SetStartTime(startTime);
            if (major != kV20MajorVersion) return kLogUnsupportedVersion;
            rc = ReadBody(in, password, callback, user);
        }
    }
    input.Release();
    // -1 lies outside the result codes, so only a failed header read goes on to XML; an error or
    // cancel from ReadBody is returned as it is.
    if (rc >= 0) return rc;
    source->Seek(0, kSeekBegin);
    return LogFileXmlFormat::Read(source, password, callback, user);
}

int LogFileFormatV2::ReadBody(LogRecordReader& in, const char* password,
                              LogProgressCallback callback, void* user) {
    int rc = ReadLeadingTexts(in, *this, password);
    if (rc != 0) return rc;
    uint32_t count = 0;
    rc = ReadFrameArrayHeader(in, &count);
    if (rc != 0) return rc;
    for (uint32_t i = 0; i < count; ++i) {
        LogFrame* frame = new LogFrame;
        uint32_t valueCount = 0;
        // No bookmark note in this format, whatever the flags say.
        rc = ReadFrameHeader(in, *frame, &valueCount);
        // A value takes at least 28 + 3 x 9 = 55 bytes. The loop still runs to valueCount, so a
        // smaller reservation loses no values.
        if (rc == 0) frame->ReserveValues(in.Plausible(valueCount, kV20MinValueSize));
        for (uint32_t v = 0; rc == 0 && v < valueCount; ++v) {
            uint8_t head[kV20ValueHeadSize];
            rc = in.Read(head, sizeof head);
            if (rc != 0) break;
            if (!HasTag(head, kTagValue)) {
                rc = kLogBadTag;
                break;
            }
            ObdiiPidValue* value = new ObdiiPidValue;
            value->PidValueType = ObdiiPidValue::kTypeNumber;
            value->MetricValue = GetDouble(head + 12);
            value->EnglishValue = GetDouble(head + 20);
            rc = in.ReadText(value->UniqueId);
            if (rc == 0) rc = in.ReadText(value->MetricValueString);
            if (rc == 0) rc = in.ReadText(value->EnglishValueString);
            // The frame does not hold this value yet, so deleting the frame below would not free
            // it.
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
        // Stays below 99: 4 frames give 1, 25.5, 50 and 74.5.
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
