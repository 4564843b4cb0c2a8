// One document read through both node kinds gives the same answer to every typed getter.
#include <gtest/gtest.h>

#include <string>

#include "base/byte_stream.h"
#include "base/xml/pugixml_settings_node.h"
#include "base/xml/tinyxml_settings_node.h"

namespace {

// Loads one settings text into a TinyXmlSettingsNode and a PugiXmlSettingsNode and demands equal
// answers from both. ChildAnswers and AttributeAnswers run the getters for one key and join the
// results into one string, so a single comparison covers them and a failure shows both sets side
// by side. Equal answers could still be equally wrong, so SpotValues pins fixed results, and the
// last test repeats the child comparison on a document saved to a stream and loaded again. A new
// element in the text is compared only once its name is in the key list too.
const char kDocument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!-- settings -->\r\n"
    "<root version=\"3\" ratio=\"0.5\" on=\"yes\" off=\"Yes\" big=\"300\" neg=\"-1\">\r\n"
    "  <big>300</big>\r\n"
    "  <neg>-1</neg>\r\n"
    "  <padded>  42abc</padded>\r\n"
    "  <huge>18446744073709551615</huge>\r\n"
    "  <wrap>4294967297</wrap>\r\n"
    "  <pi>3.141593</pi>\r\n"
    "  <exp>-1.5e3xyz</exp>\r\n"
    "  <yes>yes</yes>\r\n"
    "  <Yes>Yes</Yes>\r\n"
    "  <yesblank>yes </yesblank>\r\n"
    "  <one>1</one>\r\n"
    "  <empty></empty>\r\n"
    "  <text>caf\xC3\xA9 &amp; more</text>\r\n"
    "  <lines>first\r\nsecond</lines>\r\n"
    "  <cdata><![CDATA[<raw>]]></cdata>\r\n"
    "  <nested><inner>5</inner></nested>\r\n"
    "  <dup>1</dup><dup>2</dup>\r\n"
    "  <blob data_blob_size=\"3\" encoding_type=\"10\">QUJD</blob>\r\n"
    "</root>\r\n";

// "missing" is in neither list by accident: no such element exists, so it drives the not-found
// path. "yes" and "Yes" differ only by case and must find different elements.
const char* const kKeys[] = {"big",   "neg",    "padded",   "huge", "wrap",   "pi",   "exp",
                             "yes",   "Yes",    "yesblank", "one",  "empty",  "text", "lines",
                             "cdata", "nested", "dup",      "blob", "missing"};
// big and neg exist both as attributes and as children with the same values, so cutting to narrow
// types is compared on both paths.
const char* const kAttributes[] = {"version", "ratio", "on", "off", "big", "neg", "missing"};

// Every getter's answer for one key, as one comparable text.
template <typename Node>
std::string ChildAnswers(Node& node, XmlElementHandle root, const char* key) {
    // The bars keep neighbouring numbers apart; without them 1 and 23 would look the same as 12
    // and 3.
    std::string s;
    // The text is copied at once, because a later getter may reuse the buffer the pointer refers
    // to.
    s += std::string(node.GetChildText(root, key)) + "|";
    s += std::to_string(node.GetChildInt8(root, key)) + "|";
    s += std::to_string(node.GetChildUInt8(root, key)) + "|";
    s += std::to_string(node.GetChildInt16(root, key)) + "|";
    s += std::to_string(node.GetChildUInt16(root, key)) + "|";
    s += std::to_string(node.GetChildInt32(root, key)) + "|";
    s += std::to_string(node.GetChildUInt32(root, key)) + "|";
    s += std::to_string(node.GetChildInt64(root, key)) + "|";
    s += std::to_string(node.GetChildUInt64(root, key)) + "|";
    // std::to_string prints six decimals, so a difference beyond the sixth goes unnoticed here.
    s += std::to_string(node.GetChildDouble(root, key)) + "|";
    s += std::to_string(node.GetChildBool(root, key)) + "|";
    // The odd start value makes an untouched output visible: a missing key adds "0-9", a true one
    // "11".
    int32_t flag = -9;
    bool found = node.ReadChildBool(root, key, &flag);
    s += std::to_string(found) + std::to_string(flag) + "|";
    // Room for five characters and the terminator, so longer texts also compare the cutting: huge
    // gives "18446". For a missing key the hash signs stay.
    char buffer[6] = "#####";
    found = node.ReadChildText(root, key, buffer, sizeof buffer);
    s += std::to_string(found) + buffer + "|";
    s += std::to_string(node.GetChildBlobSize(root, key)) + "|";
    // ReadChildBlob is given no length, so this string must be at least as long as the largest
    // data_blob_size in the document. The blob there has 3 bytes, which leaves five dots to show
    // that nothing more was written.
    std::string blob(8, '.');
    node.ReadChildBlob(root, key, &blob[0]);
    s += blob;
    return s;
}

template <typename Node>
std::string AttributeAnswers(Node& node, XmlElementHandle root, const char* name) {
    std::string s;
    s += std::string(node.GetAttributeText(root, name)) + "|";
    s += std::to_string(node.GetAttributeInt8(root, name)) + "|";
    s += std::to_string(node.GetAttributeUInt8(root, name)) + "|";
    s += std::to_string(node.GetAttributeInt16(root, name)) + "|";
    s += std::to_string(node.GetAttributeUInt16(root, name)) + "|";
    s += std::to_string(node.GetAttributeInt32(root, name)) + "|";
    s += std::to_string(node.GetAttributeUInt32(root, name)) + "|";
    s += std::to_string(node.GetAttributeInt64(root, name)) + "|";
    s += std::to_string(node.GetAttributeUInt64(root, name)) + "|";
    s += std::to_string(node.GetAttributeDouble(root, name)) + "|";
    s += std::to_string(node.GetAttributeBool(root, name)) + "|";
    // As with the flag above, a missing attribute must leave this alone and adds "077".
    uint32_t kept = 77;
    bool found = node.ReadAttributeUInt32(root, name, &kept);
    s += std::to_string(found) + std::to_string(kept);
    return s;
}

TEST(NodeEquivalence, EveryTypedGetterAgrees) {
    TinyXmlSettingsNode tiny;
    PugiXmlSettingsNode pugi;
    ASSERT_TRUE(tiny.LoadFromText(kDocument));
    ASSERT_TRUE(pugi.LoadFromText(kDocument));
    // Both kinds use the same handle type, so the compiler will not notice a handle passed to the
    // wrong node; each root must stay with the node that gave it.
    XmlElementHandle tinyRoot = tiny.RootElement();
    XmlElementHandle pugiRoot = pugi.RootElement();
    ASSERT_NE(nullptr, tinyRoot);
    ASSERT_NE(nullptr, pugiRoot);  // the comment before the root is not kept
    EXPECT_STREQ("root", tiny.GetElementName(tinyRoot));
    EXPECT_STREQ("root", pugi.GetElementName(pugiRoot));

    for (const char* key : kKeys) {
        EXPECT_EQ(ChildAnswers(tiny, tinyRoot, key), ChildAnswers(pugi, pugiRoot, key)) << key;
    }
    for (const char* name : kAttributes) {
        EXPECT_EQ(AttributeAnswers(tiny, tinyRoot, name), AttributeAnswers(pugi, pugiRoot, name))
            << name;
    }
}

TEST(NodeEquivalence, SpotValues) {
    // The values the rules promise, checked once on each kind.
    TinyXmlSettingsNode tiny;
    PugiXmlSettingsNode pugi;
    ASSERT_TRUE(tiny.LoadFromText(kDocument));
    ASSERT_TRUE(pugi.LoadFromText(kDocument));
    // Going through the base class runs identical checks on both kinds.
    XmlSettingsNode* nodes[] = {&tiny, &pugi};
    for (XmlSettingsNode* node : nodes) {
        XmlElementHandle root = node->RootElement();
        // 300 - 256 = 44, and -1 wraps to 255: values are cut to the width, not clamped.
        EXPECT_EQ(44, node->GetChildUInt8(root, "big"));
        EXPECT_EQ(255, node->GetChildUInt8(root, "neg"));
        // Leading blanks are skipped and reading stops at the first character that is not a digit.
        EXPECT_EQ(42, node->GetChildInt32(root, "padded"));
        // The exponent counts and the trailing letters do not: -1.5 times 1000.
        EXPECT_EQ(-1500.0, node->GetChildDouble(root, "exp"));
        EXPECT_EQ(1, node->GetChildBool(root, "yes"));
        EXPECT_EQ(0, node->GetChildBool(root, "Yes"));
        EXPECT_EQ(0, node->GetChildBool(root, "yesblank"));
        EXPECT_EQ(0, node->GetChildBool(root, "one"));
        EXPECT_STREQ("caf\xC3\xA9 & more", node->GetChildText(root, "text"));
        // The document has a carriage return and a line feed here; both kinds must reduce them to
        // a line feed, as XML asks.
        EXPECT_STREQ("first\nsecond", node->GetChildText(root, "lines"));
        EXPECT_STREQ("<raw>", node->GetChildText(root, "cdata"));
        EXPECT_EQ(1, node->GetChildInt32(root, "dup"));        // the first of two
        EXPECT_STREQ("", node->GetChildText(root, "nested"));  // starts with an element
        EXPECT_EQ(5, node->GetChildInt32(node->FindChildElement(root, "nested"), "inner"));
        EXPECT_EQ(1, node->GetAttributeBool(root, "on"));
        EXPECT_EQ(0.5, node->GetAttributeDouble(root, "ratio"));
        // Exactly the declared three bytes with no terminator, hence the explicit length in the
        // comparison.
        char blob[3];
        node->ReadChildBlob(root, "blob", blob);
        EXPECT_EQ("ABC", std::string(blob, 3));
    }
}

TEST(NodeEquivalence, BlockStreamInputThroughBothKinds) {
    TinyXmlSettingsNode writer;
    ASSERT_TRUE(writer.LoadFromText(kDocument));
    MemoryStream memory;
    ASSERT_EQ(0, memory.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateAlways));
    // The loads below are not told how the stream was saved, so both kinds have to recognise the
    // scrambled form from its bytes.
    ASSERT_TRUE(writer.SaveToStream(&memory, kXmlSaveScrambled));
    // Saving leaves the position behind the data and the first load moves it again, so the stream
    // is rewound before each load.
    ASSERT_EQ(0, memory.Seek(0, kSeekBegin));
    TinyXmlSettingsNode tiny;
    ASSERT_TRUE(tiny.LoadFromStream(&memory));
    ASSERT_EQ(0, memory.Seek(0, kSeekBegin));
    PugiXmlSettingsNode pugi;
    ASSERT_TRUE(pugi.LoadFromStream(&memory));
    for (const char* key : kKeys) {
        EXPECT_EQ(ChildAnswers(tiny, tiny.RootElement(), key),
                  ChildAnswers(pugi, pugi.RootElement(), key))
            << key;
    }
}

}  // namespace
