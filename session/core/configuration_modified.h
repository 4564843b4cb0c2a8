// The open configuration's modified flag as the records of a configuration see it.
//
// The configuration file installs its own SetModified as the hook; until then setting the flag
// does nothing. The hook is called on whatever thread changed a record, while that record's
// lock is held, so it must be safe from any thread and must not call back into the records.
#ifndef ORV_SESSION_CORE_CONFIGURATION_MODIFIED_H
#define ORV_SESSION_CORE_CONFIGURATION_MODIFIED_H

using ConfigurationModifiedHook = void (*)(bool modified);

// Installs the hook (null removes it); safe while other threads set the flag.
void SetConfigurationModifiedHook(ConfigurationModifiedHook hook);
// Passes the flag to the installed hook, if any.
void SetConfigurationModified(bool modified);

#endif
