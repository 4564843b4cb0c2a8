// The script context of the user's script PIDs: a global object with the standard classes.
// The public script API (the objects a user script sees) is defined on it by DefineClasses of
// the public-script unit; until then the context offers the standard classes only.
#ifndef ORV_SCRIPT_OBDII_PUBLIC_SCRIPT_CONTEXT_H
#define ORV_SCRIPT_OBDII_PUBLIC_SCRIPT_CONTEXT_H

#include "script/script_host.h"

class ObdiiLibraryContext;

class ObdiiPublicScriptContext : public ScriptScope {
public:
    explicit ObdiiPublicScriptContext(ObdiiLibraryContext* library) : library_(library) {}
    ~ObdiiPublicScriptContext() override = default;

    ObdiiLibraryContext* GetLibraryContext() const { return library_; }

private:
    ObdiiLibraryContext* library_;
};

#endif
