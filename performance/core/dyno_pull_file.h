// Dyno pull files (.dyn): the speed samples of one pull as recorded and the vehicle data
// (tire, final drive, mass, units) entered for it, so that a loaded pull computes the same
// curve again. An XML document under the edition's dyno-pull root, saved as a block stream;
// plain XML and a root name in other letter case load too. Missing elements read as empty text
// or 0.
#ifndef ORV_PERFORMANCE_CORE_DYNO_PULL_FILE_H
#define ORV_PERFORMANCE_CORE_DYNO_PULL_FILE_H

#include <cstdint>

#include <wx/string.h>

#include "app/core/obdii_events.h"
#include "base/xml/xml_handles.h"

// The vehicle data as the tab's fields show them.
struct DynoPullSpecs {
    uint32_t DynoTime = 0;    // end of the pull, s since 1970-01-01 UTC
    uint32_t UnitSystem = 0;  // 0 English, 1 metric
    wxString TireWidth;
    wxString TireRatio;
    wxString RimDiameter;
    wxString TireDiameter;
    wxString FinalDriveRatio;
    wxString VehicleMassPounds;  // whole pounds under metric, else the field as typed
};

enum class DynoPullLoad {
    kLoaded,
    kUnreadable,  // the file could not be read or parsed
    kInvalid,     // no root element, or a root of another name
};

// A new document of the pull; the caller deletes it.
XmlDocumentHandle BuildDynoPullDocument(const PidValueArray& samples, const DynoPullSpecs& specs);
// Reads a pull document: on kLoaded the samples (every child of "dyno_data_samples", in order)
// and the vehicle data replace the outputs, which stay as they were otherwise.
DynoPullLoad ReadDynoPullDocument(XmlDocumentHandle document, PidValueArray* samples,
                                  DynoPullSpecs* specs);

// The document saved as a block stream; a failed save leaves the file as it was.
bool SaveDynoPullFile(const wxString& path, const PidValueArray& samples,
                      const DynoPullSpecs& specs);
DynoPullLoad LoadDynoPullFile(const wxString& path, PidValueArray* samples, DynoPullSpecs* specs);

#endif
