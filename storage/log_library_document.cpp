#include "storage/log_library_document.h"

#include <new>

LogDocument* NewLogLibraryDocument() { return new (std::nothrow) LogDocument; }
