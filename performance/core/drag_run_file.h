// The drag strip run file (.drg): the time slip of one run as an XML document, the root named
// by the edition, a time_slip_data element and under it one element per slip field in slip
// order. Saved as a zlib block stream; a plain XML file loads as well.
#ifndef ORV_PERFORMANCE_CORE_DRAG_RUN_FILE_H
#define ORV_PERFORMANCE_CORE_DRAG_RUN_FILE_H

#include <wx/string.h>

#include "performance/core/drag_run.h"

enum class DragRunFileResult {
    kLoaded,
    kUnreadable,  // the file could not be read or parsed
    kInvalid,     // no root of the edition's name (any letter case) or no time_slip_data
};

// The slip is replaced only when the file loads; a missing field reads as 0.
DragRunFileResult LoadDragRunFile(const wxString& path, TimeSlip& slip);
// False when the file could not be written; the previous file then stays as it was.
bool SaveDragRunFile(const wxString& path, const TimeSlip& slip);

#endif
