// The dashboard page's password rows: masked, holding the stored form and never a password in
// the clear; a typed password is stored hashed at once, asked for when the file is opened
// again, and an emptied row removes the password.
#include <gtest/gtest.h>

#include <wx/propgrid/props.h>
#include <wx/textctrl.h>

#include <string>

#include "designer/core/frame_rules.h"
#include "tests/designer/page_fixture.h"
#include "tests/vector/core/vector_document_fixture.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_password.h"

namespace pagetest {
namespace {

class PagePasswordsTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        root_.SetOpenPassword(ZandelHashPassword("first open"));
        root_.SetEditPassword(ZandelHashPassword("first edit"));
        // As the properties window does: every change applies the whole page at once.
        grid_->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent& event) {
            Apply(&root_);
            event.Skip();
        });
        Build(&root_);
    }

    BaseString Stored(const std::string& row) const {
        return row == "Dashboard_OpenPassword" ? root_.GetOpenPassword() : root_.GetEditPassword();
    }

    // Saves the root and opens the file again as the designer does; the answers are given to
    // the password prompts in turn.
    int SaveAndReopen(const std::vector<std::string>& answers) {
        const std::string path = folder_.Path("passwords.gxf");
        EXPECT_EQ(kZandelDocOk, ZandelDocumentSerializer().SaveFile(path.c_str(), &root_));
        saved_ = vectortest::UnpackedText(path) + vectortest::ReadBytes(path);
        prompts_.reset();  // the old one uninstalls itself
        prompts_ = std::make_unique<vectortest::RecordingPrompts>();
        prompts_->answers = answers;
        ZandelDashboard reopened;
        return LoadDesignerDocument(wxString::FromUTF8(path.c_str()), reopened);
    }

    ZandelDashboard root_;
    vectortest::ScratchFolder folder_;
    std::unique_ptr<vectortest::RecordingPrompts> prompts_;
    std::string saved_;
};

const char* const kPasswordRows[] = {"Dashboard_OpenPassword", "Dashboard_EditPassword"};

TEST_F(PagePasswordsTest, BothRowsAreMaskedAndHoldTheStoredForm) {
    for (const char* name : kPasswordRows) {
        wxPGProperty* row = Row(name);
        EXPECT_TRUE(row->HasFlag(wxPG_PROP_PASSWORD)) << name;
        const wxString held = row->GetValue().GetString();
        EXPECT_STREQ(Stored(name).c_str(), held.utf8_str().data()) << name;
        EXPECT_EQ(wxString('*', held.length()), row->GetValueAsString()) << name;
        grid_->SelectProperty(row, true);
        ASSERT_NE(nullptr, grid_->GetEditorTextCtrl()) << name;
        EXPECT_TRUE(grid_->GetEditorTextCtrl()->HasFlag(wxTE_PASSWORD)) << name;
    }
}

TEST_F(PagePasswordsTest, AnUntouchedRowKeepsTheStoredValue) {
    const BaseString open = root_.GetOpenPassword();
    const BaseString edit = root_.GetEditPassword();
    EXPECT_TRUE(TypeIntoRow("Dashboard_AspectRatioX", "2.5"));
    EXPECT_EQ(2.5, root_.GetAspectRatioX());
    EXPECT_STREQ(open.c_str(), root_.GetOpenPassword().c_str());
    EXPECT_STREQ(edit.c_str(), root_.GetEditPassword().c_str());
}

TEST_F(PagePasswordsTest, ATypedPasswordIsStoredHashedAndAskedForOnReopening) {
    // The designer asks for the edit password only.
    ASSERT_TRUE(TypeIntoRow("Dashboard_OpenPassword", ""));
    for (const char* name : kPasswordRows) {
        const std::string typed = std::string("typed ") + name;
        ASSERT_TRUE(TypeIntoRow(name, wxString::FromUTF8(typed.c_str()))) << name;
        const BaseString stored = Stored(name);
        EXPECT_TRUE(ZandelIsHashedPassword(stored)) << name;
        EXPECT_TRUE(ZandelPasswordMatches(stored, typed.c_str())) << name;
        // The row no longer holds what was typed.
        EXPECT_STREQ(stored.c_str(), Row(name)->GetValue().GetString().utf8_str().data()) << name;
    }
    const std::string typedEdit = "typed Dashboard_EditPassword";
    EXPECT_EQ(kZandelDocOk, SaveAndReopen({typedEdit}));
    EXPECT_EQ(std::string::npos, saved_.find("typed Dashboard")) << "no clear text in the file";
    ASSERT_EQ(1u, prompts_->asked.size());
    EXPECT_EQ(ZandelPasswordKind::kEdit, prompts_->asked[0]);
    EXPECT_EQ(kZandelDocEditPassword, SaveAndReopen({"first edit"}));
    EXPECT_EQ(1, prompts_->invalidShown);
}

TEST_F(PagePasswordsTest, AnEmptiedRowRemovesThePasswordAndReopeningAsksNothing) {
    for (const char* name : kPasswordRows) {
        ASSERT_TRUE(TypeIntoRow(name, "")) << name;
        EXPECT_TRUE(Stored(name).IsEmpty()) << name;
        EXPECT_EQ("", Utf8(Row(name)->GetValue().GetString())) << name;
    }
    EXPECT_EQ(kZandelDocOk, SaveAndReopen({}));
    EXPECT_TRUE(prompts_->asked.empty());
    EXPECT_NE(std::string::npos, saved_.find("edit_password=\"\"")) << saved_.substr(0, 400);
}

}  // namespace
}  // namespace pagetest
