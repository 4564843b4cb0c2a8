// Where per-user files live, environment references in paths, and two file tests.
//
// The separator is "/". The home folder follows the environment (HOME first); per-user files go
// to $XDG_CONFIG_HOME/orvanetessold and the application's data files to
// $XDG_DATA_HOME/orvanetessold, both created when missing.
#ifndef ORV_BASE_PATHS_H
#define ORV_BASE_PATHS_H

#include "base/base_string.h"

// HOME; else HOMEDRIVE followed by HOMEPATH (both dropped when HOMEPATH is just "/"); else
// USERPROFILE; else "." (not expanded). Other results have their environment references
// expanded. withSeparator appends "/" unless the result ends with one already.
BaseString GetHomeFolder(bool withSeparator);
// The per-user folder: $XDG_CONFIG_HOME/orvanetessold, by default
// <home>/.config/orvanetessold; created when missing.
BaseString GetUserFolder(bool withSeparator);
// The application-data folder: $XDG_DATA_HOME/orvanetessold, by default
// <home>/.local/share/orvanetessold; created when missing. Without the separator flag the
// result never ends with "/".
BaseString GetAppDataFolder(bool withSeparator);
// The program's data folder (definition databases, language catalogs, help books, built-in
// resources): <folder of the executable>/../share/orvanetessold, so <prefix>/share/orvanetessold
// when installed and the build tree's share/orvanetessold when run from the build tree; never
// the current folder. Empty when the executable's path cannot be read.
BaseString GetProgramDataFolder(bool withSeparator);
// The same for a given absolute executable path; empty when it has no parent folder.
BaseString ProgramDataFolderFor(const BaseString& executablePath, bool withSeparator);
// Replaces %NAME%, $NAME, $(NAME) and ${NAME} by the value of NAME; references to names the
// environment lacks stay as written. A backslash before % or $ makes that sign literal.
BaseString ExpandEnvironmentReferences(const BaseString& text);
// "/".
BaseString PathSeparator();
// One UTF-16 unit in the narrow character set.
BaseString WideCharToString(char16_t ch);
// Creates the file or cuts it to zero length; true when that worked.
bool CreateOrTruncateFile(const BaseString& path);
// False only when the file, or a folder on its path, does not exist; other failures of the
// query count as existing.
bool FileExists(const BaseString& path);

#endif
