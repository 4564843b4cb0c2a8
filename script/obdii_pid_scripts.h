// How the engine compiles, runs and releases the database scripts of a PID, in the PID-script
// engine of its library context.
#ifndef ORV_SCRIPT_OBDII_PID_SCRIPTS_H
#define ORV_SCRIPT_OBDII_PID_SCRIPTS_H

#include <cstdint>

#include "base/base_string.h"
#include "engine/core/obdii_result_code.h"
#include "engine/obdii_script_pid.h"

class ObdiiLibraryContext;
class ScriptObject;

// Compiles, in the order of the kinds, every script whose text is not empty and that is not
// compiled yet, named by the PID's unique id from line 1: 0, or 403 at the first that does not
// compile (with the engine's error text in message, when given); scripts compiled before stay.
ObdiiResultCode ObdiiCompilePidScripts(ObdiiLibraryContext* library, ObdiiScriptPid* pid,
                                       BaseString* message = nullptr);
// Releases and deletes the PID's compiled scripts.
void ObdiiReleasePidScripts(ObdiiLibraryContext* library, ObdiiScriptPid* pid);

// Runs one compiled script of the PID in a fresh scope, the PID attached to the context and
// its script status preset to 10: the status the script left (a nonzero one logged as "Script
// did not succeed, status: %d"), or 407 when the run failed ("Script failed: %s" with the
// engine's error text).
ObdiiResultCode ObdiiRunPidScript(ObdiiLibraryContext* library, ObdiiScriptPid* pid,
                                  ScriptObject* script);

// One step of the PID: its compiled script of that kind, else its built-in step (nothing, 0,
// for the secondary validation). A step whose script text is not empty but did not compile
// fails with 403 instead of falling back to the built-in step, which would deliver a value the
// database never meant.
ObdiiResultCode ObdiiRunPidStep(ObdiiLibraryContext* library, ObdiiScriptPid* pid, uint32_t kind);

#endif
