#include "engine/core/obdii_result_code.h"

#include <algorithm>
#include <iterator>

#include "engine/core/obdii_translate.h"

namespace {

struct ResultText {
    ObdiiResultCode code;
    const char* text;
};

// Sorted by code, so a lookup is a binary search.
const ResultText kResultTexts[] = {
    {0, "Success."},
    {1, "More processing required."},
    {10, "Error."},
    {11, "Out of memory."},
    {12, "Timeout."},
    {13, "Not implemented."},
    {14, "Cancelled."},
    {50, "Failed to initialize script engine."},
    {51, "Not initialized."},
    {52, "Already initialized."},
    {53, "Not found."},
    {54, "Index out of range."},
    {55, "Invalid state."},
    {56, "Error reading data."},
    {57, "Error writing data."},
    {70, "No vehicle selected."},
    {71, "Invalid vehicle."},
    {80, "Invalid diagnostic system."},
    {100, "Failed to open data port."},
    {101, "Interface communication failure."},
    {102, "Unknown data port type."},
    {103, "Invalid data port type."},
    {104, "Error detecting OBD-II protocol."},
    {105, "Error configuring COMM port."},
    {106, "OBD-II interface is not supported."},
    {107, "OBD-II interface is not connected."},
    {108, "Invalid message type."},
    {109, "OBD-II interface not found."},
    {110, "Invalid protocol."},
    {111, "Invalid message filter."},
    {112, "Invalid OBD-II interface type."},
    {113, "The specified diagnostic protocol is not supported."},
    {114, "Invalid diagnostic session type."},
    {115, "Error initializing diagnostic session."},
    {116, "Establishing OBD-II connection."},
    {117, "Re-establishing OBD-II connection."},
    {200, "OBD-II communication error."},
    {201, "No OBD-II response. Try increasing the OBD-II response timeout."},
    {202, "Unrecognized OBD-II response."},
    {203, "General response message received."},
    {204, "Error initializing ISO/KWP bus."},
    {205, "Error establishing vehicle communications."},
    {206, "OBD-II message is too short."},
    {207, "Wrong OBD-II protocol type."},
    {300, "Error loading config file."},
    {301, "Error parsing config file."},
    {302, "Error loading PID config file."},
    {303, "Error loading SLOT config file."},
    {304, "Error loading UNIT config file."},
    {305, "Error loading module config file."},
    {306, "Error loading trouble code database."},
    {307, "Error instanciating database."},
    {308, "Error opening database."},
    {309, "Database query exception."},
    {310, "Error loading diagnostic systems."},
    {311, "Error loading parameter set."},
    {312, "Error loading vehicle settings."},
    {400, "Parameter not found."},
    {401, "Parameter index out of range."},
    {402, "Parameter is not supported."},
    {403, "Error compiling PID script."},
    {404, "Parameter is not an OBD-II parameter."},
    {405, "Parameter script is empty."},
    {406, "This parameter does not support freeze frame data."},
    {407, "Error executing script."},
    {408, "English value not set."},
    {409, "Metric value not set."},
    {410, "Invalid parameter type."},
    {600, "Unknown environment variable."},
    {601, "Error: environment variable type is not string."},
    {602, "Error: environment variable type is not number."},
    {700, "Unsupported logging mode."},
    {701, "Unsupported scan mode."},
    {702, "Error: no parameter values scanned."},
    {703, "Error: parameter list is empty."},
    {704, "Unsupported validation mode."},
    {705, "Logging is not stopped."},
    {706, "Logging is already stopped."},
    {707, "Logging is already paused."},
    {708, "Logging is not paused."},
    {709, "Logging is not started."},
    {710, "Logging is already started."},
    {800, "Unknown aux input type."},
    {801, "Aux input not connected."},
    {802, "No aux input freeze frame value."},
    {803, "Aux input data not valid."},
    {804, "Aux input data not ready."},
    {900, "Module not found."},
    {901, "Module info value not found."},
    {902, "Module info data type not found."},
    {1000, "Failed to load plugin file."},
    {1001, "Failed to get plugin API version."},
    {1002, "Unsupported plugin API version."},
    {1003, "Failed to get plugin function pointers."},
    {1004, "Error initializing plugin."},
    {1005, "Error getting plugin PID info."},
    {1006, "Plugin API call failed."},
    {1007, "Plugin not loaded."},
    {1008, "Plugin is already loaded."},
    {1100, "Invalid O2 sensor number."},
};

}  // namespace

const char* GetResultCodeText(ObdiiResultCode code) {
    const ResultText* end = std::end(kResultTexts);
    const ResultText* it = std::lower_bound(std::begin(kResultTexts), end, code,
                                            [](const ResultText& entry, ObdiiResultCode value) {
                                                return entry.code < value;
                                            });
    if (it != end && it->code == code) return ObdiiTranslateText(it->text);
    return ObdiiTranslateText("Unknown error.");
}
