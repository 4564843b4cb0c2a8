// LogFileFormatV3: binary log format 3.1, read and never written.
//
// The layout of format 4.0 (see log_format_v40.h) with major version 3 and these differences:
// only the password, VIN and comment records follow the file header (no PID descriptions),
// and each value carries its unique id:
//   "PIDV", type u32, time stamp u32, a text record with the unique id, then for type 1 the
//   metric and English f64, else text records with the metric and the English text.
// Values read have no data id; the log gets no PID descriptions. Input that is not a 3.1
// file with a "KSTL" header below version 3 goes on to the 2.0 reader.
#ifndef ORV_STORAGE_LOG_FORMAT_V31_H
#define ORV_STORAGE_LOG_FORMAT_V31_H

#include "storage/log_format_v20.h"

class LogFileFormatV3 : public LogFileFormatV2 {
public:
    LogFileFormatV3() = default;
    ~LogFileFormatV3() override = default;

    // The result codes of the binary formats (log_format_v40.h); a major version above 3
    // gives 5.
    int Read(ByteStream* source, const char* password, LogProgressCallback callback,
             void* user) override;

private:
    int ReadBody(logformat::LogRecordReader& in, const char* password, LogProgressCallback callback,
                 void* user);
};

#endif
