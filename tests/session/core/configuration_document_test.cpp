// The three records inside one configuration document, saved as a block-stream file by the
// XML layer and loaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "session/core/connection_info.h"
#include "session/core/pid_configuration.h"
#include "session/core/vehicle_info_data.h"
#include "tests/session/core/session_core_fixture.h"
#include "tests/storage/storage_fixture.h"

namespace {

using sessiontest::ElementLines;
using sessiontest::OwnedElement;
using sessiontest::XmlDoc;
using Lines = std::vector<std::string>;

// A record's saved form; the selection's order is unspecified, so its lines are sorted.
Lines Saved(XmlElementHandle element) {
    // The lines are copied out as plain strings, so the returned list does not depend on the
    // element any more.
    OwnedElement owned(element);
    Lines lines = ElementLines(element);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Fills three records, links their saved elements under one root and writes that root once per
// save type. Each file is then read into fresh records, and both sides are compared by what they
// save again, so no comparison operator on the records is needed.
TEST(ConfigurationDocumentTest, TheThreeElementsComeBackFromABlockStreamFile) {
    // The six values differ from the defaults a read falls back to (0, empty text, 3000, 200, no,
    // 200), so a value lost in the file would show up. The module text is escaped, which keeps it
    // a text rather than a child element.
    XmlDoc connectionSource(
        "<connection_info_data><primary_ecu>16</primary_ecu>"
        "<vehicle_module_info_v1>&lt;root_element/&gt;</vehicle_module_info_v1>"
        "<iso_kwp_keep_alive_interval>2000</iso_kwp_keep_alive_interval>"
        "<obdii_response_timeout>450</obdii_response_timeout>"
        "<disable_mode_09_support>yes</disable_mode_09_support>"
        "<elm_response_timeout>75</elm_response_timeout></connection_info_data>");
    ConnectionInfo connection;
    connection.ReadXml(connectionSource.Root());
    VehicleInfoData vehicle;
    vehicle.SetVin("1FTRX18W1XKA12345");
    vehicle.SetMake(wxString::FromUTF8("Citroën"));
    vehicle.SetWeightPounds(4200);
    // The non-ASCII letter tests the encoding, and the ampersand and angle brackets test the
    // escaping.
    vehicle.SetOwnerNotes(wxString::FromUTF8("ß & <ok>"));
    PidConfiguration pids;
    pids.Reset(true);
    pids.DeselectPid("SAE.IAT");
    pids.SelectPid("SCRIPT.BOOST");
    // Two options under two different ids, which is why the loaded record must count 2.
    pids.SetPidOptions({"SAE.RPM", 1, 2});
    pids.SetPidOptions({"SCRIPT.BOOST", 0, 3});

    XmlDoc document;
    XmlElementHandle root = XmlCreateRootElement(document.Handle(), "configuration");
    XmlLinkChildElement(root, connection.WriteXml());
    XmlLinkChildElement(root, vehicle.SaveXml());
    // An empty sibling sits between the records. Loading looks the elements up by name, so their
    // position must not matter.
    XmlAddChildElement(root, "tab_list");
    XmlLinkChildElement(root, pids.SaveXml());
    storagetest::TempFolder folder;
    // Save types 1 and 2: block streams with zlib, and with zlib and scrambling.
    for (uint8_t saveType : {1, 2}) {
        SCOPED_TRACE(static_cast<int>(saveType));
        const std::string path = folder.Path("session" + std::to_string(saveType) + ".cfg");
        // An assertion rather than an expectation, because the steps after it read the file back.
        ASSERT_TRUE(SaveXmlDocument(path.c_str(), document.Handle(), saveType));
        std::vector<uint8_t> bytes = storagetest::ReadFileBytes(path);
        // Guards the next line, which takes four bytes from the start and would run past the end
        // of a shorter file.
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "KSTF") << "a block stream";

        XmlDoc loaded(LoadXmlDocument(path.c_str()));
        ASSERT_NE(loaded.Root(), nullptr);
        ConnectionInfo connection2;
        // The records are new in each pass, so the second save type cannot pass on values left by
        // the first.
        connection2.ReadXml(XmlFindChildElement(loaded.Root(), "connection_info_data"));
        VehicleInfoData vehicle2;
        vehicle2.LoadXml(XmlFindChildElement(loaded.Root(), "vehicle_info_data"));
        PidConfiguration pids2;
        pids2.LoadXml(XmlFindChildElement(loaded.Root(), "pid_config_data"));

        EXPECT_EQ(Saved(connection2.WriteXml()), Saved(connection.WriteXml()));
        EXPECT_EQ(Saved(vehicle2.SaveXml()), Saved(vehicle.SaveXml()));
        EXPECT_EQ(Saved(pids2.SaveXml()), Saved(pids.SaveXml()));
        // Not equal by being empty.
        EXPECT_EQ(vehicle2.GetMake(), wxString::FromUTF8("Citroën"));
        // The comparisons above would also hold if both sides had dropped a value, so these lines
        // ask for values that were set.
        EXPECT_TRUE(pids2.IsPidSelected("SCRIPT.BOOST"));
        EXPECT_FALSE(pids2.IsPidSelected("SAE.IAT"));
        EXPECT_EQ(pids2.GetPidOptionCount(), 2u);
        Lines connectionLines =
            ElementLines(XmlFindChildElement(loaded.Root(), "connection_info_data"));
        EXPECT_NE(std::find(connectionLines.begin(), connectionLines.end(),
                            "elm_response_timeout=75"),
                  connectionLines.end());
    }
}

}  // namespace
