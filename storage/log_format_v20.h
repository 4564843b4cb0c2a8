// LogFileFormatV2: binary log format 2.0, read and never written.
//
// The layout of format 4.0 (see log_format_v40.h) with major version 2 and these differences:
// only the password, VIN and comment records follow the file header; no bookmark note
// follows a frame header, whatever its flags say; every value is a number:
//   "PIDV", 8 bytes ignored, metric f64, English f64, then text records with the unique id,
//   the metric text and the English text.
// Values read get type 1, time stamp 0 and no data id; the log gets no PID descriptions.
// Input without a "KSTL" header goes on to the XML reader.
#ifndef ORV_STORAGE_LOG_FORMAT_V20_H
#define ORV_STORAGE_LOG_FORMAT_V20_H

#include "storage/log_format_xml.h"

namespace logformat {
class LogRecordReader;
}

class LogFileFormatV2 : public LogFileXmlFormat {
public:
    LogFileFormatV2() = default;
    ~LogFileFormatV2() override = default;

    // The result codes of the binary formats (log_format_v40.h); a major version other than
    // 2 gives 5.
    int Read(ByteStream* source, const char* password, LogProgressCallback callback,
             void* user) override;

private:
    int ReadBody(logformat::LogRecordReader& in, const char* password, LogProgressCallback callback,
                 void* user);
};

#endif
