// The dashboard page's password fields: they start with the stored form, and apply keeps,
// removes or replaces it by the hash of what was typed, never by the text itself.
#include "designer/core/page_passwords.h"

#include <gtest/gtest.h>

#include <string>

#include "vector/core/vector_password.h"

namespace {

// The field holds the stored text itself, so an untouched field can later be told from a typed one
// by comparing the two.
TEST(PagePasswordRule, TheFieldStartsWithTheStoredForm) {
    const BaseString hashed = ZandelHashPassword("secret");
    // Checked first, since the next comparison would also hold for a password stored in clear.
    ASSERT_TRUE(ZandelIsHashedPassword(hashed));
    EXPECT_EQ(wxString::FromUTF8(hashed.c_str()), PagePasswordField(hashed));
    // No password gives an empty field, which apply then reads as untouched.
    EXPECT_EQ("", PagePasswordField(BaseString()));
}

TEST(PagePasswordRule, ApplyKeepsRemovesOrHashes) {
    // One hash serves all rows, because hashing "secret" a second time gives a different text.
    const BaseString hashed = ZandelHashPassword("secret");
    // A field equal to the shown stored form is kept, even when both are empty or the form is
    // clear text. Otherwise an empty field removes the password and other text is hashed.
    const struct {
        const char* name;
        BaseString stored;
        wxString field;
        PagePasswordChange change;
    } cases[] = {
        {"untouched hash", hashed, PagePasswordField(hashed), PagePasswordChange::kKept},
        {"untouched empty", BaseString(), "", PagePasswordChange::kKept},
        {"untouched clear form of an old file", "old", "old", PagePasswordChange::kKept},
        {"emptied", hashed, "", PagePasswordChange::kRemoved},
        {"emptied clear form", "old", "", PagePasswordChange::kRemoved},
        {"new on none", BaseString(), "letmein", PagePasswordChange::kReplaced},
        {"new over a hash", hashed, "letmein", PagePasswordChange::kReplaced},
        {"the old password typed again", hashed, "secret", PagePasswordChange::kReplaced},
        {"hash edited", hashed, PagePasswordField(hashed) + "x", PagePasswordChange::kReplaced},
        {"non-ASCII", BaseString(), wxString::FromUTF8(u8"p\u00e4ss"),
         PagePasswordChange::kReplaced},
    };
    for (const auto& c : cases) {
        // Apply writes into its second argument, so it gets a copy and the row keeps the old form
        // for comparison.
        BaseString stored = c.stored;
        EXPECT_EQ(c.change, ApplyPagePasswordField(c.field, stored)) << c.name;
        const std::string typed = c.field.utf8_string();
        switch (c.change) {
            case PagePasswordChange::kKept:
                EXPECT_STREQ(c.stored.c_str(), stored.c_str()) << c.name;
                break;
            case PagePasswordChange::kRemoved: EXPECT_TRUE(stored.IsEmpty()) << c.name; break;
            default:
                EXPECT_TRUE(ZandelIsHashedPassword(stored)) << c.name;
                // This also covers the old password typed again: "secret" over its own hash must
                // still give a new hash.
                EXPECT_STRNE(c.stored.c_str(), stored.c_str()) << c.name;
                EXPECT_EQ(std::string::npos, std::string(stored.c_str()).find(typed)) << c.name;
                // In the row with the edited hash, the whole edited text becomes the new password.
                EXPECT_TRUE(ZandelPasswordMatches(stored, typed.c_str())) << c.name;
                // None of the rows types "secretx", so a match that accepts everything fails here.
                EXPECT_FALSE(ZandelPasswordMatches(stored, "secretx")) << c.name;
                break;
        }
    }
}

// A replaced form shown again in the field and applied unchanged stays as it is: the hash is
// never hashed a second time.
TEST(PagePasswordRule, ANewHashSurvivesTheNextApply) {
    BaseString stored;
    ASSERT_EQ(PagePasswordChange::kReplaced, ApplyPagePasswordField("letmein", stored));
    const BaseString first = stored;
    // The field text is built before apply runs, so passing the same stored form twice is fine.
    EXPECT_EQ(PagePasswordChange::kKept, ApplyPagePasswordField(PagePasswordField(stored), stored));
    EXPECT_STREQ(first.c_str(), stored.c_str());
    EXPECT_TRUE(ZandelPasswordMatches(stored, "letmein"));
}

}  // namespace
