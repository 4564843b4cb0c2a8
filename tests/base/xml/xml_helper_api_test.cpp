// The free XML functions and their value rules.
#include "base/xml/xml_helper_api.h"

#include <gtest/gtest.h>

#include <string>

#include "base/xml/xml_document_io.h"

namespace {

// Exercises the free XML functions through opaque handles: building a tree, typed child values,
// walking, cloning, attributes and blobs. SetUp gives each test a new document with a single root
// element, and the tests hang their own children under it. Results are checked by two routes, by
// reading back through the getters and by printing the whole document and searching the text.
// Elements linked into the tree are left to the deletion in TearDown unless a test removes them
// itself, while elements that were never linked have to be deleted by the test.
class HelperApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        document = XmlNewDocument();
        root = XmlCreateRootElement(document, "root");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use root
        // without checking it again.
        ASSERT_NE(nullptr, root);
    }
    void TearDown() override { EXPECT_EQ(1, XmlDeleteDocument(document)); }
    // Returns a std::string because text dies with this call and a pointer into it would dangle.
    // The check is an EXPECT, since gtest's ASSERT macros need a function that returns void.
    std::string Printed() {
        BaseString text;
        EXPECT_TRUE(SaveXmlDocumentToText(text, document));
        return text.c_str();
    }

    XmlDocumentHandle document = nullptr;
    XmlElementHandle root = nullptr;
};

TEST_F(HelperApiTest, NewDocumentHasTheDeclaration) {
    // A second document is needed because the fixture's already has a root. TearDown does not know
    // this one, so the test deletes it.
    XmlDocumentHandle fresh = XmlNewDocument();
    EXPECT_EQ(nullptr, XmlGetRootElement(fresh));
    BaseString text;
    ASSERT_TRUE(SaveXmlDocumentToText(text, fresh));
    EXPECT_STREQ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n", text.c_str());
    EXPECT_EQ(1, XmlDeleteDocument(fresh));
    // Deleting a null document counts as success and gives 1, whereas XmlDeleteElement gives 0 for
    // null.
    EXPECT_EQ(1, XmlDeleteDocument(nullptr));
    EXPECT_EQ(root, XmlCreateRootElement(document, "second"));  // the first element still
    EXPECT_EQ(nullptr, XmlCreateRootElement(nullptr, "x"));
}

TEST_F(HelperApiTest, ValuesFollowTheRules) {
    XmlSetChildUInt32(root, "u32", 7);
    XmlSetChildUInt32(root, "u32", 7);
    XmlSetChildInt32(root, "i32", -5);
    XmlSetChildUInt8(root, "u8", 200);
    XmlSetChildInt64(root, "i64", -9000000000LL);
    // This exceeds the int64 maximum of 9223372036854775807, so the text would come out negative
    // if the value passed through a signed 64-bit type.
    XmlSetChildUInt64(root, "u64", 18000000000000000000ull);
    // Fractions are stored rounded to six decimals, here 1.234568, while a whole number such as
    // -3.0 is stored without a fraction as -3.
    XmlSetChildDouble(root, "d", 1.23456789);
    XmlSetChildDouble(root, "whole", -3.0);
    // Non-zero is enough for "yes"; the 9 itself is not kept.
    XmlSetChildBool(root, "yes", 9);
    XmlSetChildBool(root, "no", 0);
    XmlSetChildText(root, "t", "\xE2\x82\xAC");
    EXPECT_EQ(10u, XmlCountChildElements(root));  // u32 written twice is one element
    struct Expect {
        const char* key;
        const char* text;
    } const expected[] = {{"u32", "7"},
                          {"i32", "-5"},
                          {"u8", "200"},
                          {"i64", "-9000000000"},
                          {"u64", "18000000000000000000"},
                          {"d", "1.234568"},
                          {"whole", "-3"},
                          {"yes", "yes"},
                          {"no", "no"},
                          {"t", "\xE2\x82\xAC"}};
    for (const Expect& e : expected) EXPECT_STREQ(e.text, XmlGetChildText(root, e.key)) << e.key;
    // The text 200 is cut to eight bits, not clamped: 200 - 256 = -56.
    EXPECT_EQ(static_cast<int8_t>(200), XmlGetChildInt8(root, "u8"));
    EXPECT_EQ(-5, XmlGetChildInt32(root, "i32"));
    // The text -5 read as unsigned wraps to 4294967296 - 5 = 4294967291, which is 0xFFFFFFFB.
    EXPECT_EQ(0xFFFFFFFBu, XmlGetChildUInt32(root, "i32"));
    // The getter sees only the stored text, so the digits of 1.23456789 beyond the sixth decimal
    // are gone.
    EXPECT_DOUBLE_EQ(1.234568, XmlGetChildDouble(root, "d"));
    EXPECT_EQ(1, XmlGetChildBool(root, "yes"));
    EXPECT_EQ(0, XmlGetChildBool(root, "no"));
    // The Read functions return whether the child exists and store only if it does: i goes from 3
    // to -5 and must keep -5 after the failed lookup.
    int32_t i = 3;
    EXPECT_EQ(1, XmlReadChildInt(root, "i32", &i));
    EXPECT_EQ(-5, i);
    EXPECT_EQ(0, XmlReadChildInt(root, "none", &i));
    EXPECT_EQ(-5, i);
    double d = 9;
    EXPECT_EQ(0, XmlReadChildDouble(root, "none", &d));
    EXPECT_EQ(9, d);
    EXPECT_EQ(1, XmlReadChildDouble(root, "whole", &d));
    EXPECT_EQ(-3, d);
}

TEST_F(HelperApiTest, BooleansAreExactlyYes) {
    const char* texts[] = {"Yes", "", "YES", "yes ", "true", "1"};
    for (const char* t : texts) {
        XmlSetChildText(root, "b", t);
        EXPECT_EQ(0, XmlGetChildBool(root, "b")) << t;
    }
    XmlSetChildText(root, "b", "yes");
    EXPECT_EQ(1, XmlGetChildBool(root, "b"));
    // A missing child reads the same as a false one; the Read functions are the way to tell them
    // apart.
    EXPECT_EQ(0, XmlGetChildBool(root, "missing"));
}

TEST_F(HelperApiTest, ElementsAndWalking) {
    // The Add functions append without looking for the name, unlike the XmlSetChild functions,
    // which leave one child per name.
    XmlAddChildElementWithText(root, "k", "1");
    XmlAddChildElementWithText(root, "k", "2");  // same-named children are kept
    XmlElementHandle a = XmlAddChildElement(root, "a");
    EXPECT_EQ(3u, XmlCountChildElements(root));
    // Indexes start at 0 and follow document order: k=1, k=2, a. Index 3 is therefore one past the
    // end and gives null.
    EXPECT_STREQ("2", XmlGetElementText(XmlGetChildElement(root, 1)));
    EXPECT_EQ(a, XmlGetChildElement(root, 2));
    EXPECT_EQ(nullptr, XmlGetChildElement(root, 3));
    XmlElementHandle first = XmlGetFirstChildElement(root);
    EXPECT_STREQ("1", XmlGetElementText(first));
    // Without a parent the walk ends at once, although first does have a following sibling.
    EXPECT_EQ(nullptr, XmlGetNextSiblingElement(nullptr, first));
    EXPECT_STREQ("k", XmlGetElementName(XmlGetNextSiblingElement(root, first)));
    XmlElementHandle loose = XmlCreateElement("loose");
    XmlSetElementDouble(loose, 0.5);
    // Linking returns the handle it was given, so loose stays usable as part of the tree.
    EXPECT_EQ(loose, XmlLinkChildElement(root, loose));
    EXPECT_EQ(0.5, XmlGetElementDouble(loose));
    // This takes out one of the two k elements, the next call takes the rest, and the 0 after it
    // proves that none is left. The two children still counted are a and loose.
    EXPECT_EQ(1, XmlRemoveChildElement(root, "k"));
    XmlRemoveChildElements(root, "k");
    EXPECT_EQ(0, XmlRemoveChildElement(root, "k"));
    EXPECT_EQ(2u, XmlCountChildElements(root));
    EXPECT_EQ(1, XmlDeleteElementAlias(a));
    EXPECT_EQ(0, XmlDeleteElement(nullptr));
    // The document does not reach an element that was never linked, so it must be freed by hand.
    XmlDeleteElement(XmlCreateElement("never linked"));
    // For a null element the text getters give an empty string, while the functions that return a
    // handle give null.
    EXPECT_STREQ("", XmlGetElementName(nullptr));
    EXPECT_STREQ("", XmlGetElementText(nullptr));
    EXPECT_EQ(nullptr, XmlFindChildElement(nullptr, "k"));
    EXPECT_EQ(nullptr, XmlAddChildElement(nullptr, "k"));
    XmlAddChildElementWithText(nullptr, "k", "x");
    EXPECT_EQ(nullptr, XmlSetChildText(nullptr, "k", "x"));
}

TEST_F(HelperApiTest, CloneIsADeepUnattachedCopy) {
    XmlElementHandle original = XmlAddChildElement(root, "box");
    XmlSetAttribute(original, "id", "7");
    XmlElementHandle inner = XmlAddChildElement(original, "inner");
    // The markup characters must be escaped when printed, yet come back unescaped from the getter.
    XmlSetChildText(inner, "name", "a & <x>");
    XmlAddChildElementWithText(original, "k", "1");
    XmlAddChildElementWithText(original, "k", "2");

    XmlElementHandle copy = XmlCloneElement(original);
    ASSERT_NE(nullptr, copy);
    ASSERT_NE(original, copy);
    // Unattached: it links under another parent, where it prints as the original did.
    XmlElementHandle other = XmlAddChildElement(root, "other");
    ASSERT_EQ(copy, XmlLinkChildElement(other, copy));
    const std::string printed = Printed();
    // Printing indents by four spaces a level. This is the original directly under root, with
    // inner at eight spaces; the copy under other sits one level deeper, with inner at twelve.
    const std::string box =
        "<box id=\"7\">\n        <inner>\n            <name>a &amp; &lt;x&gt;</name>"
        "\n        </inner>\n        <k>1</k>\n        <k>2</k>\n    </box>";
    ASSERT_NE(std::string::npos, printed.find(box)) << printed;
    EXPECT_NE(std::string::npos,
              printed.find("<other>\n        <box id=\"7\">\n            <inner>"))
        << printed;

    // Deep: changing or deleting the original leaves the copy.
    XmlSetChildText(inner, "name", "changed");
    XmlSetAttribute(original, "id", "8");
    // Deletes inner along with its parent, so that handle is dead from here on and the copy's own
    // inner is looked up afresh.
    EXPECT_EQ(1, XmlDeleteElement(original));
    XmlElementHandle copiedInner = XmlFindChildElement(copy, "inner");
    EXPECT_STREQ("a & <x>", XmlGetChildText(copiedInner, "name"));
    EXPECT_STREQ("7", XmlGetAttribute(copy, "id"));
    // inner and the two k elements; name lies one level further down and is not counted.
    EXPECT_EQ(3u, XmlCountChildElements(copy));

    EXPECT_EQ(nullptr, XmlCloneElement(nullptr));
    // A copy never linked is deleted on its own.
    EXPECT_EQ(1, XmlDeleteElement(XmlCloneElement(copy)));
}

TEST_F(HelperApiTest, Attributes) {
    XmlElementHandle e = XmlAddChildElement(root, "e");
    EXPECT_NE(nullptr, XmlAddAttribute(e, "a", "1"));
    EXPECT_EQ(nullptr, XmlAddAttribute(e, "a", "2"));  // a second "a" is refused
    XmlSetAttribute(e, "b", "x");
    XmlSetAttribute(e, "b", "y");  // set in place
    // An attribute made on its own keeps its handle when linked, which is why c later shows the
    // value set through XmlFindAttribute.
    XmlAttributeHandle c = XmlCreateAttribute("c", "3");
    EXPECT_EQ(c, XmlLinkAttribute(e, c));
    EXPECT_STREQ("1", XmlGetAttribute(e, "a"));
    EXPECT_STREQ("y", XmlGetAttribute(e, "b"));
    EXPECT_STREQ("", XmlGetAttribute(e, "none"));
    EXPECT_STREQ("4", XmlSetAttributeValue(XmlFindAttribute(e, "c"), "4"));
    EXPECT_STREQ("4", XmlGetAttributeValue(c));
    // Attribute names are matched by case.
    EXPECT_EQ(nullptr, XmlFindAttribute(e, "A"));
    EXPECT_EQ(nullptr, XmlAddAttribute(nullptr, "a", "1"));
    EXPECT_NE(std::string::npos, Printed().find("<e a=\"1\" b=\"y\" c=\"4\" />"));
}

TEST_F(HelperApiTest, Blobs) {
    const std::string data = "\x01\x02\x00\xFF binary \x00 data";
    XmlElementHandle parent = XmlAddChildElement(root, "p");
    XmlElementHandle blob =
        XmlWriteBlob(parent, "blob", data.data(), static_cast<uint32_t>(data.size()));
    ASSERT_NE(nullptr, blob);
    // The size attribute holds the number of bytes passed in, not the length of the encoded text.
    EXPECT_NE(std::string::npos,
              Printed().find("<blob data_blob_size=\"" + std::to_string(data.size()) +
                             "\" encoding_type=\"104\">"));
    // XmlReadBlob takes no buffer length, so the caller must ask for the size first and provide at
    // least that much room.
    ASSERT_EQ(data.size(), XmlGetBlobSize(parent, "blob"));
    std::string back(data.size(), '\0');
    XmlReadBlob(parent, "blob", &back[0]);
    EXPECT_EQ(data, back);

    // An empty blob still creates its element, with a size of 0, and reading it writes nothing.
    XmlWriteBlob(parent, "zero", "", 0);
    EXPECT_STREQ("0", XmlGetAttribute(XmlFindChildElement(parent, "zero"), "data_blob_size"));
    char untouched[3] = "ab";
    XmlReadBlob(parent, "zero", untouched);
    EXPECT_STREQ("ab", untouched);

    // No encoding_type: encoding 0, the text copied up to data_blob_size bytes.
    XmlElementHandle raw = XmlAddChildElement(parent, "raw");
    XmlSetElementText(raw, "SGVsbG8=");
    XmlSetAttribute(raw, "data_blob_size", "5");
    // Five bytes are copied without a terminator; the zeroed sixth byte ends the string.
    char five[6] = {0};
    XmlReadBlob(parent, "raw", five);
    EXPECT_STREQ("SGVsb", five);
    // A size beyond the decoded length copies only what was decoded.
    XmlSetAttribute(raw, "data_blob_size", "100");
    // The text has eight characters, so the other 92 filler bytes of the declared 100 must
    // survive.
    std::string hundred(100, '#');
    XmlReadBlob(parent, "raw", &hundred[0]);
    EXPECT_EQ("SGVsbG8=" + std::string(92, '#'), hundred);
    // Broken base64 leaves the buffer as it was.
    XmlSetAttribute(raw, "encoding_type", "104");
    // The same text, now marked 104, must write nothing at all, not even the eight bytes that the
    // plain copy gave.
    std::string same(100, '#');
    XmlReadBlob(parent, "raw", &same[0]);
    EXPECT_EQ(std::string(100, '#'), same);

    EXPECT_EQ(0u, XmlGetBlobSize(parent, "none"));
    EXPECT_EQ(0u, XmlGetBlobSize(nullptr, "blob"));
    EXPECT_EQ(nullptr, XmlWriteBlob(nullptr, "x", "a", 1));
}

}  // namespace
