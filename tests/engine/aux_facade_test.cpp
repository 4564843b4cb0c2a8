// The facade's auxiliary-input requests: their preconditions and failures, the engine step
// reading a live input with and without an interface, the inputs' parts of logging (results and
// order) and closing the connection deleting them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adaptors/aux/aux_devices.h"
#include "adaptors/aux/aux_input.h"
#include "adaptors/ports/data_port.h"
#include "base/clock.h"
#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_parameter_set.h"
#include "tests/adaptors/aux_streams.h"
#include "tests/base/wait_until.h"
#include "tests/engine/linear_pid.h"
#include "tests/engine/program_databases.h"
#include "tests/sim/sim_link.h"

namespace {

using namespace aux_test;

class AuxFacadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kObdiiSuccess, api_.Initialize("EN"));
        ASSERT_TRUE(far_.Create());
    }
    void TearDown() override {
        api_.StopLogging();
        api_.CloseConnection();
    }

    void SelectGeneric() { ASSERT_EQ(kObdiiSuccess, SelectGenericVehicle(&api_)); }
    ObdiiResultCode ConnectDummy() {
        ObdiiConnectionInfo dummy;
        dummy.InterfaceType = "DUMMY";
        return api_.OpenConnection(dummy);
    }
    // A PID that an ECU answers, so that logging can start with it.
    void AddLoggablePid() {
        LinearPid* pid = new LinearPid(Context(), "TEST.RPM", 0x0C, 16, 0.25, 0);
        pid->AddValidEcu(0x7E8);
        Context()->GetParameterSet()->AddParameter(pid);
    }
    const char* Pty() const { return far_.DevicePath().c_str(); }
    ObdiiLibraryContext* Context() const { return api_.GetLibraryContext(); }

    ObdiiInternalAPI api_;
    sim::PtyLink far_;
};

TEST_F(AuxFacadeTest, RequestsNeedAVehicle) {
    EXPECT_EQ(kObdiiNoVehicleSelected, api_.OpenAuxInput(Pty(), "LM-1"));
    EXPECT_EQ(kObdiiNoVehicleSelected, api_.StartAuxDataImport(Pty(), "RAVKO", nullptr));
    EXPECT_EQ(kObdiiNoVehicleSelected, api_.AddAuxInputParameters("LM-1"));
    EXPECT_EQ(0u, Context()->GetAuxInputCount());
    // Without an import device.
    EXPECT_EQ(kObdiiNotInitialized, api_.AuxDataImportStep(nullptr));
    EXPECT_EQ(kObdiiNotInitialized, api_.EndAuxDataImport());
    EXPECT_TRUE(api_.IsAuxDataImportDone());
}

TEST_F(AuxFacadeTest, OpenAuxInputResults) {
    SelectGeneric();
    // A type name that differs only in case opens no port: the TCP far end sees no connection.
    sim::TcpLink tcp;
    ASSERT_TRUE(tcp.Listen());
    const std::string tcpName = "tcp://127.0.0.1:" + std::to_string(tcp.Port());
    EXPECT_EQ(kObdiiUnknownAuxInputType, api_.OpenAuxInput(tcpName.c_str(), "lm-1"));
    EXPECT_FALSE(tcp.Accept(20));
    EXPECT_EQ(kObdiiUnknownAuxInputType, api_.OpenAuxInput(Pty(), "TempDAQ"));
    EXPECT_EQ(kObdiiDataPortOpenFailed, api_.OpenAuxInput("/dev/orv-no-such-tty", "LM-1"));
    EXPECT_EQ(0u, Context()->GetAuxInputCount());
    // The right name does open the port.
    EXPECT_EQ(kObdiiSuccess, api_.OpenAuxInput(tcpName.c_str(), "LM-1"));
    EXPECT_TRUE(tcp.Accept(static_cast<int>(testwait::kDeadline.count())));
    ASSERT_EQ(1u, Context()->GetAuxInputCount());
    EXPECT_EQ(ObdiiAuxInput::kTypeLm1, Context()->GetAuxInput(0)->GetAuxType());
    // A second input of a type is added; the first stays the one found.
    EXPECT_EQ(kObdiiSuccess, api_.OpenAuxInput(Pty(), "LM-1"));
    ASSERT_EQ(2u, Context()->GetAuxInputCount());
    EXPECT_EQ(Context()->GetAuxInput(0), Context()->FindAuxInputByType(ObdiiAuxInput::kTypeLm1));
    EXPECT_EQ(nullptr, Context()->FindAuxInputByType(ObdiiAuxInput::kTypeAem));
}

TEST_F(AuxFacadeTest, EngineStepReadsTheInputWithAndWithoutAnInterface) {
    SelectGeneric();
    ASSERT_EQ(kObdiiSuccess, api_.OpenAuxInput(Pty(), "Zeitronix"));
    ObdiiAuxInputZeitronix* input = static_cast<ObdiiAuxInputZeitronix*>(Context()->GetAuxInput(0));
    for (bool connected : {false, true}) {
        if (connected) {
            ASSERT_EQ(kObdiiSuccess, ConnectDummy());
        }
        const uint8_t afr = connected ? 150 : 120;
        const Bytes frame = ZeitronixFrame(afr, 0, 0, 0, 0, 0);
        ASSERT_TRUE(far_.Write(frame.data(), frame.size()));
        // Engine steps until the input has read the frame.
        testwait::WaitUntil([&] {
            api_.ObdiiWorker();
            return input->GetAfrTimesTen() == afr;
        });
        EXPECT_EQ(afr, input->GetAfrTimesTen()) << connected;
    }
    EXPECT_EQ(kObdiiSuccess, api_.CloseConnection());
    EXPECT_EQ(0u, Context()->GetAuxInputCount());
    EXPECT_EQ(nullptr, Context()->FindAuxInputByType(ObdiiAuxInput::kTypeZeitronix));
}

// The scan mode answers 708 to a resume while not paused; an input's own answer replaces it.
TEST_F(AuxFacadeTest, ResumeLoggingAnswersTheInputsResult) {
    SelectGeneric();
    for (bool withInput : {false, true}) {
        ASSERT_EQ(kObdiiSuccess, ConnectDummy());
        Context()->GetParameterSet()->Clear();
        AddLoggablePid();
        if (withInput) {
            ASSERT_EQ(kObdiiSuccess, api_.OpenAuxInput(Pty(), "AEM"));
        }
        StringArray ids;
        ids.Add(BaseString("TEST.RPM"));
        ASSERT_EQ(kObdiiSuccess, api_.StartLogging(1, ids));
        EXPECT_EQ(withInput ? kObdiiSuccess : kObdiiLoggingNotPaused, api_.ResumeLogging())
            << withInput;
        EXPECT_EQ(kObdiiSuccess, api_.StopLogging());
        EXPECT_EQ(kObdiiLoggingNotStarted, api_.ResumeLogging());
        api_.CloseConnection();
        EXPECT_EQ(0u, Context()->GetAuxInputCount());
    }
}

// Starting to log flushes the inputs' ports: bytes that came before the start are not read.
TEST_F(AuxFacadeTest, LoggingStartFlushesTheInputs) {
    SelectGeneric();
    ASSERT_EQ(kObdiiSuccess, ConnectDummy());
    AddLoggablePid();
    ASSERT_EQ(kObdiiSuccess, api_.OpenAuxInput(Pty(), "Zeitronix"));
    ObdiiAuxInput* input = Context()->GetAuxInput(0);
    const Bytes stale = ZeitronixFrame(99, 0, 0, 0, 0, 0);
    ASSERT_TRUE(far_.Write(stale.data(), stale.size()));
    ASSERT_TRUE(testwait::WaitUntil([&] { return input->GetDataPort()->HasPendingInput(); }))
        << "the bytes reach the port's input queue";
    StringArray ids;
    ids.Add(BaseString("TEST.RPM"));
    ASSERT_EQ(kObdiiSuccess, api_.StartLogging(1, ids));
    for (int i = 0; i < 5; ++i) input->Worker();
    EXPECT_EQ(0u, input->GetFrameTime());
    const Bytes fresh = ZeitronixFrame(140, 0, 0, 0, 0, 0);
    ASSERT_TRUE(far_.Write(fresh.data(), fresh.size()));
    ASSERT_TRUE(RunUntil(input, [&] { return input->GetFrameTime() != 0; }));
    EXPECT_EQ(140u, static_cast<ObdiiAuxInputZeitronix*>(input)->GetAfrTimesTen());
}

TEST_F(AuxFacadeTest, AddAuxInputParametersPreconditions) {
    SelectGeneric();
    EXPECT_EQ(kObdiiUnknownAuxInputType, api_.AddAuxInputParameters("LM-2"));
    ASSERT_EQ(kObdiiSuccess, ConnectDummy());
    AddLoggablePid();
    StringArray ids;
    ids.Add(BaseString("TEST.RPM"));
    ASSERT_EQ(kObdiiSuccess, api_.StartLogging(1, ids));
    EXPECT_EQ(kObdiiLoggingNotStopped, api_.AddAuxInputParameters("LM-1"));
}

TEST_F(AuxFacadeTest, ImportOfADeviceThatCannotDownload) {
    SelectGeneric();
    EXPECT_EQ(kObdiiUnknownAuxInputType, api_.StartAuxDataImport(Pty(), "ravko", nullptr));
    EXPECT_EQ(nullptr, Context()->GetDataImport());
    EXPECT_EQ(kObdiiNotImplemented, api_.StartAuxDataImport(Pty(), "AEM", nullptr));
    ASSERT_NE(nullptr, Context()->GetDataImport());
    EXPECT_TRUE(api_.IsAuxDataImportDone());
    EXPECT_EQ(0u, Context()->GetAuxInputCount());  // not a live input
    EXPECT_EQ(kObdiiNotImplemented, api_.EndAuxDataImport());
    EXPECT_EQ(nullptr, Context()->GetDataImport());
}

// A port with nothing to read, and an input whose logging answers and calls the test sets.
class QuietPort : public ObdiiDataPort {
public:
    uint32_t GetDataPortType() const override { return kUdp; }
    const char* GetTraceName() const override { return "QUIET"; }
    BaseString GetPortName() const override { return BaseString("quiet"); }

protected:
    bool DoReadByte(uint8_t*) override { return false; }
    bool DoWriteByte(uint8_t) override { return false; }
    bool DoReadBuffer(uint8_t*, uint32_t, uint32_t* count) override {
        *count = 0;
        return false;
    }
    bool DoWriteBuffer(const uint8_t*, uint32_t) override { return false; }
    bool DoFlush() override { return true; }
};

class ScriptedInput : public ObdiiAuxInput {
public:
    ScriptedInput(ObdiiLinkHost* host, std::vector<std::string>* calls, const char* name)
        : ObdiiAuxInput(host, new QuietPort), calls_(calls), name_(name) {}
    ~ScriptedInput() override { calls_->push_back(name_ + " deleted"); }

    ObdiiResultCode start = kObdiiSuccess, pause = kObdiiSuccess, resume = kObdiiSuccess,
                    stop = kObdiiSuccess, worker = kObdiiSuccess;

    uint32_t GetAuxType() const override { return kTypeAem; }
    ObdiiResultCode Worker() override { return Record("worker", worker); }
    ObdiiResultCode LoggingStart() override { return Record("start", start); }
    ObdiiResultCode LoggingPause() override { return Record("pause", pause); }
    ObdiiResultCode LoggingResume() override { return Record("resume", resume); }
    ObdiiResultCode LoggingStop() override { return Record("stop", stop); }

private:
    ObdiiResultCode Record(const char* what, ObdiiResultCode result) {
        calls_->push_back(name_ + " " + what);
        return result;
    }
    std::vector<std::string>* calls_;
    std::string name_;
};

// The inputs' logging calls in order and with the results the facade answers: a failed start
// ends logging again, a failed pause or resume stops at that input, a stop runs them all and
// answers the last result; closing deletes them front first.
TEST_F(AuxFacadeTest, LoggingCallsAndResultsOfTheInputs) {
    SelectGeneric();
    ASSERT_EQ(kObdiiSuccess, ConnectDummy());
    AddLoggablePid();
    std::vector<std::string> calls;
    ScriptedInput* a = new ScriptedInput(Context(), &calls, "a");
    ScriptedInput* b = new ScriptedInput(Context(), &calls, "b");
    Context()->AddAuxInput(a);
    Context()->AddAuxInput(b);
    StringArray ids;
    ids.Add(BaseString("TEST.RPM"));

    b->start = kObdiiError;
    EXPECT_EQ(kObdiiError, api_.StartLogging(1, ids));
    EXPECT_FALSE(api_.IsLogging());
    EXPECT_EQ((std::vector<std::string>{"a start", "b start"}), calls);

    calls.clear();
    a->start = b->start = kObdiiSuccess;
    ASSERT_EQ(kObdiiSuccess, api_.StartLogging(1, ids));
    a->pause = kObdiiCancelled;
    EXPECT_EQ(kObdiiCancelled, api_.PauseLogging());
    a->resume = kObdiiCancelled;
    EXPECT_EQ(kObdiiCancelled, api_.ResumeLogging());
    b->worker = kObdiiError;
    EXPECT_EQ(kObdiiError, api_.ObdiiWorker());
    a->stop = kObdiiCancelled;
    EXPECT_EQ(kObdiiSuccess, api_.StopLogging());  // b's, the last
    EXPECT_EQ((std::vector<std::string>{"a start", "b start", "a pause", "a resume", "a worker",
                                        "b worker", "a stop", "b stop"}),
              calls);

    calls.clear();
    api_.CloseConnection();
    EXPECT_EQ((std::vector<std::string>{"a deleted", "b deleted"}), calls);
}

}  // namespace
