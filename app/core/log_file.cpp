#include "app/core/log_file.h"

#include "storage/log_file_api.h"

LogFile::LogFile() = default;
LogFile::~LogFile() = default;

void LogFile::SetStartTime(int64_t utcMs) { LogFileApiSetStartTime(static_cast<uint64_t>(utcMs)); }
int64_t LogFile::GetStartTime() const { return static_cast<int64_t>(LogFileApiGetStartTime()); }
void LogFile::BeginFrame(int64_t utcMs) { LogFileApiBeginFrame(static_cast<uint64_t>(utcMs)); }
void LogFile::AddPidValue(const ObdiiPidValue& value) { LogFileApiSetFrameValue(value); }
void LogFile::EndFrame() { LogFileApiEndFrame(); }
void LogFile::MarkPauseFrame() { LogFileApiMarkPauseFrame(); }

uint32_t LogFile::GetFrameCount() const { return LogFileApiGetFrameCount(); }
uint32_t LogFile::GetCurrentFrameIndex() const { return LogFileApiGetCurrentFrame(); }
void LogFile::SetCurrentFrameIndex(uint32_t index) { LogFileApiSetCurrentFrame(index); }
int64_t LogFile::GetFrameTime(uint32_t index) const {
    return static_cast<int64_t>(LogFileApiGetFrameRelativeTime(index));
}
bool LogFile::IsPauseFrame(uint32_t index) const { return LogFileApiIsPauseFrame(index); }
void LogFile::SeekToTime(int64_t msSinceStart) {
    LogFileApiSeekToTime(msSinceStart < 0 ? 0 : static_cast<uint64_t>(msSinceStart));
}

bool LogFile::GetCurrentFramePidValue(const BaseString& uniqueId, ObdiiPidValue& value) const {
    return LogFileApiGetCurrentFrameValueByPid(uniqueId.c_str(), value);
}
bool LogFile::GetFramePidValue(uint32_t frameIndex, const BaseString& uniqueId,
                               ObdiiPidValue& value) const {
    return LogFileApiGetFrameValueByPid(frameIndex, uniqueId.c_str(), value);
}
bool LogFile::GetPidMinimum(const BaseString& uniqueId, ObdiiPidValue& value) const {
    return LogFileApiGetPidMinimum(uniqueId.c_str(), value);
}
bool LogFile::GetPidMaximum(const BaseString& uniqueId, ObdiiPidValue& value) const {
    return LogFileApiGetPidMaximum(uniqueId.c_str(), value);
}
bool LogFile::GetPidAverage(const BaseString& uniqueId, ObdiiPidValue& value) const {
    return LogFileApiGetPidAverage(uniqueId.c_str(), value);
}
