// PugiXmlSettingsNode: in-place reading, no writing, and its loads.
#include "base/xml/pugixml_settings_node.h"

#include <gtest/gtest.h>

#include <string>

#include "base/byte_stream.h"
#include "base/xml/tinyxml_settings_node.h"
#include "tests/base/xml/xml_test_fixture.h"

namespace {

// Loads short texts and files into PugiXmlSettingsNode and walks the result through element
// handles, which are null where there is nothing to return. TinyXmlSettingsNode writes the input
// files, since the pugi node's own save calls return false, and serves once as a second reader of
// the same text. Some tests reuse one node across loads: a load replaces the document, and after
// the failed loads checked here there is no root.
TEST(PugiNode, NewDocumentOnlyCloses) {
    PugiXmlSettingsNode node;
    ASSERT_TRUE(node.LoadFromText("<r/>"));
    EXPECT_NE(nullptr, node.RootElement());
    EXPECT_FALSE(node.NewDocument());
    EXPECT_EQ(nullptr, node.RootElement());
}

TEST(PugiNode, CommentBeforeRootIsNotKept) {
    // The declaration, the comment and the processing instruction all stand before the root;
    // RootElement has to pass over them in both nodes.
    const char* text = "<?xml version=\"1.0\"?><!-- c --><?pi x?><root><a>1</a></root>";
    PugiXmlSettingsNode pugi;
    ASSERT_TRUE(pugi.LoadFromText(text));
    EXPECT_STREQ("root", pugi.GetElementName(pugi.RootElement()));
    TinyXmlSettingsNode tiny;
    ASSERT_TRUE(tiny.LoadFromText(text));
    EXPECT_STREQ("root", tiny.GetElementName(tiny.RootElement()));
}

TEST(PugiNode, AttributeWhiteSpaceBecomesBlanks) {
    PugiXmlSettingsNode node;
    ASSERT_TRUE(node.LoadFromText("<r a=\"x\ty\nz\" b=\"p\r\nq\"/>"));
    EXPECT_STREQ("x y z", node.GetAttributeText(node.RootElement(), "a"));
    EXPECT_STREQ("p q", node.GetAttributeText(node.RootElement(), "b"));  // CR LF is one line end
    EXPECT_EQ(2u, node.CountAttributes(node.RootElement()));
    EXPECT_STREQ("b", node.GetAttributeName(node.GetAttributeAt(node.RootElement(), 1)));
    // Indexes start at 0, so 2 is one past the last of the two attributes and gives null.
    EXPECT_EQ(nullptr, node.GetAttributeAt(node.RootElement(), 2));
}

TEST(PugiNode, ChildWalkSeesTextNodes) {
    PugiXmlSettingsNode node;
    ASSERT_TRUE(node.LoadFromText("<r>lead<a/>mid<b/></r>"));
    XmlElementHandle root = node.RootElement();
    XmlElementHandle first = node.FirstChildElement(root);
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("", node.GetElementName(first));  // a text node
    XmlElementHandle a = node.NextSiblingElement(root, first);
    EXPECT_STREQ("a", node.GetElementName(a));
    EXPECT_STREQ("", node.GetElementName(node.NextSiblingElement(root, a)));
    EXPECT_EQ(nullptr, node.NextSiblingElement(nullptr, a));
    // The four are "lead", a, "mid" and b: text nodes are counted too, so a loop up to this count
    // meets nodes with an empty name.
    EXPECT_EQ(4u, node.CountChildElements(root));
    // The first text run alone is returned, not "leadmid".
    EXPECT_STREQ("lead", node.GetElementText(root));
    EXPECT_STREQ("lead", node.GetElementTextRaw(root));
}

TEST(PugiNode, WritersChangeNothing) {
    const char* text = "<r><k>1</k><k>2</k></r>";
    PugiXmlSettingsNode node;
    ASSERT_TRUE(node.LoadFromText(text));
    XmlElementHandle root = node.RootElement();
    EXPECT_EQ(nullptr, node.SetChildText(root, "k", "x"));  // and it returns
    EXPECT_EQ(nullptr, node.SetChildUInt32(root, "k", 3));
    EXPECT_EQ(nullptr, node.SetChildDouble(root, "k", 3.5));
    EXPECT_EQ(0, node.SetAttributeText(root, "a", "x"));
    EXPECT_EQ(0, node.SetAttributeInt32(root, "a", 1));
    EXPECT_EQ(0, node.RemoveChildElements(root, "k"));
    EXPECT_EQ(nullptr, node.WriteChildBlob(root, "b", "x", 1));
    EXPECT_EQ(nullptr, node.CreateElement("x"));
    EXPECT_EQ(nullptr, node.AddChildElement(root, "x"));
    EXPECT_FALSE(node.DeleteElement(root));
    EXPECT_FALSE(node.RemoveChildElement(root, "k"));
    // These three reads show that the tree is as loaded: the first "k" is still 1, both "k" are
    // there and no attribute was added.
    EXPECT_EQ(1, node.GetChildInt32(root, "k"));
    EXPECT_EQ(2u, node.CountChildElements(root));
    EXPECT_EQ(0u, node.CountAttributes(root));
    BaseString out;
    EXPECT_FALSE(node.SaveToText(out));
    EXPECT_FALSE(node.SavePlainFile("/tmp/never-written.xml"));
}

TEST(PugiNode, BrokenAndEmptyInputsGiveNoDocument) {
    PugiXmlSettingsNode node;
    EXPECT_FALSE(node.LoadFromText(""));
    EXPECT_FALSE(node.LoadFromText("<r><unclosed></r>"));
    EXPECT_EQ(nullptr, node.RootElement());
    // A null handle is accepted and gives an empty text, so lookups can be chained without a check
    // in between.
    EXPECT_STREQ("", node.GetChildText(node.RootElement(), "x"));
    EXPECT_FALSE(node.LoadFromStream(nullptr));
}

TEST(PugiNode, DocumentsLargerThanTheFirstBufferLoad) {
    // Past the first 16 MiB the buffer grows with the bytes that arrive.
    std::string text = "<r>";
    const int count = 2000000;
    // Each element is 7 characters of tags plus its digits, 2890 digits per 1000 elements, so the
    // text comes to about 19.8 million bytes, past the 17825792 checked below.
    for (int i = 0; i < count; ++i) text += "<k>" + std::to_string(i % 1000) + "</k>";
    text += "<last>end</last></r>";
    ASSERT_GT(text.size(), 17u << 20);
    PugiXmlSettingsNode node;
    ASSERT_TRUE(node.LoadFromText(BaseString(text.c_str())));
    XmlElementHandle root = node.RootElement();
    // The extra one is "last"; it stands at the very end with its text, so it is missing if the
    // tail of the input was dropped.
    EXPECT_EQ(static_cast<uint32_t>(count) + 1, node.CountChildElements(root));
    EXPECT_STREQ("end", node.GetChildText(root, "last"));
}

class PugiFileTest : public TempFolderTest {};

TEST_F(PugiFileTest, PlainLoadDoesNotUnpackBlockStreams) {
    TinyXmlSettingsNode writer;
    ASSERT_TRUE(writer.LoadFromText("<r><k>v</k></r>"));
    ASSERT_TRUE(writer.SaveToFile(Path("packed.xml").c_str(), kXmlSaveZlib));
    ASSERT_TRUE(writer.SaveToFile(Path("plain.xml").c_str(), kXmlSavePlain));

    PugiXmlSettingsNode node;
    // LoadPlainFile gives the parser the file's bytes as they are, and a block stream is not XML;
    // LoadFromFile unpacks it first.
    EXPECT_FALSE(node.LoadPlainFile(Path("packed.xml").c_str()));
    ASSERT_TRUE(node.LoadFromFile(Path("packed.xml").c_str()));
    EXPECT_STREQ("v", node.GetChildText(node.RootElement(), "k"));
    ASSERT_TRUE(node.LoadPlainFile(Path("plain.xml").c_str()));
    EXPECT_STREQ("v", node.GetChildText(node.RootElement(), "k"));
    EXPECT_FALSE(node.LoadFromFile(Path("missing.xml").c_str()));
    EXPECT_FALSE(node.LoadPlainFile(Path("missing.xml").c_str()));
}

TEST_F(PugiFileTest, CutBlockStreamFailsCleanly) {
    TinyXmlSettingsNode writer;
    ASSERT_TRUE(writer.LoadFromText("<r><k>value</k></r>"));
    ASSERT_TRUE(writer.SaveToFile(Path("full.xml").c_str(), kXmlSaveScrambled));
    std::string bytes = ReadFileBytes(Path("full.xml"));
    WriteFileBytes(Path("cut.xml"), bytes.substr(0, bytes.size() / 2));
    // The blocks are complete and the last 64 bytes, the trailer, are gone; that alone must make
    // the load fail.
    WriteFileBytes(Path("no_trailer.xml"), bytes.substr(0, bytes.size() - 64));
    PugiXmlSettingsNode node;
    EXPECT_FALSE(node.LoadFromFile(Path("cut.xml").c_str()));
    EXPECT_FALSE(node.LoadFromFile(Path("no_trailer.xml").c_str()));
    EXPECT_EQ(nullptr, node.RootElement());
}

}  // namespace
