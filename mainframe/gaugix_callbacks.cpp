/*
 * Connects the vector library's callback slots 0 to 2 to the program's text and number handlers.
 */
#include "mainframe/gaugix_callbacks.h"

#include "app/core/obdii_callbacks.h"
#include "vector/core/vector_value.h"

void RegisterGaugixCallbacks() {
    ZandelSetTypedValueCallback(0, &OnGaugixText);
    ZandelSetTypedValueCallback(1, &OnGaugixValueText);
    ZandelSetTypedValueCallback(2, &OnGaugixValueNumber);
    InstallFleetDatabaseErrorSink();
}
