// The document class of the log-file library: every document the library keeps, reads into
// or writes from is made here, so its Read and Write are the library's log format.
#ifndef ORV_STORAGE_LOG_LIBRARY_DOCUMENT_H
#define ORV_STORAGE_LOG_LIBRARY_DOCUMENT_H

#include "storage/log_document.h"

// A new empty document, or null when none could be made.
LogDocument* NewLogLibraryDocument();

#endif
