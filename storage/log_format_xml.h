// LogFileXmlFormat: the oldest log form, an XML document, read and never written.
//
//   <kst_log_file major_version="1" minor_version="0" password="...">
//     <vin/> <comment/> <extra_info><name>value</name>...</extra_info>
//     <log_file_data>
//       <log_file_start_time>ms</log_file_start_time>
//       <log_data_frame>
//         <pause_frame>yes|no</pause_frame> <frame_time>ms</frame_time>
//         <parameter_value><pid/><metric_value/><english_value/>
//           <metric_value_string/><english_value_string/></parameter_value> ...
//       </log_data_frame> ...
//     </log_file_data>
//   </kst_log_file>
//
// The text may be plain XML or a block-stream file holding it. Values read are numbers with
// time stamp 0 and no data id; frames carry no bookmarks; the log gets no PID descriptions.
// It is the last reader of the chain (4.0, 3.1, 2.0, XML), so its 3 means "not a log file".
#ifndef ORV_STORAGE_LOG_FORMAT_XML_H
#define ORV_STORAGE_LOG_FORMAT_XML_H

#include "storage/log_document.h"

class LogFileXmlFormat : public LogDocument {
public:
    LogFileXmlFormat() = default;
    ~LogFileXmlFormat() override = default;

    // 0; 2 cancelled (frames read so far stay); 3 not a log in this form; 4 wrong or missing
    // password; 7 when the frame store cannot keep a frame.
    int Read(ByteStream* source, const char* password, LogProgressCallback callback,
             void* user) override;
};

#endif
