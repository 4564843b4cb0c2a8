// The typed helpers of XmlSettingsNode and the primitives of TinyXmlSettingsNode.
#include "base/xml/tinyxml_settings_node.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/codec.h"

namespace {

// Checks TinyXmlSettingsNode: typed access to children and attributes, the handling of elements
// and attributes as objects, and blobs. The fixture holds one node and a handle to its root; SetUp
// builds an empty root, and Load swaps in a parsed document and renews the handle. Many tests
// write through one function and check through another, such as a typed setter against the plain
// text getter, so the stored form is pinned as well as the value. The tests at the end work
// without the fixture, since they construct nodes with a particular text mode, which decides how
// strings are passed in and out while the document itself stores UTF-8.
class TinyNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(node.NewDocument());
        // The document has to exist first; a node without one has no root either.
        root = node.CreateRootElement("root");
        ASSERT_NE(nullptr, root);
    }
    // Loads a document from text and makes its root the test's root.
    void Load(const char* text) {
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_TRUE(node.LoadFromText(text)) << text;
        // The root from SetUp belonged to the document just replaced, so the handle must be
        // fetched again.
        root = node.RootElement();
        ASSERT_NE(nullptr, root);
    }
    // Copies the text out, because the BaseString ends with this call.
    std::string Printed() {
        BaseString text;
        EXPECT_TRUE(node.SaveToText(text));
        return text.c_str();
    }

    TinyXmlSettingsNode node;
    XmlElementHandle root = nullptr;
};

TEST_F(TinyNodeTest, NewDocumentHoldsOnlyTheDeclaration) {
    // The fixture's node already has a root, so a separate one is needed to see the states before
    // it.
    TinyXmlSettingsNode fresh;
    EXPECT_EQ(nullptr, fresh.RootElement());  // no document yet
    ASSERT_TRUE(fresh.NewDocument());
    EXPECT_EQ(nullptr, fresh.RootElement());
    BaseString text;
    ASSERT_TRUE(fresh.SaveToText(text));
    EXPECT_STREQ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n", text.c_str());
}

TEST_F(TinyNodeTest, SetChildTextLeavesOneChildAtTheEnd) {
    // Three children named key come before other. SetChildText must drop all three and append a
    // single new one, so key loses its old place, other becomes first and two children remain.
    for (int i = 0; i < 3; ++i) node.AddChildElementWithText(root, "key", "old");
    node.AddChildElementWithText(root, "other", "x");
    XmlElementHandle written = node.SetChildText(root, "key", "new");
    ASSERT_NE(nullptr, written);
    EXPECT_EQ(2u, node.CountChildElements(root));
    XmlElementHandle first = node.FirstChildElement(root);
    EXPECT_STREQ("other", node.GetElementName(first));
    EXPECT_EQ(written, node.NextSiblingElement(root, first));
    EXPECT_STREQ("new", node.GetChildText(root, "key"));
    EXPECT_EQ(nullptr, node.SetChildText(nullptr, "key", "x"));
}

TEST_F(TinyNodeTest, IntegersAreDecimalAndCutToWidth) {
    // Each row gives a text and what each width reads from it. Values are cut to their low bits:
    // 300 is 256 + 44 and reads as 44 in eight bits but whole in sixteen, while 4294967297 is 2^32
    // + 1 and gives 1 everywhere except in 64 bits. Blanks and a plus sign may come first, and
    // text without digits reads as 0.
    struct Case {
        const char* text;
        uint8_t u8;
        int8_t i8;
        uint16_t u16;
        int32_t i32;
        uint32_t u32;
        int64_t i64;
    } const cases[] = {
        {"300", 44, 44, 300, 300, 300, 300},
        {"-1", 255, -1, 65535, -1, 0xFFFFFFFFu, -1},
        {"  42abc", 42, 42, 42, 42, 42, 42},
        {"+7", 7, 7, 7, 7, 7, 7},
        {"", 0, 0, 0, 0, 0, 0},
        {"abc", 0, 0, 0, 0, 0, 0},
        {"4294967297", 1, 1, 1, 1, 1, 4294967297LL},
    };
    for (const Case& c : cases) {
        // Setting replaces the previous row's child, so each row is read alone.
        node.SetChildText(root, "n", c.text);
        EXPECT_EQ(c.u8, node.GetChildUInt8(root, "n")) << c.text;
        EXPECT_EQ(c.i8, node.GetChildInt8(root, "n")) << c.text;
        EXPECT_EQ(c.u16, node.GetChildUInt16(root, "n")) << c.text;
        EXPECT_EQ(c.i32, node.GetChildInt32(root, "n")) << c.text;
        EXPECT_EQ(c.u32, node.GetChildUInt32(root, "n")) << c.text;
        EXPECT_EQ(c.i64, node.GetChildInt64(root, "n")) << c.text;
        // The result of a Read function says that the child exists, not that it holds a number: ""
        // and "abc" give true and store 0. No row expects 9, so an output left untouched would be
        // noticed.
        uint8_t u8 = 9;
        EXPECT_TRUE(node.ReadChildUInt8(root, "n", &u8));
        EXPECT_EQ(c.u8, u8);
    }
}

TEST_F(TinyNodeTest, WritersUseTheValueRules) {
    node.SetChildInt8(root, "i8", -5);
    node.SetChildUInt8(root, "u8", 200);
    node.SetChildInt16(root, "i16", -30000);
    node.SetChildUInt16(root, "u16", 65535);
    // The limits of each type catch a writer that negates the value to print it, as the positive
    // counterpart of INT32_MIN or INT64_MIN does not fit its type.
    node.SetChildInt32(root, "i32", INT32_MIN);
    node.SetChildUInt32(root, "u32", 4000000000u);
    node.SetChildInt64(root, "i64", INT64_MIN);
    node.SetChildUInt64(root, "u64", UINT64_MAX);
    // A value with a fraction gets six decimals, trailing zeros included, so 2.5 becomes 2.500000.
    // A whole one gets none, and 0.1234567 is rounded to 0.123457.
    node.SetChildDouble(root, "d1", 2.5);
    node.SetChildDouble(root, "d2", 1.0);
    node.SetChildDouble(root, "d3", 0.1234567);
    node.SetChildBool(root, "b1", 2);
    node.SetChildBool(root, "b0", 0);
    struct Expect {
        const char* key;
        const char* text;
    } const expected[] = {
        {"i8", "-5"},
        {"u8", "200"},
        {"i16", "-30000"},
        {"u16", "65535"},
        {"i32", "-2147483648"},
        {"u32", "4000000000"},
        {"i64", "-9223372036854775808"},
        {"u64", "18446744073709551615"},
        {"d1", "2.500000"},
        {"d2", "1"},
        {"d3", "0.123457"},
        {"b1", "yes"},
        {"b0", "no"},
    };
    for (const Expect& e : expected) EXPECT_STREQ(e.text, node.GetChildText(root, e.key)) << e.key;
    EXPECT_EQ(INT64_MIN, node.GetChildInt64(root, "i64"));
    EXPECT_EQ(UINT64_MAX, node.GetChildUInt64(root, "u64"));
    EXPECT_DOUBLE_EQ(2.5, node.GetChildDouble(root, "d1"));
    EXPECT_EQ(1, node.GetChildBool(root, "b1"));
}

TEST_F(TinyNodeTest, OnlyExactYesIsTrue) {
    struct Case {
        const char* text;
        int32_t expected;
    } const cases[] = {{"yes", 1}, {"Yes", 0},  {"YES", 0}, {"yes ", 0}, {" yes", 0},
                       {"1", 0},   {"true", 0}, {"no", 0},  {"", 0}};
    for (const Case& c : cases) {
        node.SetChildText(root, "b", c.text);
        // The quotes in the message make a leading or trailing blank visible when a row fails.
        EXPECT_EQ(c.expected, node.GetChildBool(root, "b")) << '"' << c.text << '"';
        // An attribute and a child may share the name b without clashing, so both paths are tested
        // with the same text.
        node.SetAttributeText(root, "b", c.text);
        EXPECT_EQ(c.expected, node.GetAttributeBool(root, "b")) << '"' << c.text << '"';
    }
}

TEST_F(TinyNodeTest, MissingChildLeavesOutputsUntouched) {
    // Outputs are preset to values a miss could not produce by itself, so a caller may rely on a
    // default it stored beforehand.
    int32_t flag = 7;
    EXPECT_FALSE(node.ReadChildBool(root, "none", &flag));
    EXPECT_EQ(7, flag);
    double d = 3.5;
    EXPECT_FALSE(node.ReadChildDouble(root, "none", &d));
    EXPECT_EQ(3.5, d);
    char buffer[4] = "abc";
    EXPECT_FALSE(node.ReadChildText(root, "none", buffer, sizeof buffer));
    EXPECT_STREQ("abc", buffer);
    // The Get functions have no way to report a miss and answer 0 or an empty string, for a null
    // parent too.
    EXPECT_EQ(0, node.GetChildBool(root, "none"));
    EXPECT_EQ(0u, node.GetChildUInt32(root, "none"));
    EXPECT_STREQ("", node.GetChildText(root, "none"));
    EXPECT_STREQ("", node.GetChildText(nullptr, "none"));
    // With no child to read, the call must return before storing anything through the null output.
    EXPECT_FALSE(node.ReadChildInt32(nullptr, "none", nullptr));
}

TEST_F(TinyNodeTest, ReadChildTextCutsToTheBuffer) {
    node.SetChildText(root, "t", "abcdefghijklmnopqrst");  // 20 characters
    char buffer[8];
    // Filled with a non-zero character so that a forgotten terminator cannot hide behind zeros.
    // Eight bytes hold seven characters and the terminator.
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_TRUE(node.ReadChildText(root, "t", buffer, sizeof buffer));
    EXPECT_STREQ("abcdefg", buffer);
    // A multi-byte character is never split: "ab" + e-acute (2 bytes) + "c" into 4 bytes.
    node.SetChildText(root, "u",
                      "ab\xC3\xA9"
                      "c");
    // Three bytes are left for text beside the terminator. "ab" takes two and the next character
    // needs two more, so it is dropped whole.
    char small[4];
    ASSERT_TRUE(node.ReadChildText(root, "u", small, sizeof small));
    EXPECT_STREQ("ab", small);
    // With size 0 not even the terminator fits, so the call fails although the child exists.
    EXPECT_FALSE(node.ReadChildText(root, "u", small, 0));
}

TEST_F(TinyNodeTest, FirstChildMustBeAnElementAndSiblingsSkipText) {
    // The three parents differ in what comes first: a comment in a, text in b and an element in c.
    Load("<r><a><!-- c --><x/>text<y/><!-- d --><z/></a><b>text<x/></b><c><x/></c></r>");
    XmlElementHandle a = node.FindChildElement(root, "a");
    XmlElementHandle b = node.FindChildElement(root, "b");
    XmlElementHandle c = node.FindChildElement(root, "c");
    EXPECT_EQ(nullptr, node.FirstChildElement(a));  // a comment comes first
    EXPECT_EQ(nullptr, node.FirstChildElement(b));  // text comes first
    // a holds x, y and z and still counts as 0, in line with FirstChildElement: a leading comment
    // or text hides the elements behind it. FindChildElement is not bound by this and does find x.
    EXPECT_EQ(0u, node.CountChildElements(a));
    XmlElementHandle x = node.FindChildElement(a, "x");
    ASSERT_NE(nullptr, x);
    // Moving on from an element is more lenient than finding the first one: the text before y and
    // the comment before z are passed over.
    XmlElementHandle y = node.NextSiblingElement(a, x);
    EXPECT_STREQ("y", node.GetElementName(y));
    EXPECT_STREQ("z", node.GetElementName(node.NextSiblingElement(a, y)));
    EXPECT_EQ(nullptr, node.NextSiblingElement(nullptr, x));  // null parent
    EXPECT_EQ(1u, node.CountChildElements(c));
    EXPECT_STREQ("text", node.GetElementText(b));
    // c starts with an element, so it has no text of its own.
    EXPECT_STREQ("", node.GetElementText(c));
    EXPECT_EQ(nullptr, node.FindChildElement(nullptr, "a"));
}

TEST_F(TinyNodeTest, ConvertedTextsShareTheOutputBuffer) {
    node.SetChildText(root, "one", "first");
    node.SetChildText(root, "two", "second");
    // Both calls return the same address, and the second overwrites what the first delivered. A
    // caller that needs two texts at once must copy the first before asking again.
    const char* first = node.GetChildText(root, "one");
    const char* second = node.GetChildText(root, "two");
    EXPECT_EQ(first, second);
    EXPECT_STREQ("second", first);
    // Raw texts point into the document and stay.
    const char* raw = node.GetElementTextRaw(node.FindChildElement(root, "one"));
    // Refills the shared buffer; raw must not notice.
    node.GetChildText(root, "two");
    EXPECT_STREQ("first", raw);
}

TEST_F(TinyNodeTest, AttributesAreSetInPlaceNeverDuplicated) {
    XmlElementHandle e = node.AddChildElement(root, "e");
    // The setters return 1 on success and 0 for a null element.
    EXPECT_EQ(1, node.SetAttributeUInt32(e, "n", 7));
    EXPECT_EQ(1, node.SetAttributeInt32(e, "n", -7));
    EXPECT_EQ(1, node.SetAttributeDouble(e, "d", 0.5));
    EXPECT_EQ(1, node.SetAttributeBool(e, "b", 5));
    EXPECT_EQ(1, node.SetAttributeText(e, "t", "x y"));
    EXPECT_EQ(1, node.SetAttributeText(e, "t", "z"));
    // Six calls with four different names: n and t were each set twice and were overwritten, not
    // added again.
    EXPECT_EQ(4u, node.CountAttributes(e));
    EXPECT_STREQ("n", node.GetAttributeName(node.GetAttributeAt(e, 0)));
    // Setting t a second time did not move it; the order is that of the first setting.
    EXPECT_STREQ("t", node.GetAttributeName(node.GetAttributeAt(e, 3)));
    EXPECT_EQ(nullptr, node.GetAttributeAt(e, 4));
    EXPECT_EQ(-7, node.GetAttributeInt32(e, "n"));
    // The text -7 cut to eight unsigned bits is 256 - 7 = 249.
    EXPECT_EQ(249, node.GetAttributeUInt8(e, "n"));
    EXPECT_STREQ("0.500000", node.GetAttributeText(e, "d"));
    EXPECT_STREQ("yes", node.GetAttributeText(e, "b"));
    EXPECT_STREQ("z", node.GetAttributeText(e, "t"));
    uint16_t kept = 5;
    EXPECT_FALSE(node.ReadAttributeUInt16(e, "none", &kept));
    EXPECT_EQ(5, kept);
    EXPECT_EQ(0, node.SetAttributeInt32(nullptr, "n", 1));
    // A second attribute of a name would make the document unreadable: refused.
    EXPECT_EQ(nullptr, node.AddAttribute(e, "n", "again"));
    // The name t is already taken on e. A refused link leaves the attribute with the caller, who
    // has to delete it.
    XmlAttributeHandle loose = node.CreateAttribute("t", "dup");
    EXPECT_EQ(nullptr, node.LinkAttribute(e, loose));
    EXPECT_TRUE(node.DeleteAttribute(loose));
    EXPECT_EQ(4u, node.CountAttributes(e));
    EXPECT_NE(std::string::npos, Printed().find("<e n=\"-7\" d=\"0.500000\" b=\"yes\" t=\"z\" />"));
}

TEST_F(TinyNodeTest, AttributeObjectsLinkAndUnlink) {
    XmlElementHandle e = node.AddChildElement(root, "e");
    // Created before b but linked after it; the order on the element follows the linking, so b has
    // index 0.
    XmlAttributeHandle a = node.CreateAttribute("a", "1");
    XmlAttributeHandle b = node.AddAttribute(e, "b", "2");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(a, node.LinkAttribute(e, a));
    EXPECT_EQ(nullptr, node.LinkAttribute(e, a));  // already linked
    EXPECT_EQ(a, node.FindAttribute(e, "a"));
    EXPECT_STREQ("b", node.GetAttributeName(node.GetAttributeAt(e, 0)));
    EXPECT_TRUE(node.DeleteAttribute(b));  // attached: taken out first
    EXPECT_EQ(1u, node.CountAttributes(e));
    // The handle survives a rename, and from then on lookups by name must use the new one.
    EXPECT_STREQ("c", node.SetAttributeName(a, "c"));
    EXPECT_STREQ("3", node.SetAttributeValue(a, "3"));
    EXPECT_EQ(3, node.GetAttributeInt32(e, "c"));
    node.RemoveAttribute(e, "c");
    EXPECT_EQ(0u, node.CountAttributes(e));
    EXPECT_FALSE(node.DeleteAttribute(nullptr));
    EXPECT_STREQ("", node.GetAttributeValue(nullptr));
}

TEST_F(TinyNodeTest, ElementsCloneDeleteAndRename) {
    XmlElementHandle e = node.AddChildElementWithText(root, "e", "text");
    node.SetAttributeText(e, "a", "1");
    node.SetChildUInt32(e, "c", 3);
    // The copy carries the attribute, the child and the text along, but has no parent yet.
    XmlElementHandle copy = node.CloneElement(e);
    ASSERT_NE(nullptr, copy);
    // With a different name for the copy, removing "e" below can hit only the original.
    EXPECT_STREQ("f", node.SetElementName(copy, "f"));
    EXPECT_EQ(copy, node.LinkChildElement(root, copy));
    // An element that already has a parent is refused, not moved.
    EXPECT_EQ(nullptr, node.LinkChildElement(root, copy));  // attached already
    EXPECT_EQ(3u, node.GetChildUInt32(copy, "c"));
    EXPECT_STREQ("1", node.GetAttributeText(copy, "a"));
    EXPECT_STREQ("text", node.GetElementText(copy));
    EXPECT_TRUE(node.RemoveChildElement(root, "e"));
    // The second attempt finds nothing, and the one child still counted is the renamed copy.
    EXPECT_FALSE(node.RemoveChildElement(root, "e"));
    EXPECT_EQ(1u, node.CountChildElements(root));
    XmlElementHandle loose = node.CreateElement("loose");
    EXPECT_TRUE(node.DeleteElement(loose));  // unattached: just deleted
    EXPECT_FALSE(node.DeleteElement(nullptr));
    EXPECT_EQ(nullptr, node.AddChildElement(nullptr, "x"));
    // Returns the text as stored, with the six decimals of a fractional value.
    EXPECT_STREQ("1.250000", node.SetElementDouble(copy, 1.25));
    EXPECT_DOUBLE_EQ(1.25, node.GetElementDouble(copy));
}

TEST_F(TinyNodeTest, BlobsRoundTripAndTolerateDamage) {
    std::string data;
    // Because 37 is odd, the sequence runs through all 256 byte values, zero included, before it
    // repeats, so the blob must survive any byte.
    for (int i = 0; i < 1000; ++i) data += static_cast<char>((i * 37) & 0xFF);
    XmlElementHandle blob = node.WriteChildBlob(root, "blob", data.data(), 1000);
    ASSERT_NE(nullptr, blob);
    // The order of the two attributes is fixed: size first, then encoding.
    EXPECT_STREQ("data_blob_size", node.GetAttributeName(node.GetAttributeAt(blob, 0)));
    EXPECT_STREQ("encoding_type", node.GetAttributeName(node.GetAttributeAt(blob, 1)));
    EXPECT_STREQ("104", node.GetAttributeText(blob, "encoding_type"));
    ASSERT_EQ(1000u, node.GetChildBlobSize(root, "blob"));
    std::string back(1000, '\0');
    node.ReadChildBlob(root, "blob", &back[0]);
    EXPECT_EQ(data, back);

    // Empty blob.
    XmlElementHandle sub = node.AddChildElement(root, "sub");
    // No bytes are read from the source, and reading back must not write any.
    node.WriteChildBlob(sub, "empty", "", 0);
    EXPECT_EQ(0u, node.GetChildBlobSize(sub, "empty"));
    char untouched[4] = "abc";
    node.ReadChildBlob(sub, "empty", untouched);
    EXPECT_STREQ("abc", untouched);

    // A size larger than the decoded data fills only the decoded length.
    node.SetAttributeUInt32(blob, "data_blob_size", 2000);
    // The buffer is sized by the declared 2000, not by the 1000 bytes really there, since the
    // declared size is what a caller goes by.
    std::string big(2000, '#');
    node.ReadChildBlob(root, "blob", &big[0]);
    EXPECT_EQ(data, big.substr(0, 1000));
    EXPECT_EQ(std::string(1000, '#'), big.substr(1000));

    // An encoding the codec does not know leaves the buffer untouched.
    node.SetAttributeText(blob, "encoding_type", "4");
    // Refilled with a marker, so that even a partial write would show.
    std::string same(1000, '#');
    node.ReadChildBlob(root, "blob", &same[0]);
    EXPECT_EQ(std::string(1000, '#'), same);

    // Without encoding_type the text is copied (encoding 0).
    XmlElementHandle plain = node.AddChildElementWithText(root, "plain", "QUJD");
    // The first three of the four letters are copied as they stand, giving QUJ. The equivalence
    // test reads the same text with an encoding_type of 10 and gets ABC.
    node.SetAttributeUInt32(plain, "data_blob_size", 3);
    char three[4] = {0, 0, 0, 0};
    node.ReadChildBlob(root, "plain", three);
    EXPECT_STREQ("QUJ", three);

    // A null parent gives null when writing and size 0 when asked.
    EXPECT_EQ(nullptr, node.WriteChildBlob(nullptr, "x", "a", 1));
    EXPECT_EQ(0u, node.GetChildBlobSize(nullptr, "blob"));
}

// DecodeChildBlob reports the decoded length, so a blob shorter than its declared size is
// told apart; the bound stops a blob that decodes to more.
TEST_F(TinyNodeTest, DecodeChildBlobReportsTheDecodedLength) {
    std::string data;
    // An odd factor again brings in every byte value.
    for (int i = 0; i < 5000; ++i) data += static_cast<char>((i * 7) & 0xFF);
    node.WriteChildBlob(root, "blob", data.data(), 5000);
    node.SetAttributeUInt32(node.FindChildElement(root, "blob"), "data_blob_size", 6000);
    XmlElementHandle bad = node.AddChildElementWithText(root, "bad", "!!not base64!!");
    node.SetAttributeText(bad, "encoding_type", "104");
    node.AddChildElementWithText(root, "plain", "ABCDEF");  // no encoding_type: copied

    // The bound is inclusive: 5000 bytes pass with a bound of 5000 and fail with 4999, and the six
    // letters of plain pass with 6 and fail with 5. A failed row expects a length of 0.
    struct Case {
        const char* name;
        uint32_t bound;
        bool ok;
        uint32_t length;
    } cases[] = {
        {"blob", 5000, true, 5000},  // the declared 6000 does not matter: 5000 were decoded
        {"blob", 1u << 20, true, 5000}, {"blob", 4999, false, 0},  // would decode to more than the bound
        {"bad", 1000, false, 0},        {"missing", 1000, false, 0}, {"plain", 6, true, 6},
        {"plain", 5, false, 0},
    };
    for (const Case& c : cases) {
        // Both outputs start with wrong values, because this call must set them on failure as
        // well, to null and 0. The ReadChild functions do the opposite and leave their outputs
        // alone.
        uint8_t* out = reinterpret_cast<uint8_t*>(&data);  // must be replaced
        uint32_t length = 77;
        EXPECT_EQ(c.ok, node.DecodeChildBlob(root, c.name, c.bound, &out, &length))
            << c.name << " " << c.bound;
        EXPECT_EQ(c.length, length) << c.name;
        if (c.ok) {
            ASSERT_NE(nullptr, out);
            // Of the rows that succeed, only blob holds the generated bytes; the others are the
            // plain letters.
            if (std::strcmp(c.name, "blob") == 0) {
                EXPECT_EQ(0, std::memcmp(data.data(), out, length));
            } else {
                EXPECT_EQ(0, std::memcmp("ABCDEF", out, length));
            }
        } else {
            EXPECT_EQ(nullptr, out) << c.name;
        }
        // The decoded buffer belongs to the caller, who returns it with FreeCodecBuffer. Failed
        // rows come here too, with a null pointer.
        FreeCodecBuffer(out);
    }
    uint8_t* out = nullptr;
    // A null parent fails even with a null length pointer, which must not be written through.
    EXPECT_FALSE(node.DecodeChildBlob(nullptr, "blob", 100, &out, nullptr));
}

TEST_F(TinyNodeTest, RemoveChildElementsRemovesEveryOne) {
    for (int i = 0; i < 4; ++i) node.AddChildElement(root, "k");
    node.AddChildElement(root, "other");
    // The result is 0 after removing four children and also for a null parent, so it is no count;
    // the number of children left is what proves the removal.
    EXPECT_EQ(0, node.RemoveChildElements(root, "k"));
    EXPECT_EQ(1u, node.CountChildElements(root));
    EXPECT_EQ(0, node.RemoveChildElements(nullptr, "k"));
}

// The text modes: Latin-1 bytes, UTF-16 strings and UTF-8 unchanged.
TEST(TinyNodeModes, EveryModeConvertsBothWays) {
    {
        // In this mode the single byte E9 is the caller's form and C3 A9 the stored one.
        // GetElementTextRaw shows what is stored, GetChildText converts it back.
        TinyXmlSettingsNode latin(kXmlTextLatin1);
        ASSERT_TRUE(latin.NewDocument());
        XmlElementHandle r = latin.CreateRootElement("r");
        latin.SetChildText(r, "k", "caf\xE9");
        EXPECT_STREQ("caf\xC3\xA9", latin.GetElementTextRaw(latin.FindChildElement(r, "k")));
        EXPECT_STREQ("caf\xE9", latin.GetChildText(r, "k"));
        latin.SetChildUInt32(r, "n", 12);
        EXPECT_EQ(12u, latin.GetChildUInt32(r, "n"));
    }
    {
        TinyXmlSettingsNode wide(kXmlTextUtf16);
        ASSERT_TRUE(wide.NewDocument());
        // The interface takes char pointers in every mode, so UTF-16 strings are passed by a cast.
        // Names need it as much as values do.
        auto W = [](const char16_t* s) { return reinterpret_cast<const char*>(s); };
        XmlElementHandle r = wide.CreateRootElement(W(u"r"));
        wide.SetChildText(r, W(u"k"), W(u"\u20ACx"));
        // The euro sign is one UTF-16 unit but three bytes once stored.
        EXPECT_STREQ("\xE2\x82\xAC"
                     "x",
                     wide.GetElementTextRaw(wide.FindChildElement(r, W(u"k"))));
        EXPECT_EQ(std::u16string(u"\u20ACx"),
                  std::u16string(reinterpret_cast<const char16_t*>(wide.GetChildText(r, W(u"k")))));
        // The digits of a number also pass through the conversion, both when written and when
        // read.
        wide.SetChildInt32(r, W(u"n"), -42);
        EXPECT_EQ(-42, wide.GetChildInt32(r, W(u"n")));
        wide.SetChildBool(r, W(u"b"), 1);
        EXPECT_EQ(1, wide.GetChildBool(r, W(u"b")));
        wide.SetAttributeDouble(r, W(u"d"), 0.25);
        EXPECT_DOUBLE_EQ(0.25, wide.GetAttributeDouble(r, W(u"d")));
        // Blob contents are bytes in every mode: only the name is UTF-16, and the size of 10
        // counts bytes, not characters.
        std::string data = "blob bytes";
        wide.WriteChildBlob(r, W(u"blob"), data.data(), 10);
        ASSERT_EQ(10u, wide.GetChildBlobSize(r, W(u"blob")));
        char back[10];
        wide.ReadChildBlob(r, W(u"blob"), back);
        EXPECT_EQ(data, std::string(back, 10));
        // Three units are just enough for the two characters and a 16-bit terminator. The size
        // passed is in bytes, here 6.
        char16_t buffer[3];
        ASSERT_TRUE(wide.ReadChildText(r, W(u"k"), reinterpret_cast<char*>(buffer), sizeof buffer));
        EXPECT_EQ(std::u16string(u"\u20ACx"), std::u16string(buffer));
    }
    {
        TinyXmlSettingsNode utf8(kXmlTextUtf8);
        ASSERT_TRUE(utf8.NewDocument());
        XmlElementHandle r = utf8.CreateRootElement("r");
        utf8.SetChildText(r, "k", "\xE2\x82\xAC");
        // With nothing to convert, the getter hands out the stored text itself, so this pointer
        // depends on the document and not on the next getter call.
        const char* text = utf8.GetChildText(r, "k");
        EXPECT_EQ(utf8.GetElementTextRaw(utf8.FindChildElement(r, "k")), text);  // no copy
    }
    {
        // An unknown mode does not stop NewDocument, which takes no string from the caller; the
        // first call that does take one fails with null.
        TinyXmlSettingsNode unknown(7);
        ASSERT_TRUE(unknown.NewDocument());
        EXPECT_EQ(nullptr, unknown.CreateRootElement("r"));
    }
}

}  // namespace
