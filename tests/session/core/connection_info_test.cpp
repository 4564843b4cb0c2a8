/*
 * Checks how a connection record turns an XML element into its six values and back, using the
 * children it writes as the only view of those values. Each test feeds the record through ReadXml,
 * then compares the written children with an expected list in a fixed order. Between them they
 * cover the default for a missing value, the replacement of earlier values by a later read or a
 * reset, and a round trip through serialized text.
 */
#include "session/core/connection_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/xml/xml_helper_api.h"
#include "tests/session/core/session_core_fixture.h"

namespace {

using sessiontest::ElementLines;
using sessiontest::OwnedElement;
using sessiontest::XmlDoc;
using Lines = std::vector<std::string>;

// The written element's children for the six values, in the written order.
Lines Written(const std::string& ecu, const std::string& modules, const std::string& keepAlive,
              const std::string& obdiiTimeout, const std::string& mode09,
              const std::string& elmTimeout) {
    // The list is compared as it stands, without sorting, so a change in the order in which the
    // record writes its children fails these tests too.
    return {"primary_ecu=" + ecu,
            "vehicle_module_info_v1=" + modules,
            "iso_kwp_keep_alive_interval=" + keepAlive,
            "obdii_response_timeout=" + obdiiTimeout,
            "disable_mode_09_support=" + mode09,
            "elm_response_timeout=" + elmTimeout};
}

// Also checks the element's name, so each test that compares lines covers it. A wrong name is
// reported but the lines are still returned, and the caller's comparison runs as well.
Lines WriteLines(ConnectionInfo& info) {
    OwnedElement element(info.WriteXml());
    EXPECT_STREQ(XmlGetElementName(element.Get()), "connection_info_data");
    return ElementLines(element.Get());
}

// One read: the element to parse and the six lines the record must write afterwards.
struct ReadCase {
    const char* name;
    const char* xml;  // the connection_info_data element; null: none
    Lines written;
};

// A child that is missing gives its default, while a child that is present gives its own value,
// even when that value is 0. Children are found by name, so their order in the element is free.
TEST(ConnectionInfoTest, ReadGivesTheValuesOrTheirDefaults) {
    // The lines of a record that read nothing: address 0, no module text, 3000 for keep-alive, 200
    // for both timeouts and no for the mode 09 switch.
    const Lines defaults = Written("0", "", "3000", "200", "no", "200");
    // For the switch just the exact text yes counts. Yes with a capital and 1 both leave it at no,
    // which is why those two cases expect plain defaults.
    const ReadCase cases[] = {
        {"no element", nullptr, defaults},
        {"no children", "<connection_info_data/>", defaults},
        {"only primary_ecu",
         "<connection_info_data><primary_ecu>16</primary_ecu>"
         "</connection_info_data>",
         Written("16", "", "3000", "200", "no", "200")},
        {"Yes is not yes",
         "<connection_info_data><disable_mode_09_support>Yes</disable_mode_09_support>"
         "</connection_info_data>",
         defaults},
        {"1 is not yes",
         "<connection_info_data><disable_mode_09_support>1</disable_mode_09_support>"
         "</connection_info_data>",
         defaults},
        {"yes",
         "<connection_info_data><disable_mode_09_support>yes</disable_mode_09_support>"
         "</connection_info_data>",
         Written("0", "", "3000", "200", "yes", "200")},
        {"every value, in another order",
         "<connection_info_data><elm_response_timeout>1234</elm_response_timeout>"
         "<disable_mode_09_support>yes</disable_mode_09_support>"
         "<obdii_response_timeout>750</obdii_response_timeout>"
         "<iso_kwp_keep_alive_interval>4500</iso_kwp_keep_alive_interval>"
         "<vehicle_module_info_v1>modules</vehicle_module_info_v1>"
         "<primary_ecu>232</primary_ecu></connection_info_data>",
         Written("232", "modules", "4500", "750", "yes", "1234")},
        {"zero timeouts are values, not missing",
         "<connection_info_data><iso_kwp_keep_alive_interval>0</iso_kwp_keep_alive_interval>"
         "<obdii_response_timeout>0</obdii_response_timeout>"
         "<elm_response_timeout>0</elm_response_timeout></connection_info_data>",
         Written("0", "", "0", "0", "no", "0")},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The document needs some well-formed text even in the case without an element; its root
        // is then not used.
        XmlDoc doc(c.xml != nullptr ? c.xml : "<unused/>");
        ConnectionInfo info;
        // A read replaces everything an earlier read left.
        XmlDoc earlier("<connection_info_data><primary_ecu>9</primary_ecu>"
                       "<vehicle_module_info_v1>old</vehicle_module_info_v1>"
                       "<iso_kwp_keep_alive_interval>1</iso_kwp_keep_alive_interval>"
                       "<obdii_response_timeout>2</obdii_response_timeout>"
                       "<disable_mode_09_support>yes</disable_mode_09_support>"
                       "<elm_response_timeout>3</elm_response_timeout></connection_info_data>");
        // This first read moves the six values away from their defaults. Without it, the cases
        // that expect defaults would also pass if ReadXml left missing children untouched.
        info.ReadXml(earlier.Root());
        // The null element must act like an empty one: it restores the defaults and does not keep
        // the 9, old, 1, 2, yes and 3 read just before.
        info.ReadXml(c.xml != nullptr ? doc.Root() : nullptr);
        EXPECT_EQ(WriteLines(info), c.written);
    }
}

// Reset must undo a full read. The six values start out different from their defaults, so one that
// Reset skipped would be seen in the written lines.
TEST(ConnectionInfoTest, ResetRestoresTheDefaults) {
    XmlDoc doc("<connection_info_data><primary_ecu>16</primary_ecu>"
               "<vehicle_module_info_v1>x</vehicle_module_info_v1>"
               "<iso_kwp_keep_alive_interval>1</iso_kwp_keep_alive_interval>"
               "<obdii_response_timeout>2</obdii_response_timeout>"
               "<disable_mode_09_support>yes</disable_mode_09_support>"
               "<elm_response_timeout>3</elm_response_timeout></connection_info_data>");
    ConnectionInfo info;
    info.ReadXml(doc.Root());
    info.Reset();
    EXPECT_EQ(WriteLines(info), Written("0", "", "3000", "200", "no", "200"));
}

// Every value goes through a document as a file holds it and comes back, markup in the
// module text included.
TEST(ConnectionInfoTest, WriteAndReadReproduceEveryValue) {
    // The text is itself an XML document, with a declaration, line breaks, both kinds of quotes
    // and entities. Its &amp; has to come back as those five characters; unescaping once too often
    // would turn it into a bare ampersand.
    const std::string modules =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<root_element>\n    <vehicle_module_info_v1>\n"
        "        <ecu_list><ecu><module_address>16</module_address>"
        "<module_name>Engine &amp; \"Transmission\" 'A' &lt;1&gt;</module_name></ecu></ecu_list>\n"
        "    </vehicle_module_info_v1>\n</root_element>\n";
    XmlDoc source;
    XmlElementHandle element = XmlCreateRootElement(source.Handle(), "connection_info_data");
    // The source is built with the typed setters instead of a literal, so their output is read by
    // the record as well. The 1 given for the switch must arrive as yes.
    XmlSetChildUInt32(element, "primary_ecu", 126);
    XmlSetChildText(element, "vehicle_module_info_v1", modules.c_str());
    XmlSetChildInt32(element, "iso_kwp_keep_alive_interval", 2500);
    XmlSetChildInt32(element, "obdii_response_timeout", 999);
    XmlSetChildBool(element, "disable_mode_09_support", 1);
    XmlSetChildInt32(element, "elm_response_timeout", 321);
    ConnectionInfo first;
    first.ReadXml(source.Root());

    XmlDoc saved;
    XmlElementHandle root = XmlCreateRootElement(saved.Handle(), "configuration");
    XmlLinkChildElement(root, first.WriteXml());
    // The module text is a text, not elements.
    XmlElementHandle written = XmlFindChildElement(root, "connection_info_data");
    // Counting no child elements under the module text shows that its tags were stored as
    // characters. Had they been parsed into the tree, root_element would be counted here.
    EXPECT_EQ(XmlCountChildElements(XmlFindChildElement(written, "vehicle_module_info_v1")), 0u);

    // Going through serialized text makes escaping and unescaping both take part; reading straight
    // from the first tree would test neither.
    auto reread = saved.Reparsed();
    ConnectionInfo second;
    second.ReadXml(XmlFindChildElement(reread->Root(), "connection_info_data"));
    // The module text is compared whole, so a changed line break, quote or space fails the test as
    // much as a changed number.
    EXPECT_EQ(WriteLines(second), Written("126", modules, "2500", "999", "yes", "321"));
}

}  // namespace
