// Validation of the generic vehicle through the facade against the simulated ELM327 whose two
// ECUs answer together or the second 40 or 150 ms after the first: the validation request goes
// without an answer count, so the adaptor listens for every ECU until its own time-out and the
// same parameters, on the same ECUs, are found supported either way.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/xml/xml_helper_api.h"
#include "engine/obdii_pid.h"
#include "script/script_engine_host.h"
#include "tests/script/facade_sim_support.h"

namespace {

using facade_sim::SimulatedAdaptor;
using facade_sim::Transport;

struct Validated {
    std::set<std::string> supported;
    // "id: addr addr" of every validated PID, from the validation XML.
    std::set<std::string> ecus;
};

std::set<std::string> EcusOf(ObdiiInternalAPI* api) {
    std::set<std::string> out;
    XmlDocumentHandle document = XmlNewDocument();
    XmlElementHandle settings = XmlCreateRootElement(document, "pid_settings");
    EXPECT_EQ(kObdiiSuccess, api->SavePidInfoXml(settings));
    for (uint32_t i = 0; i < XmlCountChildElements(settings); ++i) {
        XmlElementHandle pid = XmlGetChildElement(settings, i);
        std::string line = std::string(XmlGetAttribute(pid, "id")) + ":";
        for (uint32_t j = 0; j < XmlCountChildElements(pid); ++j)
            line += std::string(" ") + XmlGetAttribute(XmlGetChildElement(pid, j), "addr");
        out.insert(line);
    }
    XmlDeleteDocument(document);
    return out;
}

Validated Validate(int laterEcuMs) {
    Validated result;
    SimulatedAdaptor sim;
    EXPECT_TRUE(sim.Start(Transport::kPty, 6, laterEcuMs));
    ObdiiInternalAPI api;
    EXPECT_EQ(kObdiiSuccess, api.Initialize("EN"));
    EXPECT_EQ(kObdiiSuccess, facade_sim::LoadDefinitionDatabases(&api));
    EXPECT_EQ(kObdiiSuccess, facade_sim::SelectGenericVehicle(&api));
    EXPECT_EQ(kObdiiSuccess, api.LoadParameterSet());
    EXPECT_EQ(kObdiiSuccess, facade_sim::SetConnectionOptions(&api));
    // The response time-out, which also sets the adaptor's own wait for further answers: twice
    // the latest ECU's 150 ms, so that a busy machine does not push its answer past it, and
    // short enough to keep the test quick.
    EXPECT_EQ(kObdiiSuccess, api.SetOption(ObdiiOptions::kResponseTimeout, 300));
    EXPECT_EQ(kObdiiSuccess, api.OpenConnection(facade_sim::ElmConnection(sim.port)));
    EXPECT_EQ(kObdiiSuccess, api.ValidateParameters(ObdiiPid::kValidationNormal, nullptr));
    for (uint32_t i = 0; i < api.GetParameterCount(); ++i) {
        ObdiiPidInfo info;
        EXPECT_EQ(kObdiiSuccess, api.GetParameterInfoByIndex(i, &info));
        if (info.Supported) result.supported.insert(info.UniqueId);
    }
    result.ecus = EcusOf(&api);
    api.CloseConnection();
    return result;
}

TEST(ValidationAgainstTheSimulator, ALaterSecondEcuLosesNoSupportedParameter) {
    InstallScriptEngineHost();
    const Validated together = Validate(0);
    // The vehicle's live values are among them; a value it does not have is not.
    for (const char* id : {"SAE.VSS", "SAE.RPM", "SAE.ECT", "SAE.OBDSUP", "SAE.MIL"}) {
        EXPECT_EQ(1u, together.supported.count(id)) << id;
    }
    EXPECT_EQ(0u, together.supported.count("SAE.MAF"));
    // Both ECUs list PID $01 in their bitmaps and both answer it; PID $0C only the engine.
    EXPECT_EQ(1u, together.ecus.count("SAE.MIL: 7e8 7e9")) << testing::PrintToString(together.ecus);
    EXPECT_EQ(1u, together.ecus.count("SAE.RPM: 7e8"));
    for (int laterEcuMs : {40, 150}) {
        SCOPED_TRACE(laterEcuMs);
        const Validated later = Validate(laterEcuMs);
        EXPECT_EQ(together.supported, later.supported);
        EXPECT_EQ(together.ecus, later.ecus);
    }
}

}  // namespace
