// The per-user settings store, in a temporary per-user folder.
#include "base/ini_settings_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/xml/tinyxml_settings_node.h"
#include "tests/base/xml/xml_test_fixture.h"

namespace {

// Drives IniSettingsFile through load, write, save and a fresh load, then checks both what the
// store returns and which bytes and files lie on disk. A store has no root until Load is called,
// so Load comes first in the tests that expect a write to succeed. Load and Save take a short
// name, while the checks on disk use StoreFile with the full one, so the store "cut" is looked up
// as "cut.ini". Load can return false and still leave an empty document with the requested root,
// which the refusal tests depend on.
class SettingsStoreTest : public TempFolderTest {
protected:
    std::string StoreFile(const std::string& name) { return UserFolder() + "/" + name; }
};

TEST_F(SettingsStoreTest, FilePathsFollowTheNameRule) {
    EXPECT_STREQ((UserFolder() + "/app_settings.ini").c_str(),
                 IniSettingsFile::BuildFilePath("app_settings").c_str());
    // "cfg.xml" keeps its own extension and does not become "cfg.xml.ini"; the test of plain XML
    // files relies on this to find its input.
    EXPECT_STREQ((UserFolder() + "/cfg.xml").c_str(),
                 IniSettingsFile::BuildFilePath("cfg.xml").c_str());
    EXPECT_TRUE(FileIsThere(UserFolder()));  // made when missing
}

TEST_F(SettingsStoreTest, MissingFileLoadsEmptyAndSaveWritesABlockStream) {
    IniSettingsFile store;
    // A missing file counts as success: Load returns true and builds a root with the name it was
    // given.
    ASSERT_TRUE(store.Load("app_settings", "root"));
    ASSERT_NE(nullptr, store.Root());
    EXPECT_STREQ("root", store.Node()->GetElementName(store.Root()));
    EXPECT_EQ(0u, store.Node()->CountChildElements(store.Root()));
    EXPECT_FALSE(FileIsThere(StoreFile("app_settings.ini")));  // nothing saved by itself

    ASSERT_TRUE(store.WriteString("general", "name", "value"));
    ASSERT_TRUE(store.Save("app_settings"));
    const std::string bytes = ReadFileBytes(StoreFile("app_settings.ini"));
    // Stops the test before the fixed offsets below are read: substr(64, 4) throws on a string
    // shorter than 64 bytes, and bytes[69] would lie outside it.
    ASSERT_GT(bytes.size(), 128u);
    EXPECT_EQ("KSTF", bytes.substr(0, 4));
    EXPECT_EQ("KSTC", bytes.substr(64, 4));
    EXPECT_EQ(103, static_cast<uint8_t>(bytes[69]));
    EXPECT_EQ("KSTZ", bytes.substr(bytes.size() - 4));
    EXPECT_EQ(std::string::npos, bytes.find("value"));  // scrambled, not plain text
    EXPECT_EQ("app_settings.ini", ListFolder(UserFolder()));
}

TEST_F(SettingsStoreTest, ValuesRoundTripThroughTheFile) {
    {
        // This store lives in its own scope, so the second one can get the values only from the
        // file.
        IniSettingsFile store;
        ASSERT_TRUE(store.Load("values", "root"));
        EXPECT_TRUE(store.WriteString("s", "text", "caf\xC3\xA9 <&>"));
        EXPECT_TRUE(store.WriteChar("s", "char", -100));
        EXPECT_TRUE(store.WriteUnsigned("s", "unsigned", 4000000000u));
        EXPECT_TRUE(store.WriteDouble("t", "double", 2.5));
        EXPECT_TRUE(store.WriteBool("t", "on", true));
        EXPECT_TRUE(store.WriteBool("t", "off", false));
        ASSERT_TRUE(store.Save("values"));
    }
    IniSettingsFile store;
    ASSERT_TRUE(store.Load("values", "root"));
    EXPECT_STREQ("caf\xC3\xA9 <&>", store.GetString("s", "text").c_str());
    int8_t c = 0;
    EXPECT_TRUE(store.ReadChar("s", "char", c));
    EXPECT_EQ(-100, c);
    EXPECT_EQ(4000000000u, store.GetUnsigned("s", "unsigned"));
    double d = 0;
    EXPECT_TRUE(store.ReadDouble("t", "double", d));
    EXPECT_EQ(2.5, d);
    // Each output starts with the opposite of what is expected, so a read that returned true
    // without storing a value would be caught.
    int32_t on = 0, off = 1;
    EXPECT_TRUE(store.ReadBool("t", "on", on));
    EXPECT_TRUE(store.ReadBool("t", "off", off));
    EXPECT_EQ(1, on);
    EXPECT_EQ(0, off);
    XmlElementHandle t = store.Node()->FindChildElement(store.Root(), "t");
    EXPECT_STREQ("yes", store.Node()->GetChildText(t, "on"));
    EXPECT_STREQ("no", store.Node()->GetChildText(t, "off"));
}

TEST_F(SettingsStoreTest, WritesKeepOneKeyElement) {
    IniSettingsFile store;
    ASSERT_TRUE(store.Load("one", "root"));
    store.WriteString("s", "k", "first");
    store.WriteString("s", "k", "second");
    store.WriteUnsigned("s", "other", 1);
    XmlSettingsNode* node = store.Node();
    XmlElementHandle s = node->FindChildElement(store.Root(), "s");
    // The two children are "k" and "other": the second write to "k" replaced the first instead of
    // adding a sibling.
    EXPECT_EQ(2u, node->CountChildElements(s));
    EXPECT_EQ(1u, node->CountChildElements(store.Root()));  // one section
    EXPECT_STREQ("second", store.GetString("s", "k").c_str());
    // Duplicates that came from elsewhere are all removed by a write.
    node->AddChildElementWithText(s, "k", "third");
    // The section holds "k" twice plus "other" here, three children; this write brings it back to
    // two.
    store.WriteString("s", "k", "fourth");
    EXPECT_EQ(2u, node->CountChildElements(s));
    store.RemoveKey("s", "k");
    BaseString gone;
    EXPECT_FALSE(store.ReadString("s", "k", gone));
    EXPECT_EQ(1u, node->CountChildElements(s));
    store.RemoveKey("missing", "k");  // nothing happens
}

TEST_F(SettingsStoreTest, MissingValuesLeaveOutputsUnchanged) {
    IniSettingsFile store;
    ASSERT_TRUE(store.Load("missing", "root"));
    store.WriteUnsigned("s", "k", 5);
    // No default would produce 77, so an output that was cleared shows up; GetUnsigned, in
    // contrast, answers a missing key with 0.
    uint32_t value = 77;
    EXPECT_FALSE(store.ReadUnsigned("nosection", "k", value));
    EXPECT_FALSE(store.ReadUnsigned("s", "nokey", value));
    EXPECT_EQ(77u, value);
    EXPECT_EQ(0u, store.GetUnsigned("nosection", "k"));
    BaseString text("kept");
    EXPECT_FALSE(store.ReadString("s", "nokey", text));
    EXPECT_STREQ("kept", text.c_str());
    EXPECT_STREQ("", store.GetString("s", "nokey").c_str());
}

TEST_F(SettingsStoreTest, UnloadedStoreFindsNothingAndWritesNothing) {
    IniSettingsFile store;
    EXPECT_EQ(nullptr, store.Root());
    EXPECT_FALSE(store.WriteString("s", "k", "v"));
    EXPECT_STREQ("", store.GetString("s", "k").c_str());
    EXPECT_FALSE(store.Save("never"));
    EXPECT_FALSE(FileIsThere(StoreFile("never.ini")));
}

TEST_F(SettingsStoreTest, ForeignRootIsRefusedAndKeptAside) {
    TinyXmlSettingsNode other;
    ASSERT_TRUE(other.LoadFromText("<other><s><k>mine</k></s></other>"));
    IniSettingsFile::BuildFilePath("x");  // makes the folder
    ASSERT_TRUE(other.SaveToFile(StoreFile("foreign.ini").c_str(), kXmlSavePlain));
    const std::string original = ReadFileBytes(StoreFile("foreign.ini"));

    IniSettingsFile store;
    // Refused, yet the store is usable: it now holds an empty root under the requested name, and
    // the file's bytes are in "foreign.ini.bad".
    EXPECT_FALSE(store.Load("foreign", "root"));
    ASSERT_NE(nullptr, store.Root());
    EXPECT_STREQ("root", store.Node()->GetElementName(store.Root()));
    EXPECT_EQ(0u, store.Node()->CountChildElements(store.Root()));
    EXPECT_STREQ("", store.GetString("s", "k").c_str());
    EXPECT_EQ(original, ReadFileBytes(StoreFile("foreign.ini.bad")));
    // Saving the defaults does not touch the kept copy.
    store.WriteString("s", "k", "default");
    ASSERT_TRUE(store.Save("foreign"));
    EXPECT_EQ(original, ReadFileBytes(StoreFile("foreign.ini.bad")));
    EXPECT_TRUE(store.Load("foreign", "root"));
    EXPECT_STREQ("default", store.GetString("s", "k").c_str());
}

TEST_F(SettingsStoreTest, FileCutInHalfIsAClearFailure) {
    {
        IniSettingsFile store;
        ASSERT_TRUE(store.Load("cut", "root"));
        for (int i = 0; i < 200; ++i) {
            // The value of "n1" is 7919, so the 0 read back after a damaged load shows that
            // nothing of the old data got through.
            store.WriteUnsigned("numbers", ("n" + std::to_string(i)).c_str(), i * 7919u);
        }
        ASSERT_TRUE(store.Save("cut"));
    }
    const std::string bytes = ReadFileBytes(StoreFile("cut.ini"));
    // In order: half of the file, everything but the last 64 bytes, a piece of the first header,
    // and plain XML whose root is not closed.
    const std::string damaged[] = {bytes.substr(0, bytes.size() / 2),
                                   bytes.substr(0, bytes.size() - 64), bytes.substr(0, 10),
                                   std::string("<root><s><k>1</k></s>")};
    for (const std::string& content : damaged) {
        // Written anew in each round, since a refused load moves the file to the ".bad" name and
        // replaces the copy from the round before.
        WriteFileBytes(StoreFile("cut.ini"), content);
        IniSettingsFile store;
        EXPECT_FALSE(store.Load("cut", "root")) << content.size();
        ASSERT_NE(nullptr, store.Root());
        EXPECT_EQ(0u, store.GetUnsigned("numbers", "n1"));
        EXPECT_EQ(content, ReadFileBytes(StoreFile("cut.ini.bad")));
        EXPECT_FALSE(FileIsThere(StoreFile("cut.ini")));
    }
}

TEST_F(SettingsStoreTest, PlainXmlFilesAreRead) {
    IniSettingsFile::BuildFilePath("x");
    WriteFileBytes(StoreFile("plain.xml"), "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n"
                                           "<root>\r\n<s><k>42</k><b>yes</b></s>\r\n</root>\r\n");
    IniSettingsFile store;
    ASSERT_TRUE(store.Load("plain.xml", "root"));
    EXPECT_EQ(42u, store.GetUnsigned("s", "k"));
    int32_t b = 0;
    EXPECT_TRUE(store.ReadBool("s", "b", b));
    EXPECT_EQ(1, b);
    EXPECT_FALSE(store.Load("plain.xml", "Root"));  // the root name is compared exactly
}

TEST_F(SettingsStoreTest, LockIsRecursiveForCallerSequences) {
    IniSettingsFile store;
    ASSERT_TRUE(store.Load("lock", "root"));
    RecursiveLock** lock = store.LockPtr();
    int rc = LockRecursiveLock(*lock);
    ScopedUnlock unlock(lock, rc);
    ASSERT_EQ(0, rc);
    // The missing key reads as 0, so 1 is stored. Both calls take the lock that this thread
    // already holds; a lock that is not recursive would block here.
    store.WriteUnsigned("s", "k", store.GetUnsigned("s", "k") + 1);  // inside the caller's hold
    EXPECT_EQ(1u, store.GetUnsigned("s", "k"));
}

}  // namespace
