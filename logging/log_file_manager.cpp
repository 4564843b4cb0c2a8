/*
 * Changes the modified flag; setting the value it already has posts no event.
 */
#include "logging/log_file_manager.h"

#include "app/core/global_accessors.h"
#include "app/core/obdii_events.h"

void LogFileManager::SetModified(bool modified) {
    if (modified_ == modified) return;
    modified_ = modified;
    PostMainFrameEvent(ConfigurationModifiedEvent());
}
