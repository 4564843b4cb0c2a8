#include "app/core/obdii_messages.h"

#include <atomic>

namespace {

std::atomic<ObdiiMessageSink> gSink{nullptr};

}  // namespace

void SetObdiiMessageSink(ObdiiMessageSink sink) { gSink.store(sink); }

void EmitObdiiMessage(ObdiiMessageKind kind, const wxString& line) {
    if (ObdiiMessageSink sink = gSink.load()) sink(kind, line);
}
