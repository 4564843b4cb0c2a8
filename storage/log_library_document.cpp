#include "storage/log_library_document.h"

#include <new>

#include "storage/log_format_v40.h"

// The library's document reads every supported version and saves binary format 4.0.
LogDocument* NewLogLibraryDocument() { return new (std::nothrow) LogFileFormatV4; }
