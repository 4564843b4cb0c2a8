// The dashboard view: the cascade of new items, the configuration marked modified outside
// previews, the Remove All question, the layout read and written as XML, and the .vdl files
// loaded, saved, refused and chosen through the file dialogs.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include "app/core/frame_file_dialogs.h"
#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "base/base_string.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "dashboards/core/box_element.h"
#include "dashboards/core/box_layout.h"
#include "dashboards/dash_board.h"
#include "dashboards/dashboard_box.h"
#include "engine/core/obdii_pid_value.h"
#include "session/core/configuration_modified.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"

namespace {

// Exercises the dashboard view through a real window: adding and removing boxes, context menu
// commands, layouts as XML and as files, and repainting. Each test gets a 600 by 400 view, so one
// percent is 6 pixels across and 4 down. Questions and file dialogs go to scripted prompts, which
// take queued answers and record what was asked, and menu choices are queued in the same way. A
// hook counts how often the configuration is marked modified. Painting and the removal of a single
// box happen later in the event loop, so such tests wait for the effect.
std::atomic<int> gDashBoardTestModified{0};

// Calls that pass false are ignored, so the count grows with marks alone. A plain function has no
// object to keep the number in, which is why the counter lives at namespace scope.
void CountDashBoardTestModified(bool modified) {
    if (modified) ++gDashBoardTestModified;
}

// Counts the configuration marked modified for its lifetime.
class ScopedModifiedCount {
public:
    ScopedModifiedCount() {
        // The count is reset before the hook goes in, so marks from an earlier test do not carry
        // over.
        gDashBoardTestModified = 0;
        SetConfigurationModifiedHook(&CountDashBoardTestModified);
    }
    // This removes the hook instead of restoring an earlier one, so two counters must not overlap
    // in time.
    ~ScopedModifiedCount() { SetConfigurationModifiedHook(nullptr); }
    // The destructor of a copy would take the hook away while the original still counts.
    ScopedModifiedCount(const ScopedModifiedCount&) = delete;
    ScopedModifiedCount& operator=(const ScopedModifiedCount&) = delete;
    int Count() const { return gDashBoardTestModified; }
};

// A fresh folder, removed with what it holds.
class LayoutFolder {
public:
    LayoutFolder() {
        const char* base = std::getenv("TMPDIR");
        // An empty TMPDIR is treated like a missing one; otherwise the folder would land in the
        // root directory.
        std::string pattern =
            std::string(base != nullptr && *base ? base : "/tmp") + "/dash_board_test_XXXXXX";
        // mkdtemp replaces the X characters in place, so it needs a writable buffer with its own
        // terminating zero.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        // On failure the path stays empty. Made() then reports false, and the destructor has
        // nothing to remove.
        if (mkdtemp(buffer.data()) != nullptr) path_ = buffer.data();
    }
    ~LayoutFolder() {
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // Two copies would share one path, and the first to be destroyed would delete the other's
    // files.
    LayoutFolder(const LayoutFolder&) = delete;
    LayoutFolder& operator=(const LayoutFolder&) = delete;

    bool Made() const { return !path_.empty(); }
    wxString Path(const std::string& name) const { return wxString::FromUTF8(path_ + "/" + name); }
    // The order of a directory iterator is unspecified, so callers compare a single name or turn
    // the result into a set. Subfolders are listed but not entered.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

// Reads the bytes unchanged, without newline conversion. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadLayoutBytes(const wxString& path) {
    std::ifstream in(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteLayoutBytes(const wxString& path, const std::string& bytes) {
    // Truncation matters when the name is already taken, since leftover bytes of a longer file
    // would otherwise follow the new ones.
    std::ofstream out(path.fn_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A dashboard view whose context menu runs the queued commands instead of popping up.
class MenuDashBoard : public DashBoard {
public:
    using DashBoard::DashBoard;
    // Command ids still to be chosen, taken from the front, one for each time the menu opens.
    std::vector<int> choices;

protected:
    void PopUpContextMenu(wxMenu& menu, const wxPoint&) override {
        // With nothing queued the menu acts as if the user had closed it without a choice.
        if (choices.empty()) return;
        // The command is built by hand in place of the one a real menu would send. ProcessEvent
        // runs the handler at once, so its effects are in place when ShowContextMenu returns.
        wxCommandEvent chosen(wxEVT_MENU, choices.front());
        // The id is taken off the queue before the handler runs, so a menu opened from within the
        // handler would not repeat the same command.
        choices.erase(choices.begin());
        chosen.SetEventObject(&menu);
        GetEventHandler()->ProcessEvent(chosen);
    }
};

// A layout as XML text, parsed, with its serialised form.
class LayoutXml {
public:
    explicit LayoutXml(const std::string& text)
        : document_(LoadXmlDocumentFromText(BaseString(text.c_str()))) {}
    // Starts an empty document with a root of its own, as the target for WriteLayout.
    LayoutXml() : document_(XmlNewDocument()) { XmlCreateRootElement(document_, "tab_state"); }
    // The object owns the document, so handles from Document() and Root() must not be used after
    // it is gone.
    ~LayoutXml() { XmlDeleteDocument(document_); }
    LayoutXml(const LayoutXml&) = delete;
    LayoutXml& operator=(const LayoutXml&) = delete;

    XmlDocumentHandle Document() const { return document_; }
    XmlElementHandle Root() const { return XmlGetRootElement(document_); }
    // The printed text is what tests compare when two layouts have to be equal as a whole,
    // including element order and number forms.
    std::string Printed() const {
        BaseString text;
        EXPECT_TRUE(SaveXmlDocumentToText(text, document_));
        return text.c_str();
    }

private:
    XmlDocumentHandle document_;
};

// A box element of the value-text kind, as the item writes it.
std::string ValueTextBoxXml(const char* element, const char* rect, const char* caption,
                            const char* pid) {
    // Caption and PID go in without escaping, so callers must not pass characters such as "&" or
    // "<". The element name is a parameter because it selects the kind of the box, which lets
    // tests try other letter cases and unknown names.
    return std::string("<") + element + "><rect_double>" + rect +
           "</rect_double><value_text_info><caption>" + caption +
           "</caption><dashboard_parameter><unique_id>" + pid +
           "</unique_id><unit_system>1</unit_system></dashboard_parameter></value_text_info></" +
           element + ">";
}

// In percent of the view. At 600 by 400 this places the box at 60, 80 with a size of 180 by 160
// pixels.
const char kSpeedRect[] = "<x>10</x><y>20</y><width>30</width><height>40</height>";
const char kRpmRect[] = "<x>50</x><y>5</y><width>25</width><height>25</height>";

class DashBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_TRUE(folder_.Made());
        frame_ = new wxFrame(nullptr, wxID_ANY, "dashboard", wxPoint(40, 40), wxDefaultSize);
        // The frame is the parent and destroys the view with itself, so the fixture deletes
        // neither pointer directly.
        view_ = new MenuDashBoard(frame_, wxID_ANY);
        // Set before any test code runs, so that no real message box or file dialog can open and
        // block the run.
        view_->SetBoxPrompts(&prompts_);
        // The view fills the client area as the frame's single child. Pixel checks depend on this
        // exact size, and the window system may apply it late, hence the wait below.
        frame_->SetClientSize(wxSize(600, 400));
        frame_->Show();
        ASSERT_TRUE(guitest::WaitFor([this] { return view_->GetClientSize() == wxSize(600, 400); },
                                     "the view to take the frame's client area"));
        ASSERT_TRUE(guitest::WaitUntilPainted(frame_));
    }
    // Destroying a top-level window is deferred to the event loop. Draining the events here lets
    // the window go while the item kinds and prompts it uses, which are members of the fixture,
    // still exist. The frame is null when SetUp ended early.
    void TearDown() override {
        if (frame_ != nullptr) frame_->Destroy();
        guitest::DrainEvents();
    }

    // The cast is unchecked. It holds for the gauge, graph and table kinds, which the fixture
    // registers as value-text items, and the index must name an existing box because GetBoxAt
    // gives null past the end.
    ValueTextDashboardItem& Item(int index) const {
        return *static_cast<ValueTextDashboardItem*>(view_->GetBoxAt(index)->GetItemInfo());
    }
    // A value-text box of the kind at the percent rectangle, showing pid under caption.
    void AddValueBox(int32_t kind, const PercentRect& rect, const char* caption, const char* pid) {
        // The record is filled in directly, with unit system 1. The box is not laid out
        // afterwards, so tests that look at pixels or painting call RelayoutBoxes once their boxes
        // are added.
        DashboardBox* box = view_->AddBox(kind);
        box->SetPercentRect(rect);
        ValueTextDashboardItem& item = *static_cast<ValueTextDashboardItem*>(box->GetItemInfo());
        item.caption = caption;
        item.parameter.unique_id = pid;
        item.parameter.unit_system = 1;
    }
    // Captions in box order, a short way to check both which boxes are left and how they are
    // ordered.
    std::vector<wxString> Captions() const {
        std::vector<wxString> captions;
        for (int i = 0; i < view_->GetBoxCount(); ++i)
            captions.push_back(view_->GetBoxAt(i)->GetCaption());
        return captions;
    }
    // The view's state as text. Taking it before and after a save and load shows whether something
    // was lost.
    std::string WrittenLayout() const {
        LayoutXml written;
        view_->WriteLayout(written.Root());
        return written.Printed();
    }
    // A layout file of the given root holding the given boxes, as plain XML.
    wxString PlainLayoutFile(const std::string& name, const std::string& root,
                             const std::string& boxes) {
        // Writes text rather than the block stream that SaveLayoutFile produces. The root name is
        // a parameter so that tests can try other letter cases and a wrong root.
        const wxString path = folder_.Path(name);
        WriteLayoutBytes(path, "<?xml version=\"1.0\" ?>\n<" + root +
                                   "><virtual_dashboard_layout>" + boxes +
                                   "</virtual_dashboard_layout></" + root + ">\n");
        return path;
    }
    void ExpectAsked(size_t index, const wxString& text, const wxString& caption, long style) {
        // A fatal check in a helper leaves just the helper, so the index is protected here but the
        // calling test goes on.
        ASSERT_GT(prompts_.asked.size(), index);
        EXPECT_EQ(prompts_.asked[index].text, text);
        EXPECT_EQ(prompts_.asked[index].caption, caption);
        EXPECT_EQ(prompts_.asked[index].style, style);
        EXPECT_EQ(prompts_.asked[index].parent, view_);
    }
    void Choose(int menuId) {
        // The choice must be queued first, because the menu is answered while ShowContextMenu is
        // still running.
        view_->choices.push_back(menuId);
        view_->ShowContextMenu(nullptr, 1, 1);
    }

    // These are members, so they are constructed before SetUp creates the view and destroyed after
    // TearDown has removed it. Boxes of these kinds can therefore be created and used at any point
    // in a test.
    ScopedDashboardItemKind gauges_{ValueTextDashboardKind(kDashKindGauge)};
    ScopedDashboardItemKind graphs_{ValueTextDashboardKind(kDashKindGraph)};
    ScopedDashboardItemKind tables_{ValueTextDashboardKind(kDashKindTable)};
    ScopedModifiedCount modified_;
    LayoutFolder folder_;
    // Tests queue answers and files and then look at asked and fileDialogs. A test that runs
    // several cases clears the recorded lists between them.
    ScriptedBoxPrompts prompts_;
    wxFrame* frame_ = nullptr;
    MenuDashBoard* view_ = nullptr;
};

constexpr long kDashErrorStyle = wxOK | wxICON_ERROR | wxCENTRE;

// Each new item moves 5 percent down and to the right. Items 0 to 10 reach from 0 to 50 percent,
// and the twelfth, i = 11, starts at 0 again.
TEST_F(DashBoardTest, TwelveNewItemsCascadeToFiftyPercentAndStartAgain) {
    EXPECT_STREQ(view_->GetClassInfo()->GetClassName(), L"DashBoard");
    for (int i = 0; i < 12; ++i) view_->AddItem(kDashKindGauge);
    ASSERT_EQ(view_->GetBoxCount(), 12);
    // Exactly one mark per added item.
    EXPECT_EQ(modified_.Count(), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const int step = i % 11;
        DashboardBox* box = view_->GetBoxAt(i);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetItemInfo()->GetKind(), kDashKindGauge);
        const BoxRect pixels = box->GetPixelRect();
        // Five percent of 600 is 30 pixels and of 400 is 20. The size of 150 by 100 is a quarter
        // of the view in each direction.
        EXPECT_EQ(pixels.X, 30 * step);
        EXPECT_EQ(pixels.Y, 20 * step);
        EXPECT_EQ(pixels.Width, 150);
        EXPECT_EQ(pixels.Height, 100);
        EXPECT_DOUBLE_EQ(box->GetPercentRect().X, 5.0 * step);
        EXPECT_DOUBLE_EQ(box->GetPercentRect().Y, 5.0 * step);
    }
    EXPECT_EQ(view_->GetBoxAt(12), nullptr);
}

TEST_F(DashBoardTest, ChangesMarkTheConfigurationOnATabAndNeverInAPreview) {
    const wxString saved = folder_.Path("one.vdl");
    {
        // Saves a known layout for the LoadLayoutFile step below. This happens before the loop
        // takes its first count, so marks made here do not matter.
        LayoutXml one("<f><virtual_dashboard_layout>" +
                      ValueTextBoxXml("gauge", kSpeedRect, "Speed", "SAE.VSS") +
                      "</virtual_dashboard_layout></f>");
        view_->ReadLayout(one.Root());
        ASSERT_TRUE(view_->SaveLayoutFile(saved));
    }
    LayoutXml layout("<f><virtual_dashboard_layout>" +
                     ValueTextBoxXml("graph", kRpmRect, "Revs", "SAE.RPM") +
                     "</virtual_dashboard_layout></f>");
    // The steps run in this order on one view and build on each other: SetItemInfo edits the gauge
    // that AddItem just appended, and Remove All leaves an empty view for ClearLayout. Saving is
    // the one step that must not mark anything on a tab.
    const struct {
        const char* name;
        bool marks;
        std::function<void()> change;
    } changes[] = {
        {"AddItem", true, [&] { view_->AddItem(kDashKindGauge); }},
        {"SetItemInfo", true,
         [&] {
             ValueTextDashboardItem info(kDashKindGauge);
             info.caption = "Edited";
             view_->SetItemInfo(view_->GetBoxCount() - 1, info);
         }},
        {"a box removed", true,
         [&] {
             const int before = view_->GetBoxCount();
             prompts_.answers = {wxYES};
             // The box disappears later through the event loop, so the count is checked by waiting
             // instead of right away.
             view_->GetBoxAt(before - 1)->Remove();
             EXPECT_TRUE(guitest::WaitFor([&] { return view_->GetBoxCount() == before - 1; },
                                          "the box to go"));
         }},
        {"ReadLayout", true, [&] { view_->ReadLayout(layout.Root()); }},
        {"LoadLayoutFile", true, [&] { EXPECT_TRUE(view_->LoadLayoutFile(saved)); }},
        {"Remove All", true,
         [&] {
             prompts_.answers = {wxYES};
             view_->RemoveAllBoxes();
         }},
        {"ClearLayout", true, [&] { view_->ClearLayout(); }},
        {"SaveLayoutFile", false,
         [&] { EXPECT_TRUE(view_->SaveLayoutFile(folder_.Path("other.vdl"))); }},
    };
    for (bool preview : {false, true}) {
        // The same view switches to preview for the second round, so the boxes and the hook stay
        // the same and just the mode differs.
        view_->SetPreviewMode(preview);
        EXPECT_EQ(view_->IsPreview(), preview);
        view_->AddItem(kDashKindGauge);
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(c.name) + (preview ? " in a preview" : " on a tab"));
            // Counted anew for each step, after the extra AddItem above, so that one does not hide
            // a step that fails to mark.
            const int before = modified_.Count();
            c.change();
            if (c.marks && !preview) {
                // A step may mark more than once, as replacing a layout can involve several
                // changes, so the check asks for an increase and not for a number.
                EXPECT_GT(modified_.Count(), before);
            } else {
                EXPECT_EQ(modified_.Count(), before);
            }
        }
    }
    // The last answer was queued for Remove All in the preview round, so an empty queue shows that
    // a preview still asks its question.
    EXPECT_TRUE(prompts_.answers.empty());
}

TEST_F(DashBoardTest, RemoveAllAsksAndOnlyYesEmptiesTheView) {
    const struct {
        const char* name;
        int answer;
        int boxesAfter;
    } cases[] = {{"No", wxNO, 2}, {"Yes", wxYES, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with exactly two boxes, whatever the previous answer left.
        view_->ClearLayout();
        view_->AddItem(kDashKindGauge);
        view_->AddItem(kDashKindGraph);
        prompts_.asked.clear();
        prompts_.answers = {c.answer};
        const int before = modified_.Count();
        // Goes through the menu command rather than calling RemoveAllBoxes, so the link from menu
        // to question is covered too.
        Choose(kBoxMenuRemoveAll);
        ASSERT_EQ(prompts_.asked.size(), 1u);
        ExpectAsked(0, "Are you sure you want to remove all the items from this dashboard?",
                    "Confirm", wxYES_NO | wxICON_EXCLAMATION | wxCENTRE);
        EXPECT_EQ(view_->GetBoxCount(), c.boxesAfter);
        // Removing both boxes counts as one change, not one for each box, and a No leaves the
        // configuration unmarked.
        EXPECT_EQ(modified_.Count() - before, c.answer == wxYES ? 1 : 0);
    }
}

TEST_F(DashBoardTest, ALayoutFileKeepsTheBoxesTheirOrderFractionsAndRecords) {
    // The fractions are exact in binary and need at most six decimals, 0.015625 being 1/64. That
    // is why the checks below can compare with EXPECT_EQ after a trip through text.
    AddValueBox(kDashKindGraph, {12.5, 7.25, 33.125, 20.5}, "Engine speed", "SAE.RPM");
    AddValueBox(kDashKindGauge, {0.015625, 60.75, 25, 39.25}, "Vehicle speed", "SAE.VSS");
    // The "&" has to be escaped on writing and restored on reading, or the file would not load
    // with the same caption.
    AddValueBox(kDashKindTable, {50.5, 0.5, 49.5, 99.5}, "Coolant & oil", "SAE.ECT");
    view_->RelayoutBoxes();
    // Taken before the view is changed, for the comparison at the end of the test.
    const std::string written = WrittenLayout();
    const wxString path = folder_.Path("three.vdl");
    ASSERT_TRUE(view_->SaveLayoutFile(path));
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_EQ(ReadLayoutBytes(path).substr(0, 4), "KSTF") << "a block stream";

    // Whatever the view holds is replaced.
    view_->GetBoxAt(0)->Destroy();
    // Together with the destroyed first box this makes the view differ from the file in number,
    // order and kinds before the load.
    view_->AddItem(kDashKindGauge);
    prompts_.asked.clear();
    ASSERT_TRUE(view_->LoadLayoutFile(path));
    EXPECT_TRUE(prompts_.asked.empty());
    ASSERT_EQ(view_->GetBoxCount(), 3);
    const struct {
        int32_t kind;
        PercentRect rect;
        const char* caption;
        const char* pid;
    } expected[] = {
        {kDashKindGraph, {12.5, 7.25, 33.125, 20.5}, "Engine speed", "SAE.RPM"},
        {kDashKindGauge, {0.015625, 60.75, 25, 39.25}, "Vehicle speed", "SAE.VSS"},
        {kDashKindTable, {50.5, 0.5, 49.5, 99.5}, "Coolant & oil", "SAE.ECT"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        DashboardBox* box = view_->GetBoxAt(i);
        EXPECT_EQ(box->GetItemInfo()->GetKind(), expected[i].kind);
        EXPECT_EQ(box->GetPercentRect().X, expected[i].rect.X);
        EXPECT_EQ(box->GetPercentRect().Y, expected[i].rect.Y);
        EXPECT_EQ(box->GetPercentRect().Width, expected[i].rect.Width);
        EXPECT_EQ(box->GetPercentRect().Height, expected[i].rect.Height);
        // The pixels are worked out by the view from the expected percentages, so this checks that
        // loading also placed the boxes and did not just store their records.
        const BoxRect placed = view_->PercentToPixelRect(expected[i].rect);
        EXPECT_EQ(box->GetPixelRect().X, placed.X);
        EXPECT_EQ(box->GetPixelRect().Height, placed.Height);
        EXPECT_EQ(Item(i).caption, expected[i].caption);
        EXPECT_EQ(Item(i).parameter.unique_id, expected[i].pid);
        EXPECT_EQ(Item(i).parameter.unit_system, 1);
    }
    // The whole layout as text, which also catches differences in fields the loop above does not
    // look at.
    EXPECT_EQ(WrittenLayout(), written);
}

TEST_F(DashBoardTest, PlainXmlAndARootInAnyLetterCaseLoad) {
    // The second box is spelled "Graph", so element names are also matched without regard to
    // letter case.
    const std::string boxes = ValueTextBoxXml("gauge", kSpeedRect, "Speed", "SAE.VSS") +
                              ValueTextBoxXml("Graph", kRpmRect, "Revs", "SAE.RPM");
    LayoutXml shouting("<VIRTUAL_DASHBOARD_LAYOUT_FILE><virtual_dashboard_layout>" + boxes +
                       "</virtual_dashboard_layout></VIRTUAL_DASHBOARD_LAYOUT_FILE>");
    // Saved through SaveXmlDocument instead of the view, because the view would write its own root
    // name and not the upper case one.
    const wxString packed = folder_.Path("shouting.vdl");
    ASSERT_TRUE(SaveXmlDocument(packed.fn_str(), shouting.Document(), 1));
    const struct {
        const char* name;
        wxString path;
    } cases[] = {
        {"plain XML", PlainLayoutFile("plain.vdl", "virtual_dashboard_layout_file", boxes)},
        {"plain XML, mixed case root",
         PlainLayoutFile("mixed.vdl", "Virtual_Dashboard_Layout_File", boxes)},
        {"block stream, upper case root", packed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view_->ClearLayout();
        // A box of another kind that the load must replace: if it stayed, the captions and the
        // count below would not match.
        view_->AddItem(kDashKindTable);
        EXPECT_TRUE(view_->LoadLayoutFile(c.path));
        EXPECT_TRUE(prompts_.asked.empty());
        EXPECT_EQ(Captions(), (std::vector<wxString>{"Speed", "Revs"}));
        ASSERT_EQ(view_->GetBoxCount(), 2);
        EXPECT_EQ(view_->GetBoxAt(1)->GetItemInfo()->GetKind(), kDashKindGraph);
        // 10 percent of 600 and 20 percent of 400.
        EXPECT_EQ(view_->GetBoxAt(0)->GetPixelRect().X, 60);
        EXPECT_EQ(view_->GetBoxAt(0)->GetPixelRect().Y, 80);
    }
}

TEST_F(DashBoardTest, AnUnreadableFileIsReportedAndLeavesTheBoxes) {
    const std::string boxes = ValueTextBoxXml("gauge", kSpeedRect, "Speed", "SAE.VSS");
    AddValueBox(kDashKindGauge, {0, 0, 30, 30}, "Kept", "SAE.MAP");
    view_->RelayoutBoxes();
    const wxString good = folder_.Path("good.vdl");
    ASSERT_TRUE(view_->SaveLayoutFile(good));
    // A valid stream made by the view itself, so that cutting it in half is the one thing wrong
    // with it.
    const std::string packed = ReadLayoutBytes(good);
    const wxString plain = PlainLayoutFile("plain.vdl", "virtual_dashboard_layout_file", boxes);
    const std::string text = ReadLayoutBytes(plain);

    const wxString truncatedPacked = folder_.Path("truncated.vdl");
    WriteLayoutBytes(truncatedPacked, packed.substr(0, packed.size() / 2));
    const wxString truncatedPlain = folder_.Path("truncated_plain.vdl");
    // The last 40 characters are the newline, the 32 characters of the root's end tag and 7
    // characters of the layout's end tag, so the boxes are complete but the document is not
    // closed.
    WriteLayoutBytes(truncatedPlain, text.substr(0, text.size() - 40));
    const wxString notXml = folder_.Path("notes.vdl");
    WriteLayoutBytes(notXml, "Gauge at the top left, revs beside it.\n");
    const wxString empty = folder_.Path("empty.vdl");
    WriteLayoutBytes(empty, "");
    const struct {
        const char* name;
        wxString path;
    } cases[] = {
        {"another root", PlainLayoutFile("other.vdl", "virtual_dashboard_layout", boxes)},
        {"a truncated block stream", truncatedPacked},
        {"truncated XML", truncatedPlain},
        {"not XML", notXml},
        {"an empty file", empty},
        {"a missing file", folder_.Path("missing.vdl")},
    };
    // The pointer is kept so that the loop can tell an untouched box from one that was removed and
    // built again with the same content.
    DashboardBox* kept = view_->GetBoxAt(0);
    const BoxRect keptRect = kept->GetPixelRect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prompts_.asked.clear();
        // The error box also takes an answer, so one is queued for each case.
        prompts_.answers = {wxOK};
        const int before = modified_.Count();
        EXPECT_FALSE(view_->LoadLayoutFile(c.path));
        ASSERT_EQ(prompts_.asked.size(), 1u);
        ExpectAsked(0, "Invalid virtual dashboard layout file!", "Error", kDashErrorStyle);
        ASSERT_EQ(view_->GetBoxCount(), 1);
        EXPECT_EQ(view_->GetBoxAt(0), kept);
        EXPECT_EQ(kept->GetCaption(), "Kept");
        EXPECT_EQ(kept->GetPixelRect().Width, keptRect.Width);
        // A refused file must not mark the configuration, since nothing in the view changed.
        EXPECT_EQ(modified_.Count(), before);
    }
}

// A file with the accepted root but no virtual_dashboard_layout inside is not an error: it counts
// as an empty layout, replaces the boxes and marks the configuration, all without a message.
TEST_F(DashBoardTest, TheRightRootWithoutALayoutEmptiesTheView) {
    view_->AddItem(kDashKindGauge);
    view_->AddItem(kDashKindGraph);
    const wxString path = folder_.Path("bare.vdl");
    WriteLayoutBytes(path,
                     "<virtual_dashboard_layout_file><layout/></virtual_dashboard_layout_file>");
    const int before = modified_.Count();
    EXPECT_TRUE(view_->LoadLayoutFile(path));
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_EQ(view_->GetBoxCount(), 0);
    EXPECT_GT(modified_.Count(), before);
}

TEST_F(DashBoardTest, ReadAndWriteLayoutRoundTripAndSkipElementsThatNameNoKind) {
    // Five child elements, of which "dial" and the loose rect_double name no registered kind. They
    // are skipped without ending the read, so the graph after them still arrives.
    LayoutXml state("<dynamic_tab_item_data><virtual_dashboard_layout>" +
                    ValueTextBoxXml("gauge", kSpeedRect, "Speed", "SAE.VSS") +
                    ValueTextBoxXml("dial", kSpeedRect, "Unknown", "SAE.MAF") +
                    ValueTextBoxXml("TABLE", kRpmRect, "Revs", "SAE.RPM") +
                    "<rect_double><x>1</x></rect_double>" +
                    ValueTextBoxXml("graph",
                                    "<x>80</x><y>10</y><width>40</width><height>25</height>",
                                    "Wide", "SAE.MAF") +
                    "</virtual_dashboard_layout></dynamic_tab_item_data>");
    view_->AddItem(kDashKindGraph);
    view_->ReadLayout(state.Root());
    EXPECT_EQ(Captions(), (std::vector<wxString>{"Speed", "Revs", "Wide"}));
    ASSERT_EQ(view_->GetBoxCount(), 3);
    EXPECT_EQ(view_->GetBoxAt(1)->GetItemInfo()->GetKind(), kDashKindTable);
    // The scroll area reaches the box that sticks out on the right (480 + 240).
    EXPECT_GE(view_->GetVirtualSize().x, 720);

    LayoutXml written;
    view_->WriteLayout(written.Root());
    XmlElementHandle layout = XmlFindChildElement(written.Root(), "virtual_dashboard_layout");
    ASSERT_NE(layout, nullptr);
    // The skipped elements are not kept for writing, so three come out of the five read, and
    // "TABLE" returns in lower case as "table".
    ASSERT_EQ(XmlCountChildElements(layout), 3u);
    EXPECT_STREQ(XmlGetElementName(XmlGetChildElement(layout, 0)), "gauge");
    EXPECT_STREQ(XmlGetElementName(XmlGetChildElement(layout, 1)), "table");
    EXPECT_STREQ(XmlGetElementName(XmlGetChildElement(layout, 2)), "graph");

    // The written layout reads back to the same layout, on another view of another size.
    auto* other = new DashBoard(frame_, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    other->ReadLayout(written.Root());
    LayoutXml again;
    other->WriteLayout(again.Root());
    EXPECT_EQ(again.Printed(), written.Printed());
    other->Destroy();

    // No layout element: the view is emptied.
    LayoutXml bare("<dynamic_tab_item_data/>");
    view_->ReadLayout(bare.Root());
    EXPECT_EQ(view_->GetBoxCount(), 0);
    LayoutXml emptyWritten;
    view_->WriteLayout(emptyWritten.Root());
    // An empty view still writes its layout element, with no boxes in it.
    EXPECT_NE(XmlFindChildElement(emptyWritten.Root(), "virtual_dashboard_layout"), nullptr);
}

// The limited write runs in a child, where the view's prompts are copies: its exit status
// tells what the save answered and asked.
TEST_F(DashBoardTest, AFailedSaveIsReportedAndLeavesThePreviousFile) {
    AddValueBox(kDashKindGauge, {0, 0, 30, 30}, "First", "SAE.VSS");
    const wxString path = folder_.Path("layout.vdl");
    ASSERT_TRUE(view_->SaveLayoutFile(path));
    // The exact bytes of the last good save, against which the file is compared after the failed
    // one.
    const std::string previous = ReadLayoutBytes(path);
    // Two more boxes make the next save differ from the file, so an unchanged file later cannot be
    // the result of a successful save.
    AddValueBox(kDashKindGraph, {30, 0, 30, 30}, "Second", "SAE.RPM");
    AddValueBox(kDashKindTable, {60, 0, 30, 30}, "Third", "SAE.ECT");

    prompts_.answers = {wxOK};
    // The folder does not exist, so the file cannot be created. This is the simple failure; the
    // one below happens in the middle of writing.
    EXPECT_FALSE(view_->SaveLayoutFile(folder_.Path("missing/layout.vdl")));
    ASSERT_EQ(prompts_.asked.size(), 1u);
    ExpectAsked(0, "Error saving virtual dashboard layout file!", "Error", kDashErrorStyle);
    prompts_.asked.clear();

    // The child inherits copies of the stdio buffers. Flushing them first keeps pending output
    // from being printed twice.
    fflush(nullptr);
    // The size limit applies to a whole process, and an ordinary process cannot raise a lowered
    // hard limit again, so it is set in a child that then ends.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that the save can report.
        signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 100 bytes.
        const rlimit limit = {100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        prompts_.answers = {wxOK};
        const bool saved = view_->SaveLayoutFile(path);
        const bool reported =
            prompts_.asked.size() == 1 &&
            prompts_.asked[0].text == "Error saving virtual dashboard layout file!" &&
            prompts_.asked[0].style == kDashErrorStyle;
        // _exit skips the destructors and the rest of the test run. With a normal return the
        // child's copy of the fixture would delete the folder that the parent still checks.
        _exit(saved ? 1 : reported ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so this is checked before the status is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved anyway, 2: not reported";
    EXPECT_EQ(ReadLayoutBytes(path), previous);
    // The folder holds just the original file, so the failed save left no partial or temporary
    // file beside it.
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"layout.vdl"});

    // Without the limit the same save replaces the file.
    ASSERT_TRUE(view_->SaveLayoutFile(path));
    // The file now holds three boxes instead of one.
    EXPECT_NE(ReadLayoutBytes(path), previous);
    EXPECT_TRUE(prompts_.asked.empty());
}

TEST_F(DashBoardTest, SaveLayoutAddsTheExtensionThenAsksBeforeReplacing) {
    const std::string old = "old layout";
    // typed holds the name picked in each successive dialog, with an empty one for cancel, and
    // answers holds the replies to the replace question.
    const struct {
        const char* name;
        bool existing;
        std::vector<wxString> typed;
        std::vector<int> answers;
        const char* written;  // the file that gets the layout; none: nothing written
        size_t questions;
    } cases[] = {
        {"a new name", false, {"trip"}, {}, "trip.vdl", 0},
        {"over trip.vdl, Yes", true, {"trip"}, {wxYES}, "trip.vdl", 1},
        {"over trip.vdl, No, then cancelled", true, {"trip", ""}, {wxNO}, nullptr, 1},
        {"over trip.vdl, No, then another name", true, {"trip", "trip2"}, {wxNO}, "trip2.vdl", 1},
        {"an extension of its own", false, {"trip.xml"}, {}, "trip.xml", 0},
        {"cancelled", false, {""}, {}, nullptr, 0},
    };
    view_->AddItem(kDashKindGauge);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a file written by one case cannot raise the replace
        // question in the next.
        LayoutFolder folder;
        const wxString trip = folder.Path("trip.vdl");
        if (c.existing) WriteLayoutBytes(trip, old);
        prompts_.asked.clear();
        prompts_.fileDialogs.clear();
        // Answers are set to what the case needs, and the checks further down require that both
        // queues were used up, so a question or dialog left out would be noticed.
        prompts_.answers = c.answers;
        for (const wxString& typed : c.typed)
            prompts_.files.push_back(typed.empty() ? typed : folder.Path(typed.ToStdString()));

        Choose(kBoxMenuSaveLayout);
        // A No leads back to the file dialog instead of ending the command, which is why those
        // cases expect two dialogs.
        ASSERT_EQ(prompts_.fileDialogs.size(), c.typed.size());
        for (const ScriptedBoxPrompts::FileDialog& dialog : prompts_.fileDialogs) {
            EXPECT_STREQ(dialog.def.Title, "Save Virtual Dashboard Layout");
            EXPECT_STREQ(dialog.def.Filter,
                         "Virtual Dashboard Layouts (*.vdl)|*.vdl|All Files (*.*)|*");
            EXPECT_TRUE(dialog.def.Save);
            EXPECT_EQ(dialog.parent, view_);
        }
        ASSERT_EQ(prompts_.asked.size(), c.questions);
        // The question names trip.vdl although "trip" was typed, so the extension is added before
        // the check for an existing file. Without that order a file could be replaced unasked.
        if (c.questions > 0)
            ExpectAsked(0, ReplaceFileQuestion(trip), "Confirm",
                        wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE);
        EXPECT_TRUE(prompts_.answers.empty());
        EXPECT_TRUE(prompts_.files.empty());

        std::set<std::string> expectedEntries;
        if (c.existing) expectedEntries.insert("trip.vdl");
        if (c.written != nullptr) {
            // Inserting a name that is already present changes nothing, so replacing trip.vdl
            // still expects one entry.
            expectedEntries.insert(c.written);
            EXPECT_EQ(ReadLayoutBytes(folder.Path(c.written)).substr(0, 4), "KSTF");
        }
        // Wherever the existing file was not the one written, whether after a cancel or under
        // another name, its old content must be intact.
        if (c.existing && (c.written == nullptr || std::string(c.written) != "trip.vdl")) {
            EXPECT_EQ(ReadLayoutBytes(trip), old);
        }
        const std::vector<std::string> entries = folder.Entries();
        // Comparing the whole folder also catches a stray file, such as one saved under the name
        // without its extension.
        EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()), expectedEntries);
    }
}

TEST_F(DashBoardTest, LoadLayoutOpensTheChosenFileAndCancelKeepsTheView) {
    const wxString path = PlainLayoutFile("revs.vdl", "virtual_dashboard_layout_file",
                                          ValueTextBoxXml("graph", kRpmRect, "Revs", "SAE.RPM"));
    view_->AddItem(kDashKindGauge);
    DashboardBox* before = view_->GetBoxAt(0);
    // An empty name stands for a cancelled dialog.
    prompts_.files = {""};
    Choose(kBoxMenuLoadLayout);
    ASSERT_EQ(prompts_.fileDialogs.size(), 1u);
    EXPECT_STREQ(prompts_.fileDialogs[0].def.Title, "Load Virtual Dashboard Layout");
    EXPECT_STREQ(prompts_.fileDialogs[0].def.Filter,
                 "Virtual Dashboard Layouts (*.vdl)|*.vdl|All Files (*.*)|*");
    EXPECT_FALSE(prompts_.fileDialogs[0].def.Save);
    EXPECT_EQ(prompts_.fileDialogs[0].parent, view_);
    ASSERT_EQ(view_->GetBoxCount(), 1);
    // The same pointer, so cancelling did not rebuild the box either.
    EXPECT_EQ(view_->GetBoxAt(0), before);

    // Now a real file is chosen and its single graph replaces the gauge.
    prompts_.files = {path};
    Choose(kBoxMenuLoadLayout);
    EXPECT_EQ(Captions(), std::vector<wxString>{"Revs"});
    EXPECT_TRUE(prompts_.asked.empty());
}

TEST_F(DashBoardTest, DataCallsReachEveryItemOnceAndAForcedRedrawRendersAfresh) {
    for (int i = 0; i < 3; ++i) view_->AddItem(kDashKindGauge);
    // Two updates and one reset give different numbers, so calls that reached the wrong method or
    // one item twice would show in the counters.
    view_->UpdateAllData();
    view_->UpdateAllData();
    view_->ResetAllData();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Item(i).updates, 2);
        EXPECT_EQ(Item(i).resets, 1);
    }

    // The counting items record how often their static layer is rendered and their dynamic part
    // drawn. They use a kind of their own because the fixture's three kinds are already registered
    // as value-text items.
    ScopedDashboardItemKind counting(CountingDashboardItemKind(kDashKindMap));
    view_->ClearLayout();
    view_->AddItem(kDashKindMap);
    view_->AddItem(kDashKindMap);
    const auto counted = [&](int index) -> CountingDashboardItem& {
        return *static_cast<CountingDashboardItem*>(view_->GetBoxAt(index)->GetItemInfo());
    };
    // The first paint renders the static layers, so the starting counts are taken after it.
    ASSERT_TRUE(guitest::WaitUntilPainted(frame_));
    const int statics[] = {counted(0).staticRenders, counted(1).staticRenders};
    const int dynamics[] = {counted(0).dynamicDraws, counted(1).dynamicDraws};
    // An unforced redraw draws the dynamic part again and reuses the static layer, so the static
    // counts must stay where they were.
    view_->RedrawAll(false);
    ASSERT_TRUE(guitest::WaitFor(
        [&] {
            return counted(0).dynamicDraws > dynamics[0] && counted(1).dynamicDraws > dynamics[1];
        },
        "the boxes repainted"));
    EXPECT_EQ(counted(0).staticRenders, statics[0]);
    EXPECT_EQ(counted(1).staticRenders, statics[1]);
    // A forced redraw drops the static layers. The repaint comes later through the event loop, so
    // the test waits until both counts have risen.
    view_->RedrawAll(true);
    ASSERT_TRUE(guitest::WaitFor(
        [&] {
            return counted(0).staticRenders > statics[0] && counted(1).staticRenders > statics[1];
        },
        "the static layers rendered afresh"));
}

// What the dashboard tab does on every refresh: the items take the frame, the boxes repaint
// and each shows its parameter's value in the current frame.
TEST_F(DashBoardTest, AfterAnUpdateAndARedrawEachItemShowsTheCurrentFrame) {
    // The log below is built from nothing, so frames left by an earlier test must go first.
    LogFileApiClear();
    LogFile log;
    SetCurrentLogFile(&log);
    log.SetStartTime(1700000000000ll);
    for (int frame = 0; frame < 2; ++frame) {
        log.BeginFrame(1700000000000ll + 100 * frame);
        ObdiiPidValue rpm;
        rpm.UniqueId = "SAE.RPM";
        rpm.PidValueType = ObdiiPidValue::kTypeNumber;
        // Both unit systems get the same number, 1000 in the first frame and 2000 in the second,
        // so the RPM text does not depend on the system chosen.
        rpm.EnglishValue = rpm.MetricValue = 1000 + 1000 * frame;
        log.AddPidValue(rpm);
        ObdiiPidValue gear;
        gear.UniqueId = "SAE.GEAR";
        gear.PidValueType = ObdiiPidValue::kTypeText;
        // The texts differ between the systems. The boxes use unit system 1, so "second" and
        // "third" are expected and not "2nd" and "3rd".
        gear.EnglishValueString = frame == 0 ? "second" : "third";
        gear.MetricValueString = frame == 0 ? "2nd" : "3rd";
        log.AddPidValue(gear);
        log.EndFrame();
    }
    AddValueBox(kDashKindGauge, {0, 0, 40, 40}, "Revs", "SAE.RPM");
    AddValueBox(kDashKindGraph, {50, 0, 40, 40}, "Gear", "SAE.GEAR");
    view_->RelayoutBoxes();
    const struct {
        uint32_t frame;
        const char* rpm;
        const char* gear;
    } steps[] = {{0, "1000", "second"}, {1, "2000", "third"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.frame);
        log.SetCurrentFrameIndex(step.frame);
        // The update comes before the redraw, so that the repaint shows values from the frame just
        // selected. Repainting is asynchronous, hence the wait on the text last drawn.
        view_->UpdateAllData();
        view_->RedrawAll(false);
        EXPECT_TRUE(guitest::WaitFor(
            [&] { return Item(0).lastDrawnText == step.rpm && Item(1).lastDrawnText == step.gear; },
            "the boxes to show the frame"));
    }
    // One update for each of the two steps: repainting alone does not count as an update.
    EXPECT_EQ(Item(0).updates, 2);
    EXPECT_TRUE(SaveWindowScreenshot(frame_, "dash_board_current_frame.png"));
    // The log is a local variable, so the global pointer is cleared before it goes out of scope.
    SetCurrentLogFile(nullptr);
    LogFileApiClear();
}

}  // namespace
