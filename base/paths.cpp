/*
 * Builds the program's folder paths from environment variables and from the executable's own
 * location, and expands variable references in text. The per-user folders share one helper, which
 * takes an absolute XDG variable or falls back to a path under the home folder, then creates the
 * result. The data folder beside the executable is only computed, not created. Nothing is cached,
 * so each call reads the environment or the executable link again.
 */
#include "base/paths.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/os_file.h"
#include "base/os_folders.h"
#include "base/text_conversion.h"

namespace {

const char kSeparator = '/';
const char kProgramFolder[] = "orvanetessold";

// The variable's value, or null when the environment lacks it.
const char* Env(const char* name) { return std::getenv(name); }

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void AddSeparator(BaseString& path, bool withSeparator) {
    if (withSeparator && !path.EndsWithChar(kSeparator)) path.AppendChar(kSeparator);
}

// An XDG base folder: the variable's value when it holds an absolute path (the XDG rule:
// relative values are ignored), else <home>/<fallback>; with the program's folder appended,
// created when missing.
BaseString XdgProgramFolder(const char* variable, const char* fallback, bool withSeparator) {
    const char* value = Env(variable);
    BaseString folder;
    // An unset, empty or relative value fails this test and leads to the home folder.
    if (value != nullptr && value[0] == kSeparator) {
        folder = value;
    } else {
        folder = GetHomeFolder(true);
        folder.AppendText(fallback);
    }
    AddSeparator(folder, true);
    folder.AppendText(kProgramFolder);
    // The answer is dropped: the caller gets the path even when the folder could not be created.
    OsCreateFolders(folder.c_str());
    AddSeparator(folder, withSeparator);
    return folder;
}

}  // namespace

BaseString GetHomeFolder(bool withSeparator) {
    BaseString home;
    // A HOME that is set but empty skips HOMEDRIVE and HOMEPATH and goes on to USERPROFILE.
    if (const char* value = Env("HOME")) {
        home = value;
    } else {
        if (const char* drive = Env("HOMEDRIVE")) home = drive;
        if (const char* path = Env("HOMEPATH")) {
            home.AppendText(path);
            // A bare root in HOMEPATH says nothing about the user.
            if (path[0] == kSeparator && path[1] == '\0') home.Clear();
        }
    }
    if (home.IsEmpty()) {
        if (const char* profile = Env("USERPROFILE")) home = profile;
    }
    if (home.IsEmpty()) {
        home = ".";
    } else {
        home = ExpandEnvironmentReferences(home);
    }
    AddSeparator(home, withSeparator);
    return home;
}

BaseString GetUserFolder(bool withSeparator) {
    return XdgProgramFolder("XDG_CONFIG_HOME", ".config", withSeparator);
}

BaseString GetAppDataFolder(bool withSeparator) {
    return XdgProgramFolder("XDG_DATA_HOME", ".local/share", withSeparator);
}

// Works on the text alone: "/opt/x/bin/prog" is cut to "/opt/x/bin", then "/opt/x", and gives
// "/opt/x/share/orvanetessold". For "/prog" the first cut leaves nothing, the second finds no
// slash, and the result is empty.
BaseString ProgramDataFolderFor(const BaseString& executablePath, bool withSeparator) {
    std::string path(executablePath.c_str());
    // Up two levels: the executable's folder, then that folder's parent.
    for (int level = 0; level < 2; ++level) {
        while (path.size() > 1 && path.back() == kSeparator) path.pop_back();
        const size_t slash = path.rfind(kSeparator);
        if (slash == std::string::npos) return BaseString();
        path.erase(slash);
    }
    BaseString folder(path.c_str());
    AddSeparator(folder, true);
    folder.AppendText("share/");
    folder.AppendText(kProgramFolder);
    AddSeparator(folder, withSeparator);
    return folder;
}

BaseString GetProgramDataFolder(bool withSeparator) {
    const std::string executable = OsExecutablePath();
    if (executable.empty()) return BaseString();
    return ProgramDataFolderFor(executable.c_str(), withSeparator);
}

// Makes a single pass from left to right. Inserted values are not scanned again, so a "$" inside a
// value stays as it is and variables that refer to each other cannot cause a loop.
BaseString ExpandEnvironmentReferences(const BaseString& text) {
    BaseString out;
    const char* p = text.c_str();
    while (*p != '\0') {
        char c = *p;
        // Only a backslash right before "%" or "$" is dropped; any other is copied like ordinary
        // text.
        if (c == '\\' && (p[1] == '%' || p[1] == '$')) {
            out.AppendChar(p[1]);
            p += 2;
            continue;
        }
        if (c != '%' && c != '$') {
            out.AppendChar(c);
            ++p;
            continue;
        }
        // A reference: its opening, then the name, then the expected closing character.
        const char* start = p++;
        // Stays '\0' for the bare $NAME form, which ends at the first character that cannot belong
        // to a name: "$A-b" refers to A and keeps "-b".
        char closing = '\0';
        if (c == '%') {
            closing = '%';
        } else if (*p == '(') {
            closing = ')';
            ++p;
        } else if (*p == '{') {
            closing = '}';
            ++p;
        }
        const char* nameStart = p;
        while (IsNameChar(*p)) ++p;
        BaseString name;
        name.Reserve(static_cast<int32_t>(p - nameStart) + 1);
        name.SetData(nameStart, static_cast<int32_t>(p - nameStart));
        // The closing character is optional for the lookup: "${HOME/x" also yields HOME's value,
        // and copying resumes at "/".
        const bool closed = closing != '\0' && *p == closing;
        // An empty name is not looked up, so "%%" and a lone "$" come out unchanged.
        if (const char* value = name.IsEmpty() ? nullptr : Env(name.c_str())) {
            out.AppendText(value);
        } else {
            // Copied as written: opening, name and the closing character when present.
            for (const char* q = start; q < p; ++q) out.AppendChar(*q);
            if (closed) out.AppendChar(closing);
        }
        // Steps over the closing character; otherwise the second "%" of "%A%B" would open a new
        // reference to B.
        if (closed) ++p;
    }
    return out;
}

BaseString PathSeparator() { return BaseString("/"); }

BaseString WideCharToString(char16_t ch) {
    WideString wide;
    wide.AppendChar(ch);
    return WideToAnsiString(wide);
}

bool CreateOrTruncateFile(const BaseString& path) {
    // Mode "w" empties an existing file at once but creates no folders, so a missing parent folder
    // makes this fail.
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

bool FileExists(const BaseString& path) { return OsQueryPath(path.c_str()) != kOsPathMissing; }
