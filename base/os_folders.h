// Folders in the Linux layer.
#ifndef ORV_BASE_OS_FOLDERS_H
#define ORV_BASE_OS_FOLDERS_H

#include <string>

// Creates the folder and any missing parents (mode 0700, as for XDG base folders); true when
// the folder exists afterwards.
bool OsCreateFolders(const char* path);
// The running program's own file, symbolic links resolved (/proc/self/exe); empty when the
// system does not tell.
std::string OsExecutablePath();

#endif
