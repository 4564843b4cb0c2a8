// The built-in pass phrases of the program's encrypted databases. They are settings whose
// defaults are built in, so that the settings store can supply other values; a file can be
// opened only with the value it was written with. Never log, show or report them.
#ifndef ORV_STORAGE_PASS_PHRASES_H
#define ORV_STORAGE_PASS_PHRASES_H

#include "base/base_string.h"

// The fleet database of vehicles and stored logs (11 characters by default).
BaseString DefaultFleetDatabasePassPhrase();
BaseString GetFleetDatabasePassPhrase();
void SetFleetDatabasePassPhrase(const BaseString& passPhrase);

// The OBD-II definition databases shipped with the program (five lower-case letters).
BaseString DefaultDefinitionDatabasePassPhrase();
BaseString GetDefinitionDatabasePassPhrase();
void SetDefinitionDatabasePassPhrase(const BaseString& passPhrase);

#endif
