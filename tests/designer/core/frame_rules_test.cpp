// The designer frame's plain rules: titles, the save question's outcome, tool-window places, the
// save dialog's completed name, and loads that replace the document only when they succeed.
#include "designer/core/frame_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/vector/core/vector_document_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_document.h"
#include "vector/core/vector_line.h"

namespace {

using vectortest::DocumentText;
using vectortest::RecordingPrompts;
using vectortest::ScratchFolder;
using vectortest::WriteBytes;

// An empty file name gives New File, and the star sits inside the brackets, after the name.
TEST(DesignerFrameRulesTest, TitleShowsTheFileOrNewFileAndTheModifiedMark) {
    const struct {
        const char* file;
        bool modified;
        const char* title;
    } cases[] = {
        {"", false, "Gaugix Editor - [New File]"},
        {"", true, "Gaugix Editor - [New File *]"},
        {"/home/u/dial.gxf", false, "Gaugix Editor - [/home/u/dial.gxf]"},
        {"/home/u/dial.gxf", true, "Gaugix Editor - [/home/u/dial.gxf *]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.title, DesignerFrameTitle(wxString::FromUTF8(c.file), c.modified).utf8_string())
            << c.file << " " << c.modified;
    }
}

// An unmodified document goes on without a question. Otherwise Cancel stops, No goes on without
// saving, and after Yes the result of the save decides, so a caller may drop the document only
// when this returns true.
TEST(DesignerFrameRulesTest, SaveQuestionGoesOnOnlyWhenTheWorkIsSavedOrGivenUp) {
    const struct {
        bool modified;
        SaveChangesAnswer answer;
        bool saves;
        bool goesOn;
        int asked;
        int saveCalls;
    } cases[] = {
        {false, SaveChangesAnswer::kCancel, false, true, 0, 0},
        {true, SaveChangesAnswer::kCancel, true, false, 1, 0},
        {true, SaveChangesAnswer::kNo, false, true, 1, 0},
        {true, SaveChangesAnswer::kYes, true, true, 1, 1},
        // A failed save, or a Save As the user cancelled, keeps the work.
        {true, SaveChangesAnswer::kYes, false, false, 1, 1},
    };
    // The callbacks are set against the expected outcome: the first row would answer Cancel and
    // the second would save successfully, so a stray question or save call shows up in the counts.
    for (const auto& c : cases) {
        int asked = 0;
        int saveCalls = 0;
        const bool goesOn = DesignerQuerySave(
            c.modified,
            [&] {
                ++asked;
                return c.answer;
            },
            [&] {
                ++saveCalls;
                return c.saves;
            });
        SCOPED_TRACE(static_cast<int>(c.answer));
        EXPECT_EQ(c.goesOn, goesOn);
        EXPECT_EQ(c.asked, asked);
        EXPECT_EQ(c.saveCalls, saveCalls);
    }
}

TEST(DesignerFrameRulesTest, ToolWindowPlacesFollowTheFrame) {
    const DesignerRect screen = {0, 0, 1280, 1024};
    const DesignerPlace properties = PropertiesWindowPlace(screen, 300, 350);
    EXPECT_EQ(915, properties.x);
    EXPECT_EQ(469, properties.y);

    // A frame away from the origin: the properties window and the needle tester follow its
    // position, the object view's place and the needle tester's height do not.
    const DesignerRect moved = {100, 50, 801, 601};
    const DesignerPlace shifted = PropertiesWindowPlace(moved, 300, 350);
    EXPECT_EQ(100 + 801 - 40 - 300 - 1, shifted.x);
    EXPECT_EQ(50 + 601 - 120 - 350 - 1, shifted.y);
    const DesignerPlace view = ObjectViewPlace(moved);
    EXPECT_EQ(40, view.x);
    EXPECT_EQ(300, view.y);
    const DesignerPlace tester = NeedleTesterPlace(moved, 220);
    // Comes to 640: the frame's left edge 100 plus its width 801, less 40, the tester's own width
    // 220 and 1.
    EXPECT_EQ(100 + 801 - 40 - 220 - 1, tester.x);
    EXPECT_EQ(60, tester.y);
    EXPECT_EQ(10, XYPosWindowPlace().x);
    EXPECT_EQ(60, XYPosWindowPlace().y);
}

TEST(DesignerFrameRulesTest, SaveDialogCompletesTheNameBeforeAskingToReplace) {
    ScratchFolder folder;
    // Only dial.gxf exists. The dialog hands back dial without the extension, and a check on that
    // name would find nothing to replace, so the file would be overwritten unasked.
    WriteBytes(folder.Path("dial.gxf"), "old");
    const wxString typed = wxString::FromUTF8(folder.Path("dial"));
    std::vector<std::string> asked;
    int dialogs = 0;
    wxString path;
    // The first callback stands for the dialog and returns the name through its reference, the
    // second for the replace question. Both return true to go on, and path receives the completed
    // name.
    const bool chosen = ChooseSavePath(
        DesignerSaveDialog(),
        [&](wxString& name) {
            ++dialogs;
            name = typed;
            return true;
        },
        [&](const wxString& file) {
            asked.push_back(file.utf8_string());
            return true;
        },
        path);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(1, dialogs);
    EXPECT_EQ(std::vector<std::string>{folder.Path("dial.gxf")}, asked);
    EXPECT_EQ(folder.Path("dial.gxf"), path.utf8_string());
    EXPECT_STREQ("Gaugix Files (*.gxf)|*.gxf|All Files (*)|*", DesignerOpenDialog().Filter);
    EXPECT_FALSE(DesignerOpenDialog().Save);
    EXPECT_TRUE(DesignerSaveDialog().Save);
}

// A document with a tree of its own, saved to a file; and a second one that stands for the
// work open in the designer.
class DesignerLoadTest : public ::testing::Test {
protected:
    // The two documents differ in description and in tree, a line in child 1 against a container
    // in child 0, so their texts cannot match by accident and a partial replacement would show.
    void SetUp() override {
        auto* saved = new ZandelDashboard;
        auto* line = new ZandelLine;
        line->SetId("needle base");
        line->SetStartPoint({1.0, 2.0});
        saved->GetChild(1)->AddChild(line);
        saved->SetDescription("from the file");
        saved_.reset(saved);
        work_.SetDescription("the work");
        work_.GetChild(0)->AddChild(new ZandelContainer);
        // Taken last, once work_ is complete: the failure tests compare against this text, and an
        // edit of work_ after it would make them fail.
        workText_ = DocumentText(&work_);
    }
    std::string WriteDocument(const std::string& name, const std::string& text) {
        const std::string path = folder_.Path(name);
        WriteBytes(path, text);
        return path;
    }

    ScratchFolder folder_;
    RecordingPrompts prompts_;
    std::unique_ptr<ZandelDashboard> saved_;
    ZandelDashboard work_;
    std::string workText_;
};

TEST_F(DesignerLoadTest, ASuccessfulLoadReplacesTheDocument) {
    const std::string path = folder_.Path("saved.gxf");
    ASSERT_EQ(kZandelDocOk, ZandelDocumentSerializer().SaveFile(path.c_str(), saved_.get()));
    EXPECT_EQ(kZandelDocOk, LoadDesignerDocument(wxString::FromUTF8(path), work_));
    EXPECT_EQ(DocumentText(saved_.get()), DocumentText(&work_));
    EXPECT_TRUE(prompts_.asked.empty());
}

TEST_F(DesignerLoadTest, AFailedLoadKeepsTheDocument) {
    std::string good = DocumentText(saved_.get());
    // The second layer's line, as the serializer writes it, becomes a kind nobody knows.
    std::string unknownChild = good;
    const std::string lineType = "<zandel_object_type>100</zandel_object_type>";
    const size_t at = unknownChild.find(lineType);
    // std::string::replace throws when its position is npos, so a change in the serializer's text
    // has to stop the test here with a readable failure.
    ASSERT_NE(std::string::npos, at);
    unknownChild.replace(at, lineType.size(), "<zandel_object_type>200</zandel_object_type>");
    std::string wrongRoot = good;
    const size_t root = wrongRoot.find("<kst_zandel_tree>");
    ASSERT_NE(std::string::npos, root);
    // 17 and 18 are the lengths of the opening and closing tags. Both are renamed so that the file
    // stays well formed and fails for its root name, not as unreadable.
    wrongRoot.replace(root, 17, "<kst_other_tree>");
    const size_t rootEnd = wrongRoot.find("</kst_zandel_tree>");
    ASSERT_NE(std::string::npos, rootEnd);
    wrongRoot.replace(rootEnd, 18, "</kst_other_tree>");

    const struct {
        const char* name;
        std::string text;
        int code;
    } cases[] = {
        {"unknown_child.gxf", unknownChild, kZandelDocUnknownType},
        {"wrong_root.gxf", wrongRoot, kZandelDocNotDashboard},
        {"not_xml.gxf", "garbage <", kZandelDocUnreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteDocument(c.name, c.text);
        EXPECT_EQ(c.code, LoadDesignerDocument(wxString::FromUTF8(path), work_));
        // All cases load into the same work_, so a failed load may leave no trace in it. A load
        // that filled the document in place while reading would show here.
        EXPECT_EQ(workText_, DocumentText(&work_));
        EXPECT_TRUE(LoadErrorNeedsBox(c.code));
    }
    // A missing file gives the same code as one that is not XML.
    EXPECT_EQ(kZandelDocUnreadable,
              LoadDesignerDocument(wxString::FromUTF8(folder_.Path("missing.gxf")), work_));
    EXPECT_EQ(workText_, DocumentText(&work_));
}

TEST_F(DesignerLoadTest, AnEditPasswordFileAsksForTheEditPasswordOnly) {
    // Both passwords are set, so the recorded questions show which one is used: the open password
    // is not asked for, neither here nor on the second load.
    saved_->SetOpenPassword("open sesame");
    saved_->SetEditPassword("edit me");
    const std::string path = folder_.Path("locked.gxf");
    ASSERT_EQ(kZandelDocOk, ZandelDocumentSerializer().SaveFile(path.c_str(), saved_.get()));

    // A single wrong answer ends the load: one question, one message that it was invalid, and the
    // document left as it was.
    prompts_.answers = {"wrong"};
    EXPECT_EQ(kZandelDocEditPassword, LoadDesignerDocument(wxString::FromUTF8(path), work_));
    EXPECT_EQ(std::vector<ZandelPasswordKind>{ZandelPasswordKind::kEdit}, prompts_.asked);
    EXPECT_EQ(1, prompts_.invalidShown);
    EXPECT_EQ(workText_, DocumentText(&work_));
    // The serializer has told the user already.
    EXPECT_FALSE(LoadErrorNeedsBox(kZandelDocEditPassword));

    // The list of questions grows across loads, so it is cleared before those of the second one
    // are compared.
    prompts_.asked.clear();
    prompts_.answers = {"edit me"};
    EXPECT_EQ(kZandelDocOk, LoadDesignerDocument(wxString::FromUTF8(path), work_));
    EXPECT_EQ(std::vector<ZandelPasswordKind>{ZandelPasswordKind::kEdit}, prompts_.asked);
    EXPECT_EQ("from the file", std::string(work_.GetDescription().c_str()));
}

}  // namespace
