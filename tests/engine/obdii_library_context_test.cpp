/*
 * Exercises a library context both alone and against a recording script host: its defaults, its
 * lists, the life of its two script runtimes, script compilation and the owning pointer. The
 * fixture installs the host before a test body builds a context, because the context picks up its
 * host when it is made. The host logs creations, destructions and compilations as text, so a test
 * clears the list, acts, and compares the whole sequence. The host is a fixture member and the
 * context a local, so the host still exists when the context's destructor calls into it.
 */
#include "engine/obdii_library_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/obdii_dtc.h"
#include "engine/obdii_script_host.h"
#include "engine/obdii_vehicle.h"
#include "storage/vehicle_info_xml.h"
#include "tests/engine/script_stand_ins.h"

namespace {

// Records every call; fails the step numbered failAt (1 to 6) of creating the runtimes.
class LibraryRecordingHost : public ObdiiScriptHost {
public:
    std::vector<std::string> calls;
    // Steps are counted from 1, so 0 matches no step and every creation succeeds.
    int failAt = 0;
    // Advanced by creating calls alone; destroying and compiling do not touch it. Clearing calls
    // does not reset it either, so a test that arms failAt again must also set it back to 0.
    int step = 0;

    bool Fails(const std::string& call) {
        // Logged before the outcome is decided, so the call that fails is in the list too. With
        // failAt 3, "runtime" and "engine" pass and "pid context" is logged and then refused.
        calls.push_back(call);
        return ++step == failAt;
    }
    bool CreateRuntime(uint32_t size, ScriptRuntime** runtime) override {
        // A refused step returns before allocating and leaves the output pointer as it was; the
        // create functions below do the same.
        if (Fails("runtime " + std::to_string(size))) return false;
        *runtime = new ScriptRuntime{size};
        return true;
    }
    bool CreateEngineContext(ScriptRuntime* runtime, uint32_t chunk,
                             ScriptEngineContext** engine) override {
        // ADD_FAILURE records the error and carries on. An ASSERT macro would not compile here,
        // because it returns no value from a function that returns bool.
        if (runtime == nullptr) ADD_FAILURE() << "engine context without a runtime";
        if (Fails("engine " + std::to_string(chunk))) return false;
        *engine = new ScriptEngineContext{chunk};
        return true;
    }
    bool CreatePidScriptContext(ObdiiLibraryContext* library, ScriptEngineContext* engine,
                                ObdiiPidScriptContext** context) override {
        if (engine == nullptr) ADD_FAILURE() << "context without an engine";
        if (Fails("pid context")) return false;
        *context = new ObdiiPidScriptContext{library};
        return true;
    }
    bool CreatePublicScriptContext(ObdiiLibraryContext* library, ScriptEngineContext* engine,
                                   ObdiiPublicScriptContext** context) override {
        if (engine == nullptr) ADD_FAILURE() << "context without an engine";
        if (Fails("public context")) return false;
        *context = new ObdiiPublicScriptContext{library};
        return true;
    }
    void DestroyPidScriptContext(ObdiiPidScriptContext* context) override {
        calls.push_back("destroy pid context");
        delete context;
    }
    void DestroyPublicScriptContext(ObdiiPublicScriptContext* context) override {
        calls.push_back("destroy public context");
        delete context;
    }
    void DestroyEngineContext(ScriptEngineContext* engine) override {
        calls.push_back("destroy engine");
        delete engine;
    }
    void DestroyRuntime(ScriptRuntime* runtime) override {
        calls.push_back("destroy runtime");
        delete runtime;
    }
    bool CompileScript(ObdiiLibraryContext*, Engine engine, const char* text, const char* name,
                       uint32_t line, ScriptObject** script, BaseString* errorText) override {
        calls.push_back(std::string("compile ") +
                        (engine == kPidScriptEngine ? "pid " : "public ") + name + ":" +
                        std::to_string(line));
        // The text "ok" is the one script that compiles. On failure *script is not written, so a
        // null the test sees there comes from ObdiiCompileScript, and errorText must point to a
        // string.
        if (std::string(text) != "ok") {
            errorText->AssignText("SyntaxError: missing ; before statement");
            return false;
        }
        *script = new ScriptObject;
        (*script)->text = text;
        return true;
    }
    // Releases are not logged, so they do not show up in the sequences the tests compare.
    void ReleaseScript(ObdiiLibraryContext*, Engine, ScriptObject* script) override {
        delete script;
    }
};

// Installs a recording host for one test.
class WithHost : public ::testing::Test {
protected:
    // Must precede any context in the test body, since a context made earlier would have no
    // recording host.
    void SetUp() override { ObdiiSetScriptHost(&host); }
    // Runs after the body's local contexts are destroyed, and keeps the host's address from
    // staying installed once the fixture is gone.
    void TearDown() override { ObdiiSetScriptHost(nullptr); }
    LibraryRecordingHost host;
};

TEST(ObdiiLibraryContext, NewContext) {
    ObdiiLibraryContext context;
    BaseString language;
    context.GetLanguage(&language);
    EXPECT_STREQ("EN", language.c_str());
    EXPECT_EQ(nullptr, context.GetInterface());
    EXPECT_EQ(nullptr, context.GetDiagnosticSystem());
    ASSERT_NE(nullptr, context.GetVehicle());
    EXPECT_FALSE(context.GetVehicle()->IsSelected());
    EXPECT_NE(nullptr, context.GetDtcService());
    EXPECT_NE(nullptr, context.GetO2Service());
    ASSERT_NE(nullptr, context.GetDtcList());
    EXPECT_EQ(0u, context.GetDtcList()->GetCount());
    ASSERT_NE(nullptr, context.GetModuleInfo());
    EXPECT_EQ(0u, context.GetModuleInfo()->GetEcuCount());
    EXPECT_EQ(nullptr, context.GetScanMode());
    EXPECT_EQ(nullptr, context.GetDataImport());
    EXPECT_EQ(0u, context.GetAuxInputCount());
    EXPECT_EQ(0u, context.GetDatabaseCount());
    EXPECT_EQ(0u, context.GetResponseList()->GetCount());
    for (uint32_t slot = 0; slot < ObdiiEventCallbacks::kSlotCount; ++slot)
        EXPECT_EQ(nullptr, context.GetEventCallbacks()->GetCallback(slot));
    // Starts at 0, so the 300 can only come from the option look-up.
    uint32_t timeout = 0;
    EXPECT_EQ(0u, context.GetOptions()->GetOptionUint32(6, &timeout));
    EXPECT_EQ(300u, timeout);
    EXPECT_EQ(nullptr, context.GetPidScriptEngine());
    EXPECT_EQ(nullptr, context.GetPidScriptContext());
    EXPECT_EQ(nullptr, context.GetPublicScriptEngine());
    EXPECT_EQ(nullptr, context.GetPublicScriptContext());

    context.SetLanguage("DE");
    context.GetLanguage(&language);
    EXPECT_STREQ("DE", language.c_str());
}

TEST(ObdiiLibraryContext, SettingTheInterfaceEmptiesTheResponseList) {
    ObdiiLibraryContext context;
    int dummy = 0;
    // The address of an int stands for an interface. It is compared but must not be called
    // through, so this holds only while SetInterface just stores the pointer.
    ObdiiInterface* interface = reinterpret_cast<ObdiiInterface*>(&dummy);
    ObdiiMessage message;
    context.GetResponseList()->AddCopy(message);
    context.GetResponseList()->AddCopy(message);
    context.SetInterface(interface);
    EXPECT_EQ(interface, context.GetInterface());
    EXPECT_EQ(0u, context.GetResponseList()->GetCount());
    context.GetResponseList()->AddCopy(message);
    context.SetInterface(nullptr);
    EXPECT_EQ(nullptr, context.GetInterface());
    EXPECT_EQ(0u, context.GetResponseList()->GetCount());
}

TEST(ObdiiLibraryContext, AuxInputAndDatabaseListsKeepWhatTheyAreGiven) {
    ObdiiLibraryContext context;
    // Three ints give three distinct addresses. Two of each kind are still listed when the context
    // is destroyed, so the test depends on the lists not owning their entries.
    int storage[3] = {};
    ObdiiAuxInput* inputs[3];
    ObdiiDatabase* databases[3];
    for (int i = 0; i < 3; ++i) {
        inputs[i] = reinterpret_cast<ObdiiAuxInput*>(&storage[i]);
        databases[i] = reinterpret_cast<ObdiiDatabase*>(&storage[i]);
        context.AddAuxInput(inputs[i]);
        context.AddDatabase(databases[i]);
    }
    ASSERT_EQ(3u, context.GetAuxInputCount());
    ASSERT_EQ(3u, context.GetDatabaseCount());
    EXPECT_EQ(inputs[2], context.GetAuxInput(2));
    EXPECT_EQ(nullptr, context.GetAuxInput(3));
    EXPECT_EQ(databases[0], context.GetDatabase(0));
    EXPECT_EQ(nullptr, context.GetDatabase(3));

    // Removal closes the gap: of inputs 0, 1, 2 the entries 0 and 2 remain, input 2 moves to index
    // 1, and index 2 is now past the end.
    EXPECT_EQ(inputs[1], context.RemoveAuxInput(1));
    EXPECT_EQ(2u, context.GetAuxInputCount());
    EXPECT_EQ(inputs[2], context.GetAuxInput(1));
    EXPECT_EQ(nullptr, context.RemoveAuxInput(2));
    EXPECT_EQ(2u, context.GetAuxInputCount());

    EXPECT_EQ(databases[0], context.RemoveDatabase(0));
    EXPECT_EQ(databases[1], context.GetDatabase(0));
    EXPECT_EQ(nullptr, context.RemoveDatabase(7));
    EXPECT_EQ(2u, context.GetDatabaseCount());
}

TEST_F(WithHost, ScriptRuntimesAreCreatedAndDestroyedInOrder) {
    {
        ObdiiLibraryContext context;
        EXPECT_EQ(0u, context.CreateScriptRuntimes());
        EXPECT_EQ(std::vector<std::string>({"runtime 65536", "engine 4096", "pid context",
                                            "runtime 65536", "engine 4096", "public context"}),
                  host.calls);
        ASSERT_NE(nullptr, context.GetPidScriptEngine());
        ASSERT_NE(nullptr, context.GetPublicScriptEngine());
        EXPECT_NE(context.GetPidScriptEngine(), context.GetPublicScriptEngine());
        EXPECT_EQ(&context, context.GetPidScriptContext()->library);
        EXPECT_EQ(&context, context.GetPublicScriptContext()->library);
        host.calls.clear();
        EXPECT_EQ(0u, context.DestroyScriptRuntimes());
        // Each engine is torn down in the reverse of its creation, context, engine, runtime, but
        // the PID engine still goes before the public one.
        EXPECT_EQ(std::vector<std::string>({"destroy pid context", "destroy engine",
                                            "destroy runtime", "destroy public context",
                                            "destroy engine", "destroy runtime"}),
                  host.calls);
        EXPECT_EQ(nullptr, context.GetPidScriptEngine());
        EXPECT_EQ(nullptr, context.GetPublicScriptContext());
        host.calls.clear();
        EXPECT_EQ(0u, context.DestroyScriptRuntimes());  // nothing left
        EXPECT_TRUE(host.calls.empty());
        // Creating again shows the context can be reused, and leaves six objects for the
        // destructor to log after the list is cleared.
        context.CreateScriptRuntimes();
        host.calls.clear();
    }
    // The destructor destroys what is left.
    EXPECT_EQ(6u, host.calls.size());
}

TEST_F(WithHost, TheFirstFailingStepGivesFiftyAndWhatWasCreatedStays) {
    // The positions are those used in survivors. Creation steps 1 to 6 map to 2, 1, 0, 5, 4, 3,
    // because a runtime is made first and destroyed last. If step 5 fails, the whole PID side and
    // the public runtime exist: 0, 1, 2, 5.
    const char* const destroyed[] = {"destroy pid context",    "destroy engine", "destroy runtime",
                                     "destroy public context", "destroy engine", "destroy runtime"};
    // The objects created before step k, in destruction order.
    const std::vector<std::vector<int>> survivors = {{},        {2},          {1, 2},
                                                     {0, 1, 2}, {0, 1, 2, 5}, {0, 1, 2, 4, 5}};
    for (int failAt = 1; failAt <= 6; ++failAt) {
        host.calls.clear();
        host.step = 0;
        host.failAt = failAt;
        ObdiiLibraryContext context;
        EXPECT_EQ(kObdiiScriptEngineInitFailed, context.CreateScriptRuntimes()) << failAt;
        EXPECT_EQ(static_cast<size_t>(failAt), host.calls.size()) << "stops at the failure";
        host.calls.clear();
        context.DestroyScriptRuntimes();
        std::vector<std::string> expected;
        for (int i : survivors[failAt - 1]) expected.push_back(destroyed[i]);
        EXPECT_EQ(expected, host.calls) << failAt;
    }
}

TEST_F(WithHost, ScriptsCompileThroughTheContextsHost) {
    ObdiiLibraryContext context;
    ASSERT_EQ(0u, context.CreateScriptRuntimes());
    ObdiiSetScriptHost(nullptr);  // the context keeps the host it was made with
    host.calls.clear();

    ScriptObject* script = nullptr;
    // Old text that a successful compilation must clear.
    BaseString message("old");
    EXPECT_EQ(0u, ObdiiCompileScript(&context, ObdiiScriptHost::kPidScriptEngine, "ok", "PID_0C", 1,
                                     &script, &message));
    ASSERT_NE(nullptr, script);
    EXPECT_EQ("ok", script->text);
    EXPECT_TRUE(message.IsEmpty());
    // A compiled script belongs to the caller, who gives it back through the host.
    context.GetScriptHost()->ReleaseScript(&context, ObdiiScriptHost::kPidScriptEngine, script);

    // script still holds the released address here, so the null below proves that the output is
    // overwritten on failure.
    EXPECT_EQ(kObdiiScriptCompileError,
              ObdiiCompileScript(&context, ObdiiScriptHost::kPublicScriptEngine, "x = ;", "USER_1",
                                 1, &script, &message));
    EXPECT_EQ(nullptr, script);
    EXPECT_STREQ("SyntaxError: missing ; before statement", message.c_str());

    EXPECT_EQ(kObdiiScriptEmpty, ObdiiCompileScript(&context, ObdiiScriptHost::kPublicScriptEngine,
                                                    "", "USER_2", 1, &script, &message));
    EXPECT_STREQ("Error: script is empty!", message.c_str());
    EXPECT_EQ(std::vector<std::string>({"compile pid PID_0C:1", "compile public USER_1:1"}),
              host.calls);  // an empty script never reaches the host
}

// Success with null engines: a result of 0 does not promise that engines exist, so callers have to
// check the getters.
TEST(ObdiiScriptHost, WithoutAScriptEngineNothingIsCreatedAndNothingCompiles) {
    ObdiiLibraryContext context;
    EXPECT_EQ(0u, context.CreateScriptRuntimes());
    EXPECT_EQ(nullptr, context.GetPidScriptEngine());
    EXPECT_EQ(nullptr, context.GetPidScriptContext());
    EXPECT_EQ(nullptr, context.GetPublicScriptEngine());
    EXPECT_EQ(nullptr, context.GetPublicScriptContext());

    // A non-null address that is never followed; it shows that failure writes null.
    ScriptObject* script = reinterpret_cast<ScriptObject*>(&context);
    BaseString message;
    EXPECT_EQ(kObdiiScriptCompileError,
              ObdiiCompileScript(&context, ObdiiScriptHost::kPidScriptEngine,
                                 "Obdii.PidValue.English = 1;", "PID_0D", 1, &script, &message));
    EXPECT_EQ(nullptr, script);
    EXPECT_FALSE(message.IsEmpty());
    EXPECT_EQ(kObdiiScriptEmpty, ObdiiCompileScript(&context, ObdiiScriptHost::kPidScriptEngine, "",
                                                    "PID_0D", 1, &script, &message));
    EXPECT_STREQ("Error: script is empty!", message.c_str());
    EXPECT_EQ(0u, context.DestroyScriptRuntimes());
}

// Owned objects of declared-only types are deleted as the type they were handed over as.
struct Base {
    // Virtual, so that deleting through a Base pointer reaches the counting destructor of Derived.
    virtual ~Base() = default;
};
int gLibraryDeleted = 0;
struct Derived : Base {
    ~Derived() override { ++gLibraryDeleted; }
};

TEST(ObdiiOwnedPtr, DeletesThePreviousObjectAndOnDestruction) {
    gLibraryDeleted = 0;
    {
        ObdiiOwnedPtr<Base> owned;
        EXPECT_EQ(nullptr, owned.Get());
        Derived* first = new Derived;
        owned.Reset(first);
        EXPECT_EQ(first, owned.Get());
        owned.Reset(first);  // the same object again is kept, not deleted
        EXPECT_EQ(0, gLibraryDeleted);
        owned.Reset(new Derived);
        EXPECT_EQ(1, gLibraryDeleted);
        owned.Reset();
        EXPECT_EQ(2, gLibraryDeleted);
        EXPECT_EQ(nullptr, owned.Get());
        // Left in place so that the owner's destructor makes the third deletion.
        owned.Reset(new Derived);
    }
    EXPECT_EQ(3, gLibraryDeleted);
}

}  // namespace
