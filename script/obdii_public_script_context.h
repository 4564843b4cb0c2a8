// The script context of the user's script PIDs: a global object with the standard classes and
// the public script API, the objects Obdii, Obdii.PidValue and Obdii.PidState, which act on the
// script PID being run.
//
// The data of other PIDs is not read from the engine: it is asked of the GUI through callback
// slot 4, which answers from the current log file. A native called with wrong arguments writes
// its error text to the engine log at level 1 and stops the script without an exception, so the
// script cannot catch it; undeclared integer property ids do the same.
#ifndef ORV_SCRIPT_OBDII_PUBLIC_SCRIPT_CONTEXT_H
#define ORV_SCRIPT_OBDII_PUBLIC_SCRIPT_CONTEXT_H

#include <cstdint>

#include "script/script_host.h"

class ObdiiLibraryContext;
class ObdiiPidScript;
namespace JS {
class Value;
}

class ObdiiPublicScriptContext : public ScriptScope {
public:
    // Request kinds of the script-data callback.
    enum RequestKind : int32_t {
        kRequestCurrentFrame = 1,
        kRequestValueEnglish = 2,
        kRequestValueMetric = 3,
        kRequestMinimumEnglish = 4,
        kRequestMinimumMetric = 5,
        kRequestMaximumEnglish = 6,
        kRequestMaximumMetric = 7,
        kRequestAverageEnglish = 8,
        kRequestAverageMetric = 9,
        kRequestTimeStamp = 10,
    };
    // The frame index of a request for the frame being recorded.
    static const int32_t kCurrentFrameIndex = -1;
    static const int32_t kScriptApiVersion = 3;

    explicit ObdiiPublicScriptContext(ObdiiLibraryContext* library);
    ~ObdiiPublicScriptContext() override;

    // Defines Obdii, Obdii.PidValue and Obdii.PidState in this order; false at the first
    // failure.
    bool DefineClasses(ScriptEngineContext* engine) override;

    // The script PID the objects act on (null between runs); setting it lowers both flags.
    void SetScriptPid(ObdiiPidScript* pid);
    ObdiiPidScript* GetScriptPid() const { return scriptPid_; }
    ObdiiLibraryContext* GetLibraryContext() const { return library_; }

    // Whether the run has assigned Obdii.PidValue.English and Obdii.PidValue.Metric.
    bool IsEnglishSet() const { return englishSet_; }
    bool IsMetricSet() const { return metricSet_; }
    void SetEnglishSet(bool set) { englishSet_ = set; }
    void SetMetricSet(bool set) { metricSet_ = set; }

    // Asks callback slot 4 for the data and makes an engine value of the answer: an integer
    // (read as unsigned 32-bit), a number or a text. Without an answer a testing script PID
    // gets the integer 0; otherwise, and for an answer of another kind, false.
    bool RequestPidData(ScriptEngineContext* engine, int32_t kind, const char* uniqueId,
                        int32_t frameIndex, JS::Value* value);

private:
    ObdiiLibraryContext* library_;
    ObdiiPidScript* scriptPid_;
    bool englishSet_;
    bool metricSet_;
};

#endif
