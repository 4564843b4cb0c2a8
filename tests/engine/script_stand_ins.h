// Stand-ins for the script host's objects, which the engine only holds and hands back. The real
// ones belong to the script library, which the engine's test program does not link.
#ifndef ORV_TESTS_ENGINE_SCRIPT_STAND_INS_H
#define ORV_TESTS_ENGINE_SCRIPT_STAND_INS_H

#include <cstdint>
#include <string>

class ObdiiLibraryContext;

class ScriptRuntime {
public:
    uint32_t size;
};
class ScriptEngineContext {
public:
    uint32_t stackChunk;
};
class ObdiiPidScriptContext {
public:
    ObdiiLibraryContext* library;
};
class ObdiiPublicScriptContext {
public:
    ObdiiLibraryContext* library;
};
// The compiled form a stand-in host hands out.
class ScriptObject {
public:
    std::string text;
    std::string name;
    uint32_t firstLine = 0;
};

#endif
