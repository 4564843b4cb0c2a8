// Dashboard passwords: the stored form, its check, and the prompts a load shows for the open
// and edit passwords.
#include "vector/core/vector_password.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/technical_log.h"
#include "base/codec.h"
#include "tests/vector/core/vector_document_fixture.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_document.h"

namespace {

using vectortest::RecordingPrompts;
using vectortest::ScratchFolder;
using vectortest::UnpackedText;
using vectortest::WriteBytes;

// Leading text that marks a value as hashed. A full form is this marker, the count, "$", the
// Base64 salt, "$" and the Base64 hash.
const char kMarker[] = "$pbkdf2-sha256$";

// The encoder returns its own buffer and a length. The bytes are copied by that length, so no
// terminator is needed, and the buffer goes back through FreeCodecBuffer only after the copy.
std::string Base64(const std::vector<uint8_t>& bytes) {
    uint8_t* out = nullptr;
    uint32_t length = 0;
    EXPECT_TRUE(Base64Encode(bytes.data(), static_cast<uint32_t>(bytes.size()), &out, &length));
    std::string text(reinterpret_cast<const char*>(out), length);
    FreeCodecBuffer(out);
    return text;
}

// A stored form made here, independently of the code under test, with its own count.
std::string FormWithCount(const std::string& password, uint32_t iterations) {
    // A fixed 16-byte salt gives the same form on each run. The 32-byte hash is the full output
    // size of SHA-256.
    std::vector<uint8_t> salt = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::vector<uint8_t> hash(32);
    // OpenSSL returns 1 on success. On a failure the hash would stay all zeros, so the result is
    // checked here rather than left to show up as a puzzling mismatch later.
    EXPECT_EQ(1,
              PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), 16,
                                static_cast<int>(iterations), EVP_sha256(), 32, hash.data()));
    return kMarker + std::to_string(iterations) + "$" + Base64(salt) + "$" + Base64(hash);
}

TEST(VectorPassword, TheStoredFormIsASaltedHashThatOnlyTheExactEntryMatches) {
    // An empty password stays empty instead of becoming the hash of an empty text. The prompt
    // tests rely on this: an empty stored value means that nothing is asked.
    EXPECT_STREQ("", ZandelHashPassword("").c_str());
    EXPECT_STREQ("", ZandelStoredPasswordForm("").c_str());

    const BaseString stored = ZandelHashPassword("secret");
    // A copy that outlives the entries table below, whose last row points into it.
    const std::string text = stored.c_str();
    // The form must start with the marker and the current count, so position 0 is required and not
    // merely a match somewhere in the text.
    EXPECT_EQ(0u, text.find(kMarker + std::to_string(kZandelPasswordIterations) + "$"));
    EXPECT_EQ(std::string::npos, text.find("secret"));
    EXPECT_TRUE(ZandelIsHashedPassword(stored));
    // A fresh salt every time.
    EXPECT_STRNE(text.c_str(), ZandelHashPassword("secret").c_str());
    // A stored form stays as it is.
    EXPECT_STREQ(text.c_str(), ZandelStoredPasswordForm(stored).c_str());

    // Near misses of "secret": other letter case, a trailing space, one letter short, nothing at
    // all. The last row enters the stored form itself, so that somebody who can read the file
    // cannot use its text as the password.
    const struct {
        const char* entry;
        bool matches;
    } entries[] = {
        {"secret", true}, {"Secret", false}, {"SECRET", false},     {"secret ", false},
        {"secre", false}, {"", false},       {text.c_str(), false},
    };
    for (const auto& e : entries) {
        EXPECT_EQ(e.matches, ZandelPasswordMatches(stored, e.entry)) << e.entry;
    }
    // The count comes from the stored form.
    EXPECT_TRUE(ZandelPasswordMatches(FormWithCount("pw", 1000).c_str(), "pw"));
    // The wrong entry is tried at the same foreign count, so the match above cannot come from a
    // check that accepts any form with 1000 rounds.
    EXPECT_FALSE(ZandelPasswordMatches(FormWithCount("pw", 1000).c_str(), "Pw"));
}

TEST(VectorPassword, APlainValueIsComparedAsExactTextAndHashedWhenStored) {
    // Without the marker a value counts as plain text, and the comparison is then exact: letter
    // case matters and an empty entry fails.
    EXPECT_FALSE(ZandelIsHashedPassword("secret"));
    EXPECT_TRUE(ZandelPasswordMatches("secret", "secret"));
    EXPECT_FALSE(ZandelPasswordMatches("secret", "Secret"));
    EXPECT_FALSE(ZandelPasswordMatches("secret", ""));
    const BaseString stored = ZandelStoredPasswordForm("secret");
    EXPECT_TRUE(ZandelIsHashedPassword(stored));
    EXPECT_TRUE(ZandelPasswordMatches(stored, "secret"));
}

// A form with the marker that cannot be used never matches, not even the password it was
// made from or its own text; a count far above ours is refused without hashing.
TEST(VectorPassword, MalformedFormsAndExcessiveCountsNeverMatch) {
    const std::string good = FormWithCount("pw", 1000);
    // The search starts behind the marker because the marker itself contains "$". In
    // "$pbkdf2-sha256$1000$..." it skips 15 characters and finds the "$" at index 19, so the tail
    // is "$", salt, "$", hash, ready to follow another count.
    const std::string tail = good.substr(good.find('$', std::string(kMarker).size()));
    // Missing parts come first, then counts that are no number, zero, negative or too big, then
    // damaged hashes. 2147483648 is one more than a signed 32-bit integer holds, and the twenty
    // nines exceed even an unsigned 64-bit one.
    const std::string cases[] = {
        kMarker,
        kMarker + std::string("1000"),
        kMarker + std::string("1000$$"),
        kMarker + std::string("abc") + tail,
        kMarker + std::string("0") + tail,
        kMarker + std::string("-5") + tail,
        kMarker + std::string("2147483648") + tail,
        kMarker + std::to_string(kZandelPasswordMaxIterations + 1) + tail,
        kMarker + std::string("99999999999999999999") + tail,
        good.substr(0, good.size() - 4),  // hash cut short
        good + "AAAA",                    // hash too long
        good.substr(0, good.rfind('$')) + "$not*base64",
    };
    for (const std::string& form : cases) {
        SCOPED_TRACE(form);
        // The marker alone decides that a value is a hashed form. If a broken form were taken for
        // plain text instead, entering its own text would match it, which the check with the form
        // as entry rules out.
        EXPECT_TRUE(ZandelIsHashedPassword(form.c_str()));
        EXPECT_FALSE(ZandelPasswordMatches(form.c_str(), "pw"));
        EXPECT_FALSE(ZandelPasswordMatches(form.c_str(), form.c_str()));
        EXPECT_FALSE(ZandelPasswordMatches(form.c_str(), ""));
    }
}

// Saves a protected document into a scratch folder and loads it again with either check switched
// on or off. GoogleTest builds a new fixture for each test, so files are not shared between tests.
class VectorPasswordPromptTest : public ::testing::Test {
protected:
    // A saved root whose header and properties hold the two passwords' stored forms.
    std::string SaveProtected(const char* name, const BaseString& open, const BaseString& edit) {
        ZandelDashboard root;
        root.SetOpenPassword(open);
        root.SetEditPassword(edit);
        const std::string path = folder_.Path(name);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros work only in functions that
        // return void.
        EXPECT_EQ(kZandelDocOk, ZandelDocumentSerializer().SaveFile(path.c_str(), &root));
        return path;
    }
    // Returns the load's result code. The document goes into a throwaway dashboard unless the
    // caller passes one to inspect afterwards.
    int Load(const std::string& path, bool checkOpen, bool checkEdit,
             ZandelDashboard* into = nullptr) {
        ZandelDashboard target;
        return ZandelDocumentSerializer().LoadFile(path.c_str(), into ? into : &target, checkOpen,
                                                   checkEdit);
    }
    ScratchFolder folder_;
};

// Each row loads one of two files, protected by either the open or the edit password. "edit:
// letter case changed" switches both checks on and still expects one prompt, since that file's
// open password is empty.
TEST_F(VectorPasswordPromptTest, OnlyTheExactEntryOpensAndEveryRefusalIsShown) {
    const std::string open = SaveProtected("open.gxf", ZandelHashPassword("secret"), "");
    const std::string edit = SaveProtected("edit.gxf", "", ZandelHashPassword("secret"));
    const struct {
        const char* name;
        const std::string* path;
        bool checkOpen;
        bool checkEdit;
        std::vector<std::string> answers;  // none left: Cancel
        int expected;
        int asks;
    } cases[] = {
        {"open: exact entry", &open, true, false, {"secret"}, kZandelDocOk, 1},
        {"open: wrong entry", &open, true, false, {"public"}, kZandelDocOpenPassword, 1},
        {"open: letter case changed", &open, true, false, {"Secret"}, kZandelDocOpenPassword, 1},
        {"open: cancel", &open, true, false, {}, kZandelDocOpenPassword, 1},
        {"open: check off", &open, false, true, {}, kZandelDocOk, 0},
        {"edit: exact entry", &edit, false, true, {"secret"}, kZandelDocOk, 1},
        {"edit: wrong entry", &edit, false, true, {"secrets"}, kZandelDocEditPassword, 1},
        {"edit: letter case changed", &edit, true, true, {"SECRET"}, kZandelDocEditPassword, 1},
        {"edit: cancel", &edit, false, true, {}, kZandelDocEditPassword, 1},
        {"edit: check off", &edit, true, false, {}, kZandelDocOk, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrompts prompts;
        prompts.answers = c.answers;
        EXPECT_EQ(c.expected, Load(*c.path, c.checkOpen, c.checkEdit));
        // Must stop the test on a mismatch, because the first element is read next.
        ASSERT_EQ(static_cast<size_t>(c.asks), prompts.asked.size());
        if (c.asks > 0) {
            EXPECT_EQ(c.path == &open ? ZandelPasswordKind::kOpen : ZandelPasswordKind::kEdit,
                      prompts.asked[0]);
        }
        // A cancel counts as a refusal too: the message appears once for it, just as for a wrong
        // entry.
        EXPECT_EQ(c.expected == kZandelDocOk ? 0 : 1, prompts.invalidShown);
        EXPECT_TRUE(prompts.askedWhileBusy);
        // The busy state is entered once per load and has to be back at depth zero afterwards,
        // also when the load is refused.
        EXPECT_EQ(1, prompts.busyCount);
        EXPECT_EQ(0, prompts.busyDepth);
    }
}

TEST_F(VectorPasswordPromptTest, EmptyPasswordsAndNoInstalledPromptsAskNothing) {
    const std::string none = SaveProtected("none.gxf", "", "");
    {
        RecordingPrompts prompts;
        EXPECT_EQ(kZandelDocOk, Load(none, true, true));
        EXPECT_TRUE(prompts.asked.empty());
    }
    // Without prompts every entry is empty: a protected file is refused.
    const std::string both =
        SaveProtected("both.gxf", ZandelHashPassword("a"), ZandelHashPassword("b"));
    // The recorder's block has ended, so no prompts may be installed any more. Otherwise the loads
    // below would be answered by it and prove nothing.
    ASSERT_EQ(nullptr, GetZandelDocumentPrompts());
    EXPECT_EQ(kZandelDocOpenPassword, Load(both, true, true));
    // With both passwords set, the open check comes first and hides the edit result. Only with the
    // open check off does the load get as far as refusing the edit password.
    EXPECT_EQ(kZandelDocEditPassword, Load(both, false, true));
    EXPECT_EQ(kZandelDocOk, Load(both, false, false));
}

TEST_F(VectorPasswordPromptTest, AStoredCountOf2To31IsRefusedEvenForTheRightPassword) {
    const std::string path = SaveProtected("count.gxf", ZandelHashPassword("secret"), "");
    std::string text = UnpackedText(path);
    const std::string from = "$pbkdf2-sha256$" + std::to_string(kZandelPasswordIterations) + "$";
    size_t at = text.find(from);
    // Needed before the replacement, which would throw if the position were npos.
    ASSERT_NE(std::string::npos, at);
    text.replace(at, from.size(), "$pbkdf2-sha256$2147483648$");
    const std::string edited = folder_.Path("count.xml");
    // The changed text is written unpacked, as plain XML, which the loader accepts as well.
    WriteBytes(edited, text);
    RecordingPrompts prompts;
    prompts.answers = {"secret"};
    EXPECT_EQ(kZandelDocOpenPassword, Load(edited, true, false));
    EXPECT_EQ(1, prompts.invalidShown);
}

// A document of an earlier version holds its passwords in the clear: they still open it, and
// the next save stores them hashed. Neither the saved document nor the technical log ever
// holds the password.
TEST_F(VectorPasswordPromptTest, ALegacyPlainPasswordOpensAndIsSavedHashed) {
    TechnicalLog log;
    InstallTechnicalLogSink(&log);
    const std::string legacy = folder_.Path("legacy.xml");
    WriteBytes(legacy, "<kst_zandel_tree><kst_zandelboard major_version=\"1\" minor_version=\"0\" "
                       "open_password=\"secret\" edit_password=\"topsecret\"><zandelboard_object>"
                       "<zandel_object><zandel_object_type>1</zandel_object_type>"
                       "<zandel_object_properties><open_password>secret</open_password>"
                       "<edit_password>topsecret</edit_password></zandel_object_properties>"
                       "<zandel_object_children/></zandel_object></zandelboard_object>"
                       "</kst_zandelboard></kst_zandel_tree>");

    ZandelDashboard loaded;
    {
        RecordingPrompts prompts;
        // Answers are used up in order: the open password is asked for first, then the edit
        // password.
        prompts.answers = {"secret", "topsecret"};
        ASSERT_EQ(kZandelDocOk, Load(legacy, true, true, &loaded));
        EXPECT_EQ(2u, prompts.asked.size());
    }
    // Loading leaves the plain value in memory. Saving does the hashing, and it changes the
    // dashboard passed in as well as the file, as the two checks after the save show.
    EXPECT_STREQ("secret", loaded.GetOpenPassword().c_str());
    const std::string saved = folder_.Path("saved.gxf");
    ASSERT_EQ(kZandelDocOk, ZandelDocumentSerializer().SaveFile(saved.c_str(), &loaded));
    EXPECT_TRUE(ZandelIsHashedPassword(loaded.GetOpenPassword()));
    EXPECT_TRUE(ZandelIsHashedPassword(loaded.GetEditPassword()));
    const std::string unpacked = UnpackedText(saved);
    // Finding the marker first proves that the text was really unpacked. An empty text would pass
    // the next check without meaning anything.
    ASSERT_NE(std::string::npos, unpacked.find("$pbkdf2-sha256$"));
    // "topsecret" contains "secret", so this one search covers both passwords.
    EXPECT_EQ(std::string::npos, unpacked.find("secret"));
    {
        RecordingPrompts prompts;
        prompts.answers = {"secret", "topsecret"};
        EXPECT_EQ(kZandelDocOk, Load(saved, true, true));
        // The open password is right and the edit password wrong, which shows that each prompt is
        // checked against its own hash.
        prompts.answers = {"secret", "secret"};
        EXPECT_EQ(kZandelDocEditPassword, Load(saved, true, true));
    }
    // The sink points to a local log, so it is taken out before that log is destroyed.
    InstallTechnicalLogSink(nullptr);
    EXPECT_EQ(wxNOT_FOUND, log.GetText().Find("secret"));
}

}  // namespace
