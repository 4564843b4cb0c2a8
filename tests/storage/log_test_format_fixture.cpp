/*
 * Writes a log document as lines of text and reads it back, one field to a line. Write and Read
 * must go through the fields in the same order: mark, start time, VIN, comment, PID descriptions,
 * frames with their values, extra info. The lines carry no names, and each list is preceded by its
 * count, so a field added on one side alone shifts all that follow. Report runs at the start,
 * after each frame and at the end, and can stop either direction.
 */
#include "tests/storage/log_test_format.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/byte_stream.h"

// One counter for all documents, atomic so that calls from several threads add up. It runs on from
// one log to the next, so a test has to reset it or compare two readings.
std::atomic<int> LogTestFormat::callbackCalls{0};

namespace {

// Counts the call even when no callback is given. Returns false when the callback answers 0, which
// callers turn into kLogCancelled.
bool Report(LogProgressCallback callback, void* user, double percent) {
    ++LogTestFormat::callbackCalls;
    return !callback || callback(percent, user) != 0;
}

// One field per line: texts as they are, numbers in decimal, doubles in hexadecimal form.
class LineWriter {
public:
    explicit LineWriter(ByteStream* s) : s_(s) {}
    bool Text(const BaseString& t) { return Line(t.c_str()); }
    bool Number(uint64_t v) { return Line(BaseString::Formatted("%" PRIu64, v).c_str()); }
    // The hexadecimal form keeps every bit of a finite double, so strtod in LineReader gives back
    // the same number, where a short decimal form would round it.
    bool Real(double d) { return Line(BaseString::Formatted("%a", d).c_str()); }

private:
    // The newline ends the field, so a text that itself contains one would be read back as two
    // fields. Test data must keep to single-line texts.
    bool Line(const char* text) {
        BaseString line(text);
        line += '\n';
        return s_->WriteText(line.c_str()) == 0;
    }
    ByteStream* s_;
};

// Takes the lines back in the order they were written; each method returns false once a line
// cannot be read in full.
class LineReader {
public:
    explicit LineReader(ByteStream* s) : s_(s) {}
    bool Text(BaseString& t) {
        // A line without its newline counts as cut off. Otherwise a file that ends inside 123
        // could be read as a valid 12.
        if (s_->ReadLine(t) != 0 || !t.EndsWithChar('\n')) return false;
        t.RemoveLast(1);
        return true;
    }
    bool Number(uint64_t& v) {
        BaseString t;
        if (!Text(t)) return false;
        // Text without digits gives 0 here and is not reported as an error.
        v = std::strtoull(t.c_str(), nullptr, 10);
        return true;
    }
    bool Real(double& d) {
        BaseString t;
        if (!Text(t)) return false;
        d = std::strtod(t.c_str(), nullptr);
        return true;
    }

private:
    ByteStream* s_;
};

}  // namespace

int LogTestFormat::Write(ByteStream* stream, const char*, LogProgressCallback callback,
                         void* user) {
    // Reported before the first byte goes out, so cancelling at 0 percent leaves the stream as it
    // was.
    if (!Report(callback, user, 0.0)) return kLogCancelled;
    uint32_t count = GetFrameCount();
    // A pass of its own, because the descriptions stand before the frames in the file and their
    // count must be final when it is written. It adds to the document's own list.
    for (uint32_t i = 0; i < count; ++i) {
        LogFrame* frame = GetFrame(i);
        if (!frame) return kLogReadError;
        GetPidInfoList().AddMissingFromFrame(*frame);
    }
    LineWriter out(stream);
    // The chain stops at the first field that fails, and ok then keeps the later loops from
    // running.
    bool ok = out.Text("TESTLOG") && out.Number(GetStartTime()) && out.Text(GetVin()) &&
              out.Text(GetComment()) && out.Number(GetPidInfoList().GetCount());
    for (uint32_t i = 0; ok && i < GetPidInfoList().GetCount(); ++i) {
        const LogPidInfo* info = GetPidInfoList().GetAt(i);
        ok = out.Text(info->unique_id) && out.Text(info->data_id) && out.Text(info->name) &&
             out.Text(info->english_units) && out.Text(info->metric_units) &&
             out.Number(info->english_precision) && out.Number(info->metric_precision);
    }
    ok = ok && out.Number(count);
    for (uint32_t i = 0; ok && i < count; ++i) {
        // Each frame is fetched a second time instead of being held from the first pass. It is not
        // deleted here, as it stays with the document.
        LogFrame* frame = GetFrame(i);
        if (!frame) return kLogReadError;
        ok = out.Number(frame->GetFlags()) && out.Number(frame->GetTime()) &&
             out.Text(frame->GetBookmarkNote()) && out.Number(frame->GetValueCount());
        for (uint32_t v = 0; ok && v < frame->GetValueCount(); ++v) {
            const ObdiiPidValue* value = frame->ValueAt(v);
            ok = out.Text(value->UniqueId) && out.Text(value->DataId) &&
                 out.Number(value->PidValueType) && out.Real(value->EnglishValue) &&
                 out.Real(value->MetricValue) && out.Text(value->EnglishValueString) &&
                 out.Text(value->MetricValueString) && out.Number(value->TimeStamp);
        }
        // Frames fill the range from 1 to just under 99: with four frames the reports are 1, 25.5,
        // 50 and 74.5. The division is reached with at least one frame, so count is not zero. With
        // the calls at 0 and 100, n frames make n + 2 reports.
        if (ok && !Report(callback, user, 1.0 + 98.0 * i / count)) return kLogCancelled;
    }
    ok = ok && out.Number(GetExtraInfoCount());
    for (uint32_t i = 0; ok && i < GetExtraInfoCount(); ++i) {
        BaseString name;
        BaseString value;
        GetExtraInfoAt(i, name, value);
        ok = out.Text(name) && out.Text(value);
    }
    // Checked before the last report, so a write that failed does not announce 100 percent.
    if (!ok) return kLogWriteError;
    // Cancelling at 100 percent still returns kLogCancelled, although all fields have been written
    // by then.
    return Report(callback, user, 100.0) ? kLogOk : kLogCancelled;
}

// Fills this document as it goes, so after an error or a cancel it still holds what was read up to
// that point. The password is not used.
int LogTestFormat::Read(ByteStream* stream, const char*, LogProgressCallback callback, void* user) {
    Clear();
    if (!Report(callback, user, 0.0)) return kLogCancelled;
    LineReader in(stream);
    BaseString text;
    uint64_t n = 0;
    // A missing or different first line, as in an empty stream, means this is no such log; a
    // failure further on is a read error.
    if (!in.Text(text) || !text.EqualsText("TESTLOG")) return kLogNotALogFile;
    if (!in.Number(n)) return kLogReadError;
    SetStartTime(n);
    if (!in.Text(text)) return kLogReadError;
    SetVin(text.c_str());
    if (!in.Text(text)) return kLogReadError;
    SetComment(text.c_str());
    if (!in.Number(n)) return kLogReadError;
    for (uint64_t i = 0; i < n; ++i) {
        LogPidInfo info;
        uint64_t e = 0;
        uint64_t m = 0;
        if (!in.Text(info.unique_id) || !in.Text(info.data_id) || !in.Text(info.name) ||
            !in.Text(info.english_units) || !in.Text(info.metric_units) || !in.Number(e) ||
            !in.Number(m)) {
            return kLogReadError;
        }
        info.english_precision = static_cast<uint32_t>(e);
        info.metric_precision = static_cast<uint32_t>(m);
        SetPidInfo(info.unique_id.c_str(), info);
    }
    uint64_t frames = 0;
    if (!in.Number(frames)) return kLogReadError;
    for (uint64_t i = 0; i < frames; ++i) {
        uint64_t flags = 0;
        uint64_t time = 0;
        uint64_t values = 0;
        BaseString note;
        if (!in.Number(flags) || !in.Number(time) || !in.Text(note) || !in.Number(values)) {
            return kLogReadError;
        }
        // Belongs to this function until AddFrame takes it, so each early return before that has
        // to delete it.
        LogFrame* frame = new LogFrame;
        frame->SetFlags(static_cast<uint32_t>(flags));
        frame->SetTime(time);
        frame->SetBookmarkNote(note.c_str());
        frame->ReserveValues(static_cast<uint32_t>(values));
        for (uint64_t v = 0; v < values; ++v) {
            ObdiiPidValue* value = new ObdiiPidValue;
            uint64_t type = 0;
            uint64_t stamp = 0;
            if (!in.Text(value->UniqueId) || !in.Text(value->DataId) || !in.Number(type) ||
                !in.Real(value->EnglishValue) || !in.Real(value->MetricValue) ||
                !in.Text(value->EnglishValueString) || !in.Text(value->MetricValueString) ||
                !in.Number(stamp)) {
                // The value has not been handed to the frame yet, so both must be deleted; values
                // added earlier belong to the frame.
                delete value;
                delete frame;
                return kLogReadError;
            }
            value->PidValueType = static_cast<uint32_t>(type);
            value->TimeStamp = static_cast<uint32_t>(stamp);
            // With true the frame takes over the value, which must not be deleted here any more.
            frame->AddValue(value, true);
        }
        AddFrame(frame);
        // The frame is already in the document, so a cancel here has nothing to free and the frame
        // stays readable.
        if (!Report(callback, user, 1.0 + 98.0 * i / frames)) return kLogCancelled;
    }
    if (!in.Number(n)) return kLogReadError;
    for (uint64_t i = 0; i < n; ++i) {
        BaseString name;
        BaseString value;
        if (!in.Text(name) || !in.Text(value)) return kLogReadError;
        AddExtraInfo(name.c_str(), value.c_str());
    }
    SetCurrentFrame(0);
    return Report(callback, user, 100.0) ? kLogOk : kLogCancelled;
}

// Gives null instead of throwing when memory runs out; otherwise the caller owns the document.
LogDocument* NewLogTestFormat() { return new (std::nothrow) LogTestFormat; }

ObdiiPidValue MakeLogTestValue(const char* uniqueId, uint32_t k) {
    ObdiiPidValue value;
    value.UniqueId = uniqueId;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = k;
    // Multiplied as a double, so a large k does not wrap at 32 bits. For k = 5 the value holds 5,
    // 10, the texts 5 and m5, and time stamp 5.
    value.MetricValue = 2.0 * k;
    value.EnglishValueString = BaseString::Formatted("%u", k);
    value.MetricValueString = BaseString::Formatted("m%u", k);
    value.TimeStamp = k;
    return value;
}

bool IsWholeLogTestValue(const ObdiiPidValue& value, const char* uniqueId) {
    // The time stamp supplies k and all other checked fields must agree with it. A value mixed
    // from two sources, such as stamp 5 with metric 12, is refused. DataId is not checked, as
    // MakeLogTestValue does not set it.
    uint32_t k = value.TimeStamp;
    return value.UniqueId.EqualsText(uniqueId) &&
           value.PidValueType == ObdiiPidValue::kTypeNumber && value.EnglishValue == k &&
           value.MetricValue == 2.0 * k &&
           value.EnglishValueString.EqualsText(BaseString::Formatted("%u", k).c_str()) &&
           value.MetricValueString.EqualsText(BaseString::Formatted("m%u", k).c_str());
}
