// The designer frame opened through the vector library's entry: one frame at a time, its
// titles, tool windows and View marks, the save question, and New, Open, Save and Save As with
// their failures.
#include "designer/dash_edit_frame.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/treectrl.h>

#include "designer/core/frame_rules.h"
#include "designer/core/object_tree_rules.h"
#include "designer/dash_object_properties.h"
#include "designer/dash_object_view.h"
#include "designer/designer_images.h"
#include "designer/designer_tool_windows.h"
#include "designer/zandelboard_view.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/designer/designer_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_document.h"
#include "vector/core/vector_entry.h"
#include "vector/core/vector_line.h"

namespace {

using designertest::DesignerTest;

using Lines = std::vector<std::string>;

// Two blanks of indent per level. New, a fresh frame and a loaded dashboard without drawing
// objects must all give this text.
const char kNewDocumentTree[] = "Dashboard\n  Layer (Background)\n  Layer (Foreground)\n";

// Answers are queued in prompts_ before the command that asks for them, and Take() then returns
// the questions asked. Take() also empties that log, so some tests call it just to drop lines of
// their preparation.
class DashEditFrameTest : public DesignerTest {
protected:
    // Child 0 is the background layer and child 1 the foreground layer, in the order of the tree
    // text above.
    ZandelObject* Foreground() { return frame_->GetDashboard()->GetChild(1); }
    // Adds a container to the foreground layer through the tree, which marks the document.
    void AddContainer() {
        // The command acts on the selected object, and a newly added object becomes the selection.
        // Without selecting the layer again, a second call would add inside the first container.
        Select(Foreground());
        TreeCommand(kDashMenuAddContainer);
    }
    void SaveAs(const std::string& path) {
        // The file dialog takes its answer from this queue, so the name must be there before the
        // command runs.
        prompts_.files = {path};
        FrameCommand(kDashMenuSaveAs);
    }
    wxMenuItem* MenuItem(int id) { return frame_->GetMenuBar()->FindItem(id); }
};

TEST_F(DashEditFrameTest, OpeningTwiceMakesOneFrameAndAfterACloseAFreshOne) {
    DashEditFrame* first = frame_;
    EXPECT_EQ(first->GetEditorHandle(), ZandelGetOpenEditor());
    // The second request must come back to the frame that is already open, with its document.
    ZandelOpenEditor();
    EXPECT_EQ(first, GetDashEditFrame());
    // The windows are counted because GetDashEditFrame() returns a single pointer and could not
    // reveal a second frame beside it.
    int designers = 0;
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<DashEditFrame*>(window) != nullptr) ++designers;
    }
    EXPECT_EQ(1, designers);

    // The container marks the document, otherwise the close would ask nothing and the queued
    // answer would stay unused.
    AddContainer();
    prompts_.saveAnswers = {SaveChangesAnswer::kNo};
    ASSERT_TRUE(CloseDesigner());
    EXPECT_EQ(Lines{"save question: Save Changes?"}, prompts_.Take());
    // Both ways of asking for the frame report that it is gone, so the pointer in first must not
    // be used after this.
    EXPECT_EQ(nullptr, GetDashEditFrame());
    EXPECT_EQ(nullptr, ZandelGetOpenEditor());

    ASSERT_NE(nullptr, OpenDesigner());
    EXPECT_EQ(kNewDocumentTree, TreeText()) << "a new, empty document";
    EXPECT_EQ("Gaugix Editor - [New File]", Title());
    EXPECT_FALSE(frame_->IsModified());
}

TEST_F(DashEditFrameTest, TitleFollowsTheFileAndTheModifiedMark) {
    EXPECT_EQ("Gaugix Editor - [New File]", Title());
    AddContainer();
    EXPECT_EQ("Gaugix Editor - [New File *]", Title());
    // Save on an unnamed document is Save As; a name typed without an extension gets ".gxf".
    prompts_.files = {Path("dial")};
    FrameCommand(kDashMenuSave);
    EXPECT_EQ(Lines{"file: Save Dashboard Layout"}, prompts_.Take());
    const std::string saved = Path("dial.gxf");
    EXPECT_EQ("Gaugix Editor - [" + saved + "]", Title());
    // A change after a save puts the mark back behind the path, inside the brackets.
    AddContainer();
    EXPECT_EQ("Gaugix Editor - [" + saved + " *]", Title());
    // Save writes to the name without asking.
    FrameCommand(kDashMenuSave);
    EXPECT_TRUE(prompts_.Take().empty());
    EXPECT_EQ("Gaugix Editor - [" + saved + "]", Title());
}

TEST_F(DashEditFrameTest, ToolWindowsAreMadeOnceWithTheirTitlesAndPlaces) {
    // Two of the windows share the id 10003, so an id alone does not identify a tool window; the
    // rows take their windows from the frame's getters.
    const struct {
        wxFrame* window;
        const char* className;
        const char* title;
        int id;
        bool shown;
    } windows[] = {
        {frame_->GetPropertiesFrame(), "DashObjectProperties", "Dashboard Object Properties", 10003,
         true},
        {frame_->GetObjectView(), "DashObjectView", "Dashboard Object View", 10003, true},
        {frame_->GetXYPosFrame(), "XYPosFrame", "XY Pos", 10007, true},
        {frame_->GetFloatingStatusFrame(), "FloatingStatusFrame", "Floating Status Frame", 10021,
         false},
        {frame_->GetNeedleTester(), "NeedleTesterFrame", "Needle Tester", 11000, true},
    };
    for (const auto& w : windows) {
        ASSERT_NE(nullptr, w.window) << w.title;
        EXPECT_EQ(frame_, w.window->GetParent()) << w.title;
        // This is the name in wxWidgets' own class information, which is the derived name only
        // when the class declares it through the wx macros.
        EXPECT_EQ(w.className, wxString(w.window->GetClassInfo()->GetClassName()).utf8_string())
            << w.title;
        EXPECT_EQ(w.title, w.window->GetTitle().utf8_string());
        EXPECT_EQ(w.id, w.window->GetId()) << w.title;
        EXPECT_EQ(w.shown, w.window->IsShown()) << w.title;
        EXPECT_TRUE(w.window->HasFlag(wxFRAME_TOOL_WINDOW)) << w.title;
        EXPECT_TRUE(w.window->HasFlag(wxFRAME_FLOAT_ON_PARENT)) << w.title;
    }
    EXPECT_EQ(kDashEditFrameId, frame_->GetId());
    EXPECT_EQ(kDashCanvasId, frame_->GetCanvas()->GetId());
    EXPECT_EQ(wxSize(300, 350), frame_->GetPropertiesFrame()->GetSize());

    // The places are worked out from the frame's size, so the size is set first. For the 300 wide
    // properties window x is 1280 - 64 - 300 - 1 = 915, the same sum as for the needle tester
    // below.
    frame_->SetSize(0, 0, 1280, 1024);
    frame_->PlaceToolWindows();
    EXPECT_EQ(wxPoint(915, 469), frame_->GetPropertiesFrame()->GetPosition());
    EXPECT_EQ(wxPoint(64, 512), frame_->GetObjectView()->GetPosition());
    EXPECT_EQ(wxPoint(10, 60), frame_->GetXYPosFrame()->GetPosition());
    // The tester's width is read from the window, so the expected place holds whatever width its
    // controls need.
    const int tester = frame_->GetNeedleTester()->GetSize().x;
    EXPECT_EQ(wxPoint(1280 - 64 - tester - 1, 102), frame_->GetNeedleTester()->GetPosition());
}

TEST_F(DashEditFrameTest, MenusAndIcons) {
    const struct {
        int id;
        const char* label;
        bool checked;
    } checks[] = {
        {kDashMenuViewObjectView, "&Dashboard Object View", true},
        {kDashMenuViewXYPos, "&XY Position", true},
        {kDashMenuViewProperties, "Dashboard Object &Properties", true},
        {kDashMenuViewNeedleTester, "&Needle Tester", true},
        {kDashMenuHighlightSelected, "&Highlight Selected Object", true},
        {kDashMenuHighlightChildren, "Highlight &All Children of Selected Object", false},
        {kDashMenuShowHandles, "&Show Transform Control Boxes", true},
        {kDashMenuCommitImmediately, "&Commit Transformation Changes Immediately", false},
        {kDashMenuLockAspect, "&Lock Aspect Ratio While Transforming", true},
    };
    // wxWidgets normally sends the update events in idle time. Forcing them here brings the marks
    // up to date before they are read.
    frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (const auto& c : checks) {
        wxMenuItem* item = MenuItem(c.id);
        ASSERT_NE(nullptr, item) << c.label;
        EXPECT_EQ(c.label, item->GetItemLabel().utf8_string());
        EXPECT_TRUE(item->IsCheckable()) << c.label;
        EXPECT_EQ(c.checked, item->IsChecked()) << c.label;
    }
    // The part after the tab is the keyboard shortcut, which GetItemLabel() keeps in the text.
    EXPECT_EQ("&New\tCtrl+N", MenuItem(kDashMenuNew)->GetItemLabel().utf8_string());
    EXPECT_EQ("E&xit\tAlt+F4", MenuItem(kDashMenuExit)->GetItemLabel().utf8_string());
    // An option keeps its own mark.
    MenuItem(kDashMenuHighlightChildren)->Check(true);
    // FrameCommand sends the command for an item whose mark is already set, and the handler must
    // not turn that mark back.
    FrameCommand(kDashMenuHighlightChildren);
    EXPECT_TRUE(MenuItem(kDashMenuHighlightChildren)->IsChecked());

    EXPECT_TRUE(frame_->GetIcon().IsOk());
    const wxBitmap small = LoadDesignerBitmap("images/gauge16x16.png");
    const wxBitmap large = LoadDesignerBitmap("images/gauge32x32.png");
    ASSERT_TRUE(small.IsOk());
    ASSERT_TRUE(large.IsOk());
    EXPECT_EQ(wxSize(16, 16), small.GetSize());
    EXPECT_EQ(wxSize(32, 32), large.GetSize());
    // Exact names only.
    EXPECT_FALSE(LoadDesignerBitmap("images/gauge16x16.PNG").IsOk());
    // The folder is part of the name, so the same picture is not found without "images/".
    EXPECT_FALSE(LoadDesignerIcon("gauge16x16.png").IsOk());
    EXPECT_TRUE(LoadDesignerIcon("images/gauge32x32.png").IsOk());
}

TEST_F(DashEditFrameTest, ACloseBoxHidesItsWindowAndTheViewItemShowsItAgain) {
    const struct {
        int item;
        wxFrame* window;
    } windows[] = {
        {kDashMenuViewObjectView, frame_->GetObjectView()},
        {kDashMenuViewXYPos, frame_->GetXYPosFrame()},
        {kDashMenuViewProperties, frame_->GetPropertiesFrame()},
        {kDashMenuViewNeedleTester, frame_->GetNeedleTester()},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.window->GetTitle().utf8_string());
        // A place other than the default one, so that the check after showing the window again
        // would catch a fresh placement.
        w.window->Move(120, 140);
        // Close() returns false when the handler vetoes the event. The window is then hidden
        // rather than destroyed, which is why its pointer stays usable below.
        EXPECT_FALSE(w.window->Close(false)) << "the close is refused";
        PumpWindowEvents(true);
        EXPECT_FALSE(w.window->IsShown());
        // The mark is refreshed from the window's state, so hiding through the close box must
        // clear it although no menu command ran.
        frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(MenuItem(w.item)->IsChecked());
        FrameCommand(w.item);
        EXPECT_TRUE(w.window->IsShown());
        EXPECT_EQ(wxPoint(120, 140), w.window->GetPosition());
        frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(MenuItem(w.item)->IsChecked());
        FrameCommand(w.item);
        EXPECT_FALSE(w.window->IsShown());
        // The third command leaves the window shown, as it was at the start of the round.
        FrameCommand(w.item);
    }
}

TEST_F(DashEditFrameTest, CancelAtTheSaveQuestionLeavesEverythingAsItWas) {
    AddContainer();
    const std::string before = DocumentText();
    // A usable name is waiting, so a command that went on after Cancel would open the file dialog
    // and add a line to the log.
    prompts_.files = {Path("never.gxf")};
    for (int command : {kDashMenuNew, kDashMenuOpen}) {
        // Each command uses up an answer, so the queue is filled again in each round.
        prompts_.saveAnswers = {SaveChangesAnswer::kCancel};
        FrameCommand(command);
        EXPECT_EQ(Lines{"save question: Save Changes?"}, prompts_.Take()) << command;
        EXPECT_EQ(before, DocumentText());
        EXPECT_EQ("Gaugix Editor - [New File *]", Title());
    }
    prompts_.saveAnswers = {SaveChangesAnswer::kCancel};
    EXPECT_FALSE(CloseDesigner());
    EXPECT_EQ(frame_, GetDashEditFrame());
    EXPECT_TRUE(frame_->IsShown());
    // Exit asks the same way.
    prompts_.saveAnswers = {SaveChangesAnswer::kCancel};
    FrameCommand(kDashMenuExit);
    PumpWindowEvents(true);
    EXPECT_EQ(frame_, GetDashEditFrame());
    // One question comes from the refused close and one from Exit; the loop above has already
    // taken its own.
    EXPECT_EQ(2u, prompts_.Take().size());
}

TEST_F(DashEditFrameTest, YesThenCancellingSaveAsKeepsTheWork) {
    AddContainer();
    const std::string before = DocumentText();
    for (int command : {kDashMenuNew, kDashMenuOpen}) {
        prompts_.saveAnswers = {SaveChangesAnswer::kYes};
        // An empty name stands for a cancelled file dialog.
        prompts_.files = {""};
        FrameCommand(command);
        // The order matters: the unnamed document has to be saved before New or Open may replace
        // it, so cancelling that save stops the whole command. For Open, the load dialog must not
        // appear either.
        EXPECT_EQ((Lines{"save question: Save Changes?", "file: Save Dashboard Layout"}),
                  prompts_.Take())
            << command;
        EXPECT_EQ(before, DocumentText());
        EXPECT_EQ("Gaugix Editor - [New File *]", Title());
    }
    prompts_.saveAnswers = {SaveChangesAnswer::kYes};
    prompts_.files = {""};
    EXPECT_FALSE(CloseDesigner());
    EXPECT_EQ(frame_, GetDashEditFrame());

    // A close that cannot be refused goes on after the same answers.
    prompts_.saveAnswers = {SaveChangesAnswer::kYes};
    prompts_.files = {""};
    // Unlike CloseDesigner() above, this closes the frame even though the save was cancelled, so
    // the unsaved container is lost.
    ZandelCloseEditor();
    PumpWindowEvents(true);
    EXPECT_EQ(nullptr, GetDashEditFrame());
    // The frame no longer exists, so the stale pointer is cleared.
    frame_ = nullptr;
}

TEST_F(DashEditFrameTest, YesSavesAndGoesOnNoDiscards) {
    AddContainer();
    // The text is taken before New, because New replaces the document it describes.
    const std::string work = DocumentText();
    prompts_.saveAnswers = {SaveChangesAnswer::kYes};
    prompts_.files = {Path("kept.gxf")};
    FrameCommand(kDashMenuNew);
    EXPECT_EQ(kNewDocumentTree, TreeText());
    EXPECT_EQ("Gaugix Editor - [New File]", Title());
    // The file is read into a separate root, so the comparison does not depend on what the frame
    // holds by now.
    ZandelDashboard reread;
    ASSERT_EQ(kZandelDocOk,
              ZandelDocumentSerializer().LoadFile(Path("kept.gxf").c_str(), &reread, true, true));
    EXPECT_EQ(work, vectortest::DocumentText(&reread));

    AddContainer();
    prompts_.saveAnswers = {SaveChangesAnswer::kNo};
    FrameCommand(kDashMenuNew);
    EXPECT_EQ(kNewDocumentTree, TreeText());
    EXPECT_FALSE(frame_->IsModified());
    // The former selection belonged to the discarded document, so New has to choose one in the new
    // tree.
    EXPECT_EQ(frame_->GetDashboard(), View()->GetSelectedObject()) << "the root is selected";
}

TEST_F(DashEditFrameTest, SavedAndReopenedDocumentsHaveTheSameTreeAndFields) {
    Select(Foreground());
    TreeCommand(kDashMenuAddCondition);
    // The condition just added is now selected, so the layer is selected again to make the tick
    // marks its child and not the condition's.
    Select(Foreground());
    TreeCommand(kDashMenuAddTickMarks);
    ZandelObject* ticks = Selected();
    ticks->SetId("scale");
    ticks->SetDescription("outer ring");
    // The id and description were set directly on the model, past the properties window, so the
    // labels have to be refreshed by hand before the tree text is taken.
    View()->UpdateItemLabels();
    const std::string tree = TreeText();
    const std::string document = DocumentText();
    SaveAs(Path("round trip.gxf"));
    prompts_.Take();
    ASSERT_EQ("Gaugix Editor - [" + Path("round trip.gxf") + "]", Title());

    // Nothing is queued because a saved document is replaced without a question. The check after
    // Open confirms it: the log holds the load dialog alone, so neither New nor Open asked.
    prompts_.saveAnswers = {};
    FrameCommand(kDashMenuNew);
    ASSERT_EQ(kNewDocumentTree, TreeText());
    prompts_.files = {Path("round trip.gxf")};
    FrameCommand(kDashMenuOpen);
    EXPECT_EQ(Lines{"file: Load Dashboard Layout"}, prompts_.Take());
    EXPECT_EQ(tree, TreeText());
    EXPECT_EQ(document, DocumentText());
    EXPECT_EQ("Gaugix Editor - [" + Path("round trip.gxf") + "]", Title());
    EXPECT_FALSE(frame_->IsModified());
}

TEST_F(DashEditFrameTest, ASaveThatFailsShowsTheErrorAndKeepsTheWork) {
    AddContainer();
    const std::string missing = Path("no such folder/dial.gxf");
    SaveAs(missing);
    EXPECT_EQ((Lines{"file: Save Dashboard Layout",
                     "error: Error: Error saving dashboard file: " + missing}),
              prompts_.Take());
    EXPECT_EQ("Gaugix Editor - [New File *]", Title());
    // The name is taken over only when the save works. Otherwise the next Save would go to the
    // failed path without asking.
    EXPECT_TRUE(frame_->GetFileName().empty());

    // A named document keeps its name when Save As fails, and Save to a folder that went away
    // fails the same way.
    SaveAs(Path("dial.gxf"));
    prompts_.Take();
    AddContainer();
    // The document already has a name here, so both that name and the modified mark must survive
    // the failure.
    SaveAs(missing);
    EXPECT_EQ("Gaugix Editor - [" + Path("dial.gxf") + " *]", Title());
    // Moving the file away frees its name for a folder, and a folder can't be opened for writing,
    // so the next Save fails at a path that worked before.
    ASSERT_EQ(0, rename(Path("dial.gxf").c_str(), Path("moved.gxf").c_str()));
    ASSERT_EQ(0, mkdir(Path("dial.gxf").c_str(), 0700)) << "a folder where the file was";
    // Drops the dialog and error lines of the failed Save As, leaving the log for Save alone.
    prompts_.Take();
    FrameCommand(kDashMenuSave);
    EXPECT_EQ(Lines{"error: Error: Error saving dashboard file: " + Path("dial.gxf")},
              prompts_.Take());
    EXPECT_EQ("Gaugix Editor - [" + Path("dial.gxf") + " *]", Title());
    // rmdir() removes only an empty folder, so this also shows that the failed save left nothing
    // inside.
    EXPECT_EQ(0, rmdir(Path("dial.gxf").c_str()));
}

TEST_F(DashEditFrameTest, SaveAsAsksBeforeReplacingTheCompletedName) {
    SaveAs(Path("dial.gxf"));
    prompts_.Take();
    AddContainer();
    // "dial" becomes dial.gxf, which exists: No brings the dialog back, which is cancelled.
    prompts_.files = {Path("dial"), ""};
    prompts_.replaceAnswers = {false};
    FrameCommand(kDashMenuSaveAs);
    EXPECT_EQ((Lines{"file: Save Dashboard Layout", "replace: " + Path("dial.gxf"),
                     "file: Save Dashboard Layout"}),
              prompts_.Take());
    // Nothing was written, so the mark from the added container must stay.
    EXPECT_TRUE(frame_->IsModified());
}

// A document saved for the failed loads to leave in place.
class DashEditFrameLoadTest : public DashEditFrameTest {
protected:
    void SetUp() override {
        DashEditFrameTest::SetUp();
        // Returning from the base SetUp() does not end this one. After a skip or a fatal failure
        // there may be no frame to work on.
        if (IsSkipped() || HasFatalFailure()) return;
        AddContainer();
        SaveAs(Path("work.gxf"));
        // A second container after the save makes the document both named and modified, so a
        // failed load can be checked against the path and the mark in the title.
        AddContainer();
        prompts_.Take();
        work_ = DocumentText();
        tree_ = TreeText();
        title_ = Title();
    }
    // Opens the file after answering No to the save question.
    void OpenFile(const std::string& path) {
        prompts_.saveAnswers = {SaveChangesAnswer::kNo};
        prompts_.files = {path};
        FrameCommand(kDashMenuOpen);
    }
    // The title is compared too because it carries the file name and the modified mark, which the
    // document text does not show.
    void ExpectWorkKept() {
        EXPECT_EQ(work_, DocumentText());
        EXPECT_EQ(tree_, TreeText());
        EXPECT_EQ(title_, Title());
    }

    std::string work_;
    std::string tree_;
    std::string title_;
};

TEST_F(DashEditFrameLoadTest, AFileThatDoesNotLoadKeepsTheDocumentItsNameAndState) {
    ZandelDashboard other;
    // The line gives the text an object of type 100, which is replaced below by a type the loader
    // must refuse.
    other.GetChild(0)->AddChild(new ZandelLine);
    std::string text = vectortest::DocumentText(&other);
    std::string unknown = text;
    const std::string line = "<zandel_object_type>100</zandel_object_type>";
    // Guards the replace: if the tag were missing, find() would return npos and replace() would
    // throw instead of giving a clear failure.
    ASSERT_NE(std::string::npos, unknown.find(line));
    unknown.replace(unknown.find(line), line.size(),
                    "<zandel_object_type>200</zandel_object_type>");
    std::string wrongRoot = text;
    // The outermost object a layer where the root belongs.
    const std::string rootType = "<zandel_object_type>1</zandel_object_type>";
    ASSERT_NE(std::string::npos, wrongRoot.find(rootType));
    wrongRoot.replace(wrongRoot.find(rootType), rootType.size(),
                      "<zandel_object_type>2</zandel_object_type>");
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {{"child 200.gxf", unknown}, {"wrong root.gxf", wrongRoot}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        vectortest::WriteBytes(Path(f.name), f.bytes);
        // The work is still modified after each failed load, so the second file brings the save
        // question again.
        OpenFile(Path(f.name));
        EXPECT_EQ((Lines{"save question: Save Changes?", "file: Load Dashboard Layout",
                         "error: Error: Error loading dashboard file: " + Path(f.name)}),
                  prompts_.Take());
        ExpectWorkKept();
    }
    // A later Save writes to the document's own file, never to the one that failed.
    FrameCommand(kDashMenuSave);
    // The saved file must hold the second container too, which shows that Save still wrote the
    // kept document.
    ZandelDashboard saved;
    ASSERT_EQ(kZandelDocOk,
              ZandelDocumentSerializer().LoadFile(Path("work.gxf").c_str(), &saved, true, true));
    EXPECT_EQ(work_, vectortest::DocumentText(&saved));
    // The refused file is compared byte for byte, so even a rewrite with the same meaning would be
    // noticed.
    EXPECT_EQ(unknown, vectortest::ReadBytes(Path("child 200.gxf")));
}

TEST_F(DashEditFrameLoadTest, ARefusedPasswordKeepsTheDocumentAndTheRightOneOpensIt) {
    ZandelDashboard locked;
    locked.SetOpenPassword("open");
    locked.SetEditPassword("edit");
    locked.SetDescription("locked");
    ASSERT_EQ(kZandelDocOk,
              ZandelDocumentSerializer().SaveFile(Path("locked.gxf").c_str(), &locked));

    passwords_.answers = {"guess"};
    OpenFile(Path("locked.gxf"));
    // No "error:" line follows the load dialog, unlike for a broken file. The refusal is reported
    // once, by the password side, and counted in invalidShown.
    EXPECT_EQ((Lines{"save question: Save Changes?", "file: Load Dashboard Layout"}),
              prompts_.Take())
        << "the serializer's own box says it";
    EXPECT_EQ(1, passwords_.invalidShown);
    ExpectWorkKept();

    // The first attempt left its own entry here, which would spoil the exact comparison after the
    // second.
    passwords_.asked.clear();
    passwords_.answers = {"edit"};
    OpenFile(Path("locked.gxf"));
    EXPECT_EQ(std::vector<ZandelPasswordKind>{ZandelPasswordKind::kEdit}, passwords_.asked)
        << "the edit password only";
    // The name changes only with the successful load, and there is no mark because a loaded
    // document counts as unmodified.
    EXPECT_EQ("Gaugix Editor - [" + Path("locked.gxf") + "]", Title());
    EXPECT_STREQ("locked", frame_->GetDashboard()->GetDescription().c_str());
}

TEST_F(DashEditFrameLoadTest, OpeningADashboardThatKeepsItsAspectRatioTellsAboutIt) {
    ZandelDashboard square;
    square.SetMaintainAspectRatio(true);
    ASSERT_EQ(kZandelDocOk,
              ZandelDocumentSerializer().SaveFile(Path("square.gxf").c_str(), &square));
    OpenFile(Path("square.gxf"));
    EXPECT_EQ((Lines{"save question: Save Changes?", "file: Load Dashboard Layout", "info: Info"}),
              prompts_.Take());
    EXPECT_EQ(kNewDocumentTree, TreeText()) << "the tree is rebuilt first";
    // The square dashboard is unmodified, so this Open asks nothing first, and no information box
    // follows because work.gxf does not keep its aspect ratio.
    prompts_.files = {Path("work.gxf")};
    FrameCommand(kDashMenuOpen);
    EXPECT_EQ(Lines{"file: Load Dashboard Layout"}, prompts_.Take());
}

TEST_F(DashEditFrameTest, ScreenshotOfTheDefaultDashboardWithItsToolWindows) {
    const std::string preset = std::string(ORV_DATA_DIR) + "/gaugix/default.gxf";
    prompts_.files = {preset};
    FrameCommand(kDashMenuOpen);
    ASSERT_EQ("Gaugix Editor - [" + preset + "]", Title());
    // The frame is given the size of the captured area, and the tool windows are then placed by
    // that size.
    frame_->SetSize(0, 0, 1280, 1024);
    frame_->PlaceToolWindows();
    // Without a window manager nothing keeps the floating windows above the frame.
    for (wxFrame* window : {static_cast<wxFrame*>(frame_->GetObjectView()),
                            static_cast<wxFrame*>(frame_->GetPropertiesFrame()),
                            static_cast<wxFrame*>(frame_->GetXYPosFrame()),
                            static_cast<wxFrame*>(frame_->GetNeedleTester())}) {
        window->Raise();
    }
    const std::string path = designertest::SaveScreenArea(wxRect(0, 0, 1280, 1024),
                                                          "designer_frame_default_dashboard.png");
    // An empty path means that no picture was written; the picture itself is not compared.
    EXPECT_FALSE(path.empty());
    // Selecting the layer replaces the page of the root, so the second picture shows a layer's
    // properties.
    Select(Foreground());
    const std::string properties = designertest::SaveScreenArea(
        frame_->GetPropertiesFrame()->GetScreenRect(), "designer_properties_window.png");
    EXPECT_FALSE(properties.empty());
}

}  // namespace
