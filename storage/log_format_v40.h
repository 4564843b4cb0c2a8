// LogFileFormatV4: binary log format 4.0, the one format the program writes (".lgf" files and
// the log blobs of the fleet database), and the head of the reader chain 4.0, 3.1, 2.0, XML.
//
// The file is a block stream (zlib blocks) around a logical stream of records; a bare
// logical stream reads as well. The writer puts the container together itself
// (log_format_blocks.h), so it walks the frames once and compresses on worker threads. Integers little-endian, tags four ASCII bytes, texts UTF-8
// with their NUL.
//   file header (64)    "KSTL", major u16 = 4, minor u16 = 0, start time u64 ms, zeros
//   text records        password (always written empty), VIN, comment, PID descriptions
//                       (the "log_file_pid_info" XML of LogPidInfoList)
//                       each: "UTF8", n u32 (length with NUL, never 0), the bytes
//   frame array (32)    "FRMA", frame count u32, zeros
//   per frame (32)      "FRMH", flags u32, time u64 ms, value count u32, zeros; then the note
//                       as a text record when flag bit 1 is set; then the values:
//                       description index u32, type u32, time stamp u32, then for type 1
//                       metric f64 and English f64, else metric text and English text records
//   property list (16)  "NVSH", count u32, zeros
//   per property (16)   "UNVH", name length u32, value length u32 (with NULs, never 0), zero;
//                       then the name's and the value's bytes with their NULs
//   footer (32)         "LOGF", checksum u32 (byte sum of everything before it), zeros
//
// Result codes (all formats): 0 success, 1 not provided (bare document), 2 cancelled, 3 not a
// log file, 4 password, 5 unsupported version, 6 read error or short read, 7 write error or
// short write, 8 unexpected tag, 9 zero length, 10 text without NUL, 11 checksum mismatch,
// 12 stream unusable, 13 a value without a PID description.
//
// Progress: the callback gets 0.0 first and 100.0 last, and between them i / count x 98 + 1
// after every tenth frame (0, 10, 20, ...); a 0 from it cancels (2), except at 100.0, when the
// work is already complete.
#ifndef ORV_STORAGE_LOG_FORMAT_V40_H
#define ORV_STORAGE_LOG_FORMAT_V40_H

#include "storage/log_format_v31.h"

namespace logformat {
class LogRecordWriter;
}

class LogFileFormatV4 : public LogFileFormatV3 {
public:
    LogFileFormatV4() = default;
    ~LogFileFormatV4() override = default;

    // Reads a log that starts at position 0 of source; hands every input that is not a 4.0
    // file down the chain. The stream is not closed. An error or a cancel after the header
    // leaves what was read before it in the document.
    int Read(ByteStream* source, const char* password, LogProgressCallback callback,
             void* user) override;
    // Writes the log as a block stream to destination (not closed). The password is not
    // stored. Every parameter that occurs in any frame gets a description (added to this
    // log's descriptions), so every log can be written. The compressed frames wait in a
    // temporary file until the descriptions before them are known. A failed or cancelled
    // write leaves a partial stream: the caller writes to a temporary file and puts it in
    // place only after success.
    int Write(ByteStream* destination, const char* password, LogProgressCallback callback,
              void* user) override;

private:
    int ReadBody(logformat::LogRecordReader& in, const char* password, LogProgressCallback callback,
                 void* user);
    int ReadFrame(logformat::LogRecordReader& in, LogFrame& frame);
    // The three parts of the logical stream, in the order the writer makes them: the frames
    // (completing the descriptions), the records before them, the records after them.
    int WriteFrames(logformat::LogRecordWriter& out, LogProgressCallback callback, void* user);
    void WriteHead(logformat::LogRecordWriter& out);
    void WriteTail(logformat::LogRecordWriter& out, uint32_t sumBefore);
};

#endif
