/*
 * Keeps the engine's settings in an array indexed by option id, filled with defaults at
 * construction and read or changed by id afterwards. Typed reads all go through GetOptionFloat64,
 * which checks the id, resolves the alias and checks the record's type; the integer and boolean
 * readers only convert its number. A setting is stored as a double exactly as given, and range
 * limits apply when it is read as an integer, not when it is set.
 */
#include "engine/core/obdii_options.h"

#include <cmath>

ObdiiOptions::ObdiiOptions() {
    // Each id needs a definition here: an undefined record keeps type 0, which the readers reject
    // as not a number.
    DefineOption(kT16DestinationAddress, kTypeNumber,
                 "Multiplex Engineering T16 Destination Address", "", 34);
    DefineOption(kKeepAliveInterval, kTypeNumber, "ISO & KWP Keep Alive Interval", "", 2500);
    DefineOption(kTessoldResponseTimeout, kTypeNumber, "Tessold Response Timeout", "", 200);
    DefineOption(kPriority2FrameWaitCount, kTypeNumber, "Priority 2 PID Frame Wait Count", "", 10);
    DefineOption(kPriority3FrameWaitCount, kTypeNumber, "Priority 3 PID Frame Wait Count", "", 5);
    DefineOption(kPrimaryEcuAddress, kTypeNumber, "Primary ECU Address", "", 0);
    DefineOption(kResponseTimeout, kTypeNumber, "OBD-II Response Timeout", "", 300);
    DefineOption(kWorkerTimeout, kTypeNumber, "OBD-II Worker Timeout", "", 0);
    DefineOption(kReserved8, kTypeNumber, "", "", 0);
    DefineOption(kLogWithoutValidation, kTypeNumber, "Enable Logging Without PID Validation", "",
                 0);
    DefineOption(kLoggingRetryCount, kTypeNumber, "PID Logging Retry Count", "", 3);
    DefineOption(kReserved11, kTypeNumber, "", "", 0);
    DefineOption(kDisableMode09, kTypeNumber, "Disable OBD-II Mode $09 Support", "", 0);
}

ObdiiOptions::~ObdiiOptions() = default;

ObdiiResultCode ObdiiOptions::DefineOption(uint32_t id, uint32_t type, const char* name,
                                           const char* text, double number) {
    if (id >= kOptionCount) return kObdiiUnknownOption;
    Option& option = options_[id];
    option.type = type;
    option.name.AssignText(name ? name : "");
    option.text.AssignText(text ? text : "");
    option.number = number;
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiOptions::GetOptionFloat64(uint32_t id, double* value) const {
    if (id >= kOptionCount) return kObdiiUnknownOption;
    // Redirected before the record is picked, so the type check applies to option 6; on a new
    // object option 2 reads 300, not the 200 of its own record.
    if (id == kTessoldResponseTimeout) id = kResponseTimeout;
    const Option& option = options_[id];
    if (option.type != kTypeNumber) return kObdiiOptionNotNumber;
    if (value) *value = option.number;
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiOptions::GetOptionUint32(uint32_t id, uint32_t* value) const {
    double number = 0.0;
    ObdiiResultCode code = GetOptionFloat64(id, &number);
    if (code != kObdiiSuccess) return code;
    // Converting a NaN or a number outside the target's range is undefined, so hold it to the
    // range first.
    uint32_t result;
    // NaN needs its own test because it fails both comparisons and would reach the cast. For
    // example, -5 gives 0, 2500.9 gives 2500 and 5e9 gives 4294967295.
    if (std::isnan(number) || number <= 0.0)
        result = 0;
    else if (number >= 4294967295.0)
        result = 4294967295u;
    else
        result = static_cast<uint32_t>(number);  // truncates toward zero
    if (value) *value = result;
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiOptions::GetOptionBool(uint32_t id, bool* value) const {
    uint32_t number = 0;
    ObdiiResultCode code = GetOptionUint32(id, &number);
    if (code != kObdiiSuccess) return code;
    // Truncation comes first, so 0.5 and -1 both read as false.
    if (value) *value = number != 0;
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiOptions::SetOptionValue(uint32_t id, double value) {
    if (id >= kOptionCount || id == kTessoldResponseTimeout) return kObdiiUnknownOption;
    Option& option = options_[id];
    if (option.type != kTypeNumber) return kObdiiOptionNotNumber;
    option.number = value;
    return kObdiiSuccess;
}
