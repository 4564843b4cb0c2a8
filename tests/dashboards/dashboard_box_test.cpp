// The dashboard box on a host view: its item by kind (registered or stand-in), the settings
// command on a working copy, removal after asking, zooming outside previews, the layout
// element read and written, and a screenshot of an item's text areas.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <wx/image.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_stand_in_item.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"

namespace {

// Rectangles are compared as text, "x,y,width,height", so that a failure prints all four numbers.
std::string BoxRectText(const BoxRect& r) {
    return std::to_string(r.X) + "," + std::to_string(r.Y) + "," + std::to_string(r.Width) + "," +
           std::to_string(r.Height);
}

std::string DashRectText(const DashRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

wxColour BoxPixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

CountingDashboardItem& Counting(DashboardBox* box) {
    return *static_cast<CountingDashboardItem*>(box->GetItemInfo());
}

// An XML document parsed from text and printed back, for comparing serialised forms.
class BoxXmlDocument {
public:
    explicit BoxXmlDocument(const char* text) : document_(LoadXmlDocumentFromText(text)) {}
    // An empty layout root, under which a box's WriteXml adds its element.
    BoxXmlDocument() : document_(XmlNewDocument()) { XmlCreateRootElement(document_, "layout"); }
    ~BoxXmlDocument() { XmlDeleteDocument(document_); }
    // The destructor deletes the document, so a copy would delete it a second time.
    BoxXmlDocument(const BoxXmlDocument&) = delete;
    BoxXmlDocument& operator=(const BoxXmlDocument&) = delete;

    XmlElementHandle Root() const { return XmlGetRootElement(document_); }
    XmlElementHandle First() const { return XmlGetChildElement(Root(), 0); }
    std::string Printed() const {
        BaseString text;
        // A non-fatal check, because the fatal assertions of GoogleTest cannot be used in a
        // function that returns a value.
        EXPECT_TRUE(SaveXmlDocumentToText(text, document_));
        return text.c_str();
    }

private:
    XmlDocumentHandle document_;
};

class DashboardBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        frame_ = new DashboardHostFrame(wxSize(600, 400));
        view_ = frame_->GetView();
        ASSERT_TRUE(frame_->ShowAndWait());
        // Parks the pointer in the screen's corner, away from the boxes, so that the later move
        // onto a box produces the motion event ClickBox waits for.
        sim_.MouseMove(0, 0);
    }
    void TearDown() override {
        if (frame_ != nullptr) frame_->Destroy();
        // The frame is deleted from the event loop, so the pending events are run before the next
        // test opens its own.
        guitest::DrainEvents();
    }

    // Presses and releases the left button at (x, y) of the box with real input. The counts
    // outlive the call: the handlers stay bound to a box that lives on.
    void ClickBox(DashboardBox* box, int x, int y) {
        auto motions = std::make_shared<int>(0), presses = std::make_shared<int>(0),
             releases = std::make_shared<int>(0);
        auto counter = [](std::shared_ptr<int> count) {
            return [count](wxMouseEvent& e) {
                ++*count;
                // Passes the event on, so the box's own handlers still act on it; without this the
                // counter would swallow the click.
                e.Skip();
            };
        };
        box->Bind(wxEVT_MOTION, counter(motions));
        box->Bind(wxEVT_LEFT_DOWN, counter(presses));
        // A press soon after an earlier one may arrive as a double click instead of a plain press,
        // so both are counted as presses.
        box->Bind(wxEVT_LEFT_DCLICK, counter(presses));
        box->Bind(wxEVT_LEFT_UP, counter(releases));
        sim_.MouseMove(box->ClientToScreen(wxPoint(x, y)));
        // Simulated input arrives through the event loop, so every step waits for its event before
        // the next one is sent. A failed wait leaves this helper, but not the test that called it.
        ASSERT_TRUE(guitest::WaitFor([&] { return *motions > 0; }, "the pointer on the box"));
        sim_.MouseDown();
        ASSERT_TRUE(guitest::WaitFor([&] { return *presses > 0; }, "the press"));
        sim_.MouseUp();
        ASSERT_TRUE(guitest::WaitFor([&] { return *releases > 0; }, "the release"));
    }

    DashboardHostFrame* frame_ = nullptr;
    DashboardHostView* view_ = nullptr;
    wxUIActionSimulator sim_;
};

TEST_F(DashboardBoxTest, TheBoxAnswersFromItsItem) {
    ScopedDashboardItemKind graph(CountingDashboardItemKind(kDashKindGraph));
    // Only "Graph" has a translation here, so the kind name below must have gone through the
    // translations, while "Box" and "Table" come back as they are.
    ScopedTestTranslations translations(std::map<std::string, std::string>{{"Graph", "Grafik"}});
    DashboardBox* box = frame_->AddBox(kDashKindGraph, {20, 20, 200, 150});
    EXPECT_STREQ(box->GetClassInfo()->GetClassName(), L"DashboardBox");
    EXPECT_TRUE(box->IsKindOf(wxCLASSINFO(Box)));
    ASSERT_EQ(box->GetItemInfo()->GetKind(), kDashKindGraph);
    EXPECT_EQ(dynamic_cast<DashboardStandInItem*>(box->GetItemInfo()), nullptr);
    Counting(box).description = "Vehicle speed";
    Counting(box).bestSize = wxSize(320, 240);
    EXPECT_EQ(box->GetCaption(), "Vehicle speed");
    EXPECT_EQ(box->GetKindName(), "Grafik");
    EXPECT_EQ(box->GetBestBoxSize(), wxSize(320, 240));

    // The content rectangle is the item's, in the paint bitmap's coordinates; the static layer
    // is rendered once.
    const wxImage picture = box->PaintBitmap().ConvertToImage();
    // Taken after the first bitmap and compared after the second one, so it does not matter how
    // often the item was rendered before.
    const int renders = Counting(box).staticRenders;
    EXPECT_GE(renders, 1);
    const BoxRect content = box->GetParts().Content;
    EXPECT_EQ(DashRectText(box->GetItemInfo()->GetRect()),
              std::to_string(content.X) + "," + std::to_string(content.Y) + "," +
                  std::to_string(content.Width) + "," + std::to_string(content.Height));
    // The top left pixel of the content has the item's fill, so the rectangle is right in the
    // bitmap as well as in the numbers.
    EXPECT_EQ(BoxPixel(picture, content.X, content.Y), Counting(box).fill);
    box->PaintBitmap();
    EXPECT_EQ(Counting(box).staticRenders, renders);

    box->SetItemDirty(true);
    EXPECT_TRUE(box->GetItemInfo()->IsDirty());
    box->SetItemDirty(false);
    EXPECT_FALSE(box->GetItemInfo()->IsDirty());

    // Kind 0 and a kind without registration: stand-ins, with the box's kind name.
    DashboardBox* none = frame_->AddBox(0, {240, 20, 150, 100});
    // No Table kind is registered in this test, so this box stands for the case of a known kind
    // without a registration.
    DashboardBox* table = frame_->AddBox(kDashKindTable, {240, 140, 150, 100});
    for (DashboardBox* standIn : {none, table})
        ASSERT_NE(dynamic_cast<DashboardStandInItem*>(standIn->GetItemInfo()), nullptr);
    EXPECT_EQ(none->GetKindName(), "Box");
    EXPECT_EQ(table->GetKindName(), "Table");
    EXPECT_EQ(table->GetCaption(), "Table");
    EXPECT_EQ(table->GetItemInfo()->GetKind(), kDashKindTable);
}

TEST_F(DashboardBoxTest, ARegistrationReplacesAnEarlierOneUntilItIsUndone) {
    // Builds registrations that differ only in the description their items start with, so the
    // caption of a new box tells which registration made its item.
    auto describedKind = [](const wxString& description) {
        DashboardItemKind kind = CountingDashboardItemKind(kDashKindMap);
        kind.createForBox = [description](DashboardBox&) {
            auto item = std::make_unique<CountingDashboardItem>(kDashKindMap);
            item->description = description;
            return item;
        };
        return kind;
    };
    // The kind must be free at the start: the outer scope then has nothing to restore, and its end
    // has to remove the entry.
    ASSERT_EQ(FindDashboardItemKind(kDashKindMap), nullptr);
    {
        ScopedDashboardItemKind first(describedKind("first"));
        {
            ScopedDashboardItemKind second(describedKind("second"));
            EXPECT_EQ(frame_->AddBox(kDashKindMap, {0, 0, 100, 100})->GetCaption(), "second");
        }
        // The inner scope has ended and put the first registration back, so a new box is made from
        // it again.
        EXPECT_EQ(frame_->AddBox(kDashKindMap, {0, 0, 100, 100})->GetCaption(), "first");
    }
    EXPECT_EQ(FindDashboardItemKind(kDashKindMap), nullptr);
    DashboardBox* unregistered = frame_->AddBox(kDashKindMap, {0, 0, 100, 100});
    EXPECT_NE(dynamic_cast<DashboardStandInItem*>(unregistered->GetItemInfo()), nullptr);
    EXPECT_EQ(unregistered->GetCaption(), "Map");
}

TEST_F(DashboardBoxTest, SettingsOkAppliesTheWorkingCopyAndCancelChangesNothing) {
    struct Case {
        const char* name;
        bool preview, ok;
        int modified;
    };
    // The edits are the same in all three cases. A preview takes them over on OK just as a
    // dashboard does, but is not marked as modified.
    const Case cases[] = {
        {"OK", false, true, 1},
        {"OK in a preview", true, true, 0},
        {"Cancel", false, false, 0},
    };
    for (const Case& c : cases) {
        DashboardItemKind kind = CountingDashboardItemKind(kDashKindGauge);
        kind.dialogTitle = "Gauge Settings";
        kind.dialogId = 10176;
        // Declared before the callbacks, which capture it by reference and compare with it,
        // although the box is created only after the kind is registered.
        DashboardBox* box = nullptr;
        int runs = 0;
        // Both start at the opposite of the expected value, so a callback that never runs cannot
        // pass the checks.
        bool busyWhileMaking = false, busyWhileRunning = true;
        // The original factory is copied first, because kind.create is replaced by a function that
        // calls it; calling kind.create from there would recurse without end.
        const auto make = kind.create;
        kind.create = [&] {
            busyWhileMaking = wxIsBusy();
            return make();
        };
        kind.runSettings = [&](wxWindow* parent, const DashboardSettingsDialogSetup& setup,
                               DashboardItemInfo& workingCopy) {
            ++runs;
            busyWhileRunning = wxIsBusy();
            EXPECT_EQ(parent, box) << c.name;
            // The kind holds the English title, so the dialog setup must have translated it.
            EXPECT_EQ(setup.title, "Reglages de jauge") << c.name;
            EXPECT_EQ(setup.id, 10176) << c.name;
            EXPECT_EQ(setup.size, wxDefaultSize) << c.name;
            EXPECT_EQ(setup.style, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                       wxMAXIMIZE_BOX | wxCLIP_CHILDREN)
                << c.name;
            auto& copy = static_cast<CountingDashboardItem&>(workingCopy);
            // The dialog must work on an object of its own; editing the box's item directly would
            // leave Cancel nothing to go back to.
            EXPECT_NE(&copy, box->GetItemInfo()) << c.name;
            EXPECT_EQ(copy.setting, 3) << "a copy of the item " << c.name;
            EXPECT_EQ(copy.description, "Coolant") << c.name;
            // The dialog's edits, some of which the box puts right.
            copy.setting = 7;
            copy.description = "Coolant temperature";
            // Kind, rectangle and dirty flag belong to the box and not to the dialog. These
            // deliberately wrong values must not reach the item, as the checks after ShowSettings
            // confirm.
            copy.SetKind(99);
            copy.SetRect(DashRect{1, 2, 3, 4});
            copy.SetDirty(false);
            return c.ok;
        };
        // Registered once the kind is complete. It ends with the loop pass, together with the
        // locals its callbacks refer to.
        ScopedDashboardItemKind gauge(kind);
        ScopedTestTranslations translations(
            std::map<std::string, std::string>{{"Gauge Settings", "Reglages de jauge"}});
        view_->preview = c.preview;
        view_->modified = 0;
        box = frame_->AddBox(kDashKindGauge, {20, 20, 240, 180});
        Counting(box).setting = 3;
        Counting(box).description = "Coolant";
        // Painting renders the static layer and leaves the item clean, so a dirty flag seen later
        // can only come from the settings command.
        box->PaintBitmap();
        const DashRect pixels = box->GetItemInfo()->GetRect();
        const int renders = Counting(box).staticRenders;
        ASSERT_FALSE(box->GetItemInfo()->IsDirty()) << c.name;

        box->ShowSettings();
        ASSERT_EQ(runs, 1) << c.name;
        EXPECT_TRUE(busyWhileMaking) << c.name;
        EXPECT_FALSE(busyWhileRunning) << "the dialog runs without the busy cursor " << c.name;
        EXPECT_FALSE(wxIsBusy()) << c.name;
        EXPECT_EQ(view_->modified, c.modified) << c.name;
        CountingDashboardItem& item = Counting(box);
        EXPECT_EQ(item.GetKind(), kDashKindGauge) << c.name;
        // The working copy came back with the rectangle 1,2,3,4, yet the item keeps the one it was
        // laid out with.
        EXPECT_EQ(DashRectText(item.GetRect()), DashRectText(pixels)) << c.name;
        EXPECT_EQ(item.setting, c.ok ? 7 : 3) << c.name;
        EXPECT_EQ(box->GetCaption(), c.ok ? "Coolant temperature" : "Coolant") << c.name;
        // The working copy was set clean, so after OK the box itself must have marked the item
        // dirty.
        EXPECT_EQ(item.IsDirty(), c.ok) << c.name;
        // The next paint renders the static layer again after OK, and only then.
        box->PaintBitmap();
        // With one rendering before the dialog, the count is 2 after OK and still 1 after Cancel.
        EXPECT_EQ(item.staticRenders, renders + (c.ok ? 1 : 0)) << c.name;
        // The box goes while its kind is still registered, and the events are run so that the next
        // case starts with an empty view.
        box->Destroy();
        guitest::DrainEvents();
    }
}

TEST_F(DashboardBoxTest, RemoveAsksAndOnYesMarksTheViewAndTheBoxGoes) {
    ScopedTestTranslations translations(std::map<std::string, std::string>{
        {"Are you sure you want to remove this dashboard item?", "Wirklich entfernen?"},
        {"Confirm", "Bestaetigen"}});
    DashboardBox* box = frame_->AddBox(kDashKindGauge, {20, 20, 240, 180});
    // The box has to be on the screen before its button can be clicked with real input.
    ASSERT_TRUE(guitest::WaitUntilPainted(frame_));

    view_->prompts.answers = {wxNO};
    box->Remove();
    // Fatal on a mismatch, because the first question is read next. The reference to it is not
    // used after the second question, whose push may move the vector's elements.
    ASSERT_EQ(view_->prompts.asked.size(), 1u);
    const ScriptedBoxPrompts::Asked& asked = view_->prompts.asked[0];
    EXPECT_EQ(asked.text, "Wirklich entfernen?");
    EXPECT_EQ(asked.caption, "Bestaetigen");
    EXPECT_EQ(asked.style, wxYES_NO | wxICON_EXCLAMATION | wxCENTRE);
    EXPECT_EQ(asked.parent, box);
    // Gives a delayed removal the chance to run; the box count after it then proves that No keeps
    // the box.
    guitest::DrainEvents();
    EXPECT_EQ(view_->GetBoxCount(), 1);
    EXPECT_EQ(view_->modified, 0);

    // Yes, from the box's own Close button: the box goes after its handler has returned.
    view_->prompts.answers = {wxYES};
    const BoxRect close = box->GetParts().Close;
    ASSERT_FALSE(close.IsAbsent());
    // The click goes to the middle of the button, half its width and height in from its corner.
    ClickBox(box, close.X + close.Width / 2, close.Y + close.Height / 2);
    EXPECT_EQ(view_->prompts.asked.size(), 2u);
    EXPECT_EQ(view_->modified, 1);
    // The view is marked at once, but the box leaves later through the event loop, so its
    // disappearance is waited for.
    ASSERT_TRUE(guitest::WaitFor([&] { return view_->GetBoxCount() == 0; }, "the box to go"));
}

TEST_F(DashboardBoxTest, AZoomingKindZoomsOnADashboardButNotInAPreview) {
    DashboardItemKind kind = CountingDashboardItemKind(kDashKindGraph);
    // The cast holds because this function is called with items of its own kind, which the kind's
    // factories create as CountingDashboardItems.
    kind.zoomIn = [](DashboardItemInfo& item) {
        ++static_cast<CountingDashboardItem&>(item).zoomIns;
    };
    kind.zoomOut = [](DashboardItemInfo& item) {
        ++static_cast<CountingDashboardItem&>(item).zoomOuts;
    };
    ScopedDashboardItemKind graph(kind);
    // Registered without zoom functions, as the counterpart that must show no zoom buttons.
    ScopedDashboardItemKind gauge(CountingDashboardItemKind(kDashKindGauge));
    DashboardBox* zooming = frame_->AddBox(kDashKindGraph, {20, 20, 240, 180});
    DashboardBox* plain = frame_->AddBox(kDashKindGauge, {300, 20, 240, 180});
    ASSERT_TRUE(guitest::WaitUntilPainted(frame_));

    EXPECT_TRUE(zooming->CanZoom());
    EXPECT_FALSE(plain->CanZoom());
    EXPECT_TRUE(plain->GetParts().ZoomIn.IsAbsent());
    // A copy taken while the buttons exist. The preview check at the end needs the old button
    // position, which the box no longer reports by then.
    const BoxParts parts = zooming->GetParts();
    ASSERT_FALSE(parts.ZoomIn.IsAbsent());
    ASSERT_FALSE(parts.ZoomOut.IsAbsent());
    // Three pixels in from the corner lies on the button itself and not on its edge.
    ClickBox(zooming, parts.ZoomIn.X + 3, parts.ZoomIn.Y + 3);
    EXPECT_EQ(Counting(zooming).zoomIns, 1);
    ClickBox(zooming, parts.ZoomOut.X + 3, parts.ZoomOut.Y + 3);
    EXPECT_EQ(Counting(zooming).zoomOuts, 1);
    // Called directly, since there is no button to click: a kind without zoom functions must take
    // the calls and do nothing.
    plain->ZoomIn();
    plain->ZoomOut();
    EXPECT_EQ(Counting(plain).zoomIns + Counting(plain).zoomOuts, 0);

    // In a preview the zooming kind shows no zoom buttons, and a click there zooms nothing.
    view_->preview = true;
    EXPECT_FALSE(zooming->CanZoom());
    EXPECT_TRUE(zooming->GetParts().ZoomIn.IsAbsent());
    EXPECT_TRUE(zooming->GetParts().ZoomOut.IsAbsent());
    // Redraws the box without its buttons before the same place is clicked again.
    zooming->Refresh();
    ClickBox(zooming, parts.ZoomIn.X + 3, parts.ZoomIn.Y + 3);
    // Still 1 from the click made before the preview, so the old button position no longer reacts.
    EXPECT_EQ(Counting(zooming).zoomIns, 1);
}

TEST_F(DashboardBoxTest, StandInGaugeIsWrittenBackUnchangedDrawsNothingAndHasNoDialog) {
    // The gauge must be unregistered here, as a registered kind would read the element with its
    // own item.
    ASSERT_EQ(FindDashboardItemKind(kDashKindGauge), nullptr);
    const char* text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?><layout><Gauge><rect_double><x>12.500000</x><y>10</y><width>30.250000</width>"
        "<height>40</height></rect_double><gauge_info version=\"3\"><style>2</style>"
        "<dashboard_parameter><unique_id>SAE.RPM</unique_id><unit_system>1</unit_system>"
        "</dashboard_parameter><note>a &amp; b</note></gauge_info><extra/></Gauge></layout>";
    BoxXmlDocument read(text);
    ASSERT_NE(read.First(), nullptr);
    // The box starts with kind 0 and has to become a gauge through the element's name.
    DashboardBox* box = frame_->AddBox(0, {0, 0, 50, 50});
    ASSERT_TRUE(box->ReadXml(read.First()));
    DashboardItemInfo* item = box->GetItemInfo();
    ASSERT_NE(dynamic_cast<DashboardStandInItem*>(item), nullptr);
    EXPECT_EQ(item->GetKind(), kDashKindGauge);
    EXPECT_EQ(box->GetKindName(), "Gauge");
    const PercentRect percent = box->GetPercentRect();
    EXPECT_DOUBLE_EQ(percent.X, 12.5);
    EXPECT_DOUBLE_EQ(percent.Width, 30.25);
    // The percentages are taken of the 600 by 400 view: 12.5 percent of 600 is 75, 10 percent of
    // 400 is 40, 30.25 percent of 600 is 181.5 and cut to 181, and 40 percent of 400 is 160.
    EXPECT_EQ(BoxRectText(box->GetPixelRect()), "75,40,181,160");

    // Written back: the same element, named in lower case.
    BoxXmlDocument written;
    box->WriteXml(written.Root());
    std::string expected(text);
    // Lowers the G in the opening and closing tag, one character further in for the closing one
    // because of its slash. The brackets in the search text keep gauge_info out of it.
    for (const char* name : {"<Gauge>", "</Gauge>"})
        expected.replace(expected.find(name) + (name[1] == '/' ? 2 : 1), 1, "g");
    // The expected text is parsed and printed by the same functions as the result, so differences
    // in formatting cannot fail the comparison.
    EXPECT_EQ(written.Printed(), BoxXmlDocument(expected.c_str()).Printed());
    // The item keeps its own copies: the document read can go.
    { BoxXmlDocument gone(text); }

    // Nothing drawn on the content: the box's frame colour throughout.
    const wxImage picture = box->PaintBitmap().ConvertToImage();
    const BoxRect content = box->GetParts().Content;
    const wxColour frameColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME);
    // Counts the differing pixels and checks the sum once, so a failure gives one message instead
    // of one per pixel.
    int others = 0;
    for (int x = content.X; x < content.X + content.Width; ++x)
        for (int y = content.Y; y < content.Y + content.Height; ++y)
            if (BoxPixel(picture, x, y) != frameColour) ++others;
    EXPECT_EQ(others, 0);

    // No dialog, no zoom, no question; a modal dialog would fail the test at its deadline.
    box->ShowSettings();
    // The box must not leave a busy cursor behind when its kind has no dialog to show.
    EXPECT_FALSE(wxIsBusy());
    EXPECT_FALSE(box->CanZoom());
    EXPECT_EQ(view_->modified, 0);
    EXPECT_TRUE(view_->prompts.asked.empty());
}

TEST_F(DashboardBoxTest, ReadingAnElementGivesTheItemOfItsNameAndPlacesTheBox) {
    ScopedDashboardItemKind gauge(CountingDashboardItemKind(kDashKindGauge));
    ScopedDashboardItemKind map(CountingDashboardItemKind(kDashKindMap));
    struct Case {
        const char* xml;
        int32_t kind;
        const char* pixels;
    };
    const Case cases[] = {
        // Placed without recomputing the percents (74 pixels would be 12.33 percent) and
        // without growing the scroll area to the box reaching past the view.
        {"<Gauge><rect_double><x>12.34</x><y>25</y><width>95</width><height>20</height>"
         "</rect_double></Gauge>",
         kDashKindGauge, "74,100,570,80"},
        {"<MAP/>", kDashKindMap, "0,0,150,100"},
    };
    // "Gauge" and "MAP" also show that the case of an element's name does not matter. The box
    // always starts as a gauge, so the second case changes its kind.
    for (const Case& c : cases) {
        BoxXmlDocument read(c.xml);
        DashboardBox* box = frame_->AddBox(kDashKindGauge, {10, 10, 100, 100});
        const PercentRect expected = ReadBoxPercentRect(read.Root());
        // Taken before reading, to show that placing the box leaves the scroll area alone.
        const wxSize virtualSize = view_->GetVirtualSize();
        ASSERT_TRUE(box->ReadXml(read.Root())) << c.xml;
        CountingDashboardItem& item = Counting(box);
        EXPECT_EQ(item.GetKind(), c.kind) << c.xml;
        // Here the box element is the document's root, and the item must get that very element and
        // not a child of it.
        EXPECT_EQ(item.readFrom, read.Root()) << "the item reads its record from the box element";
        // For the first case, 12.34 percent of 600 is 74.04 and cut to 74, and 95 percent is 570,
        // so the box ends at 644, past the 600 pixels of the view. The empty MAP element has no
        // rectangle and gets a quarter of the view each way, 150 by 100.
        EXPECT_EQ(BoxRectText(box->GetPixelRect()), c.pixels) << c.xml;
        EXPECT_TRUE(box->GetPercentRect() == expected) << c.xml;
        EXPECT_EQ(view_->GetVirtualSize(), virtualSize) << c.xml;
        box->Destroy();
        guitest::DrainEvents();
    }

    // A name that is no kind: false, and the box keeps its item and place.
    BoxXmlDocument unknown("<speedometer><rect_double><x>50</x></rect_double></speedometer>");
    DashboardBox* box = frame_->AddBox(kDashKindGauge, {10, 10, 100, 100});
    const DashboardItemInfo* before = box->GetItemInfo();
    const PercentRect percent = box->GetPercentRect();
    EXPECT_FALSE(box->ReadXml(unknown.Root()));
    // The same address as before, so the item was not even replaced by an equal one.
    EXPECT_EQ(box->GetItemInfo(), before);
    EXPECT_TRUE(box->GetPercentRect() == percent);
    EXPECT_EQ(BoxRectText(box->GetPixelRect()), "10,10,100,100");
}

TEST_F(DashboardBoxTest, WrittenElementHoldsThePercentRectangleAndTheItemsRecord) {
    DashboardItemKind kind = CountingDashboardItemKind(kDashKindTable);
    ScopedDashboardItemKind table(kind);
    DashboardBox* box = frame_->AddBox(kDashKindTable, {0, 0, 100, 100});
    // Chosen to show both ways of writing a number: 12.5, 0.125 and 33.333333 come out with six
    // decimals, while the whole number 50 has none.
    box->SetPercentRect(PercentRect{12.5, 0.125, 33.333333, 50});
    BoxXmlDocument written;
    box->WriteXml(written.Root());
    // Written a second time to show that each call adds an element and does not replace the one
    // already there.
    box->WriteXml(written.Root());
    EXPECT_EQ(XmlCountChildElements(written.Root()), 2u);
    XmlElementHandle element = written.First();
    EXPECT_STREQ(XmlGetElementName(element), "table");
    XmlElementHandle rect = XmlFindChildElement(element, "rect_double");
    EXPECT_STREQ(XmlGetChildText(rect, "x"), "12.500000");
    EXPECT_STREQ(XmlGetChildText(rect, "y"), "0.125000");
    EXPECT_STREQ(XmlGetChildText(rect, "width"), "33.333333");
    EXPECT_STREQ(XmlGetChildText(rect, "height"), "50");

    // Read back by another box: the same rectangle, fractions kept.
    DashboardBox* other = frame_->AddBox(kDashKindTable, {0, 0, 100, 100});
    // The element still belongs to the written document, which therefore has to live until this
    // read is done.
    ASSERT_TRUE(other->ReadXml(element));
    EXPECT_DOUBLE_EQ(other->GetPercentRect().X, 12.5);
    EXPECT_DOUBLE_EQ(other->GetPercentRect().Y, 0.125);

    // A box of kind 0 has no element to write.
    BoxXmlDocument none;
    // Kind 0 has no element name, so the root stays without children.
    frame_->AddBox(0, {0, 0, 50, 50})->WriteXml(none.Root());
    EXPECT_EQ(XmlCountChildElements(none.Root()), 0u);
}

TEST_F(DashboardBoxTest, SetItemInfoCopiesByKindAndRefreshFollowsTheKind) {
    int refreshes = 0, forced = 0;
    DashboardItemKind kind = CountingDashboardItemKind(kDashKindTable);
    // Counts the calls and, separately, the forced ones, to show that the box passes its force
    // argument on.
    kind.refresh = [&](DashboardBox&, DashboardItemInfo&, bool force) {
        ++refreshes;
        if (force) ++forced;
    };
    ScopedDashboardItemKind table(kind);
    DashboardBox* box = frame_->AddBox(kDashKindTable, {0, 0, 200, 150});
    CountingDashboardItem copy(kDashKindTable);
    copy.setting = 11;
    copy.description = "Fuel trims";
    // The kind is registered, so its copy function assigns the whole item, and the setting and
    // description arrive along with the base fields.
    box->SetItemInfo(copy);
    EXPECT_EQ(Counting(box).setting, 11);
    EXPECT_EQ(box->GetCaption(), "Fuel trims");

    // Reset because adding the box or setting its item may already have refreshed it.
    refreshes = forced = 0;
    box->RefreshContent(false);
    box->RefreshContent(true);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(forced, 1);

    // A stand-in takes the base fields only.
    DashboardBox* standIn = frame_->AddBox(kDashKindGauge, {220, 0, 200, 150});
    CountingDashboardItem gauge(kDashKindGauge);
    gauge.SetRect(DashRect{5, 6, 7, 8});
    gauge.SetDirty(false);
    standIn->SetItemInfo(gauge);
    EXPECT_EQ(DashRectText(standIn->GetItemInfo()->GetRect()), "5,6,7,8");
    EXPECT_FALSE(standIn->GetItemInfo()->IsDirty());
    EXPECT_NE(dynamic_cast<DashboardStandInItem*>(standIn->GetItemInfo()), nullptr);
}

// An item whose dynamic layer draws three text areas: auto-sized, right-bottom justified and
// rotated by 90 degrees.
CountingDashboardItem* AddTextAreaBox(DashboardHostFrame* frame, DashboardBox** box) {
    *box = frame->AddBox(kDashKindGauge, {20, 20, 440, 320});
    // Needs the gauge kind registered with counting items by the caller; the cast in Counting does
    // not check it.
    auto& item = Counting(*box);
    item.fill = wxColour(30, 30, 60);
    CountingDashboardItem::Area autoSized;
    autoSized.area.active = true;
    // Percentages of the item's rectangle, as in the other two areas: 5 percent in from the left
    // and top, 90 percent wide and 40 percent high.
    autoSized.area.area = {5, 5, 90, 40};
    autoSized.area.auto_size_font = true;
    // A small starting size that leaves auto sizing plenty of room to grow, which the screenshot
    // test checks.
    autoSized.area.font_info.font_size = 8;
    autoSized.area.font_info.font_color = {0, 0, 0};
    autoSized.area.background_color = {255, 255, 255};
    autoSized.text = "2450";
    autoSized.border = true;
    CountingDashboardItem::Area rightBottom;
    rightBottom.area.active = true;
    rightBottom.area.area = {5, 50, 40, 45};
    // With these two values the text sits at the right and bottom, where the test looks for it.
    rightBottom.area.horz_justification = 1;
    rightBottom.area.vert_justification = 3;
    rightBottom.area.font_info.font_size = 14;
    rightBottom.area.font_info.font_color = {0, 0, 160};
    rightBottom.area.font_info.font_weight = 92;
    rightBottom.area.background_color = {255, 230, 0};
    rightBottom.text = "RPM";
    CountingDashboardItem::Area rotated;
    rotated.area.active = true;
    rotated.area.area = {60, 50, 30, 30};
    // On this wide content the area is wider than tall, so a quarter turn shows in the swapped
    // sides of its background.
    rotated.area.rotation_angle = 90;
    rotated.area.font_info.font_size = 16;
    rotated.area.font_info.font_color = {160, 0, 0};
    rotated.area.background_color = {170, 220, 255};
    rotated.text = "TURNED";
    // The item holds copies, and drawing works on them. A font size changed by auto sizing is
    // therefore found in item->areas and not in the locals here.
    item.areas = {autoSized, rightBottom, rotated};
    return &item;
}

TEST_F(DashboardBoxTest, ScreenshotOfThreeTextAreas) {
    ScopedDashboardItemKind gauge(CountingDashboardItemKind(kDashKindGauge));
    DashboardBox* box = nullptr;
    CountingDashboardItem* item = AddTextAreaBox(frame_, &box);
    // The areas were set after the box was created, so a forced refresh brings them onto the
    // screen before the shot.
    box->RefreshContent(true);
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/dashboard_box_text_areas.png";
    ASSERT_TRUE(SaveWindowScreenshotAs(frame_, path)) << path;
    wxImage shot;
    ASSERT_TRUE(shot.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
    EXPECT_GT(item->areas[0].area.font_info.font_size, 8) << "auto size grew the font";

    // Box client coordinates to the shot's.
    const wxPoint offset = box->ClientToScreen(wxPoint(0, 0)) - frame_->GetScreenPosition();
    // The item's rectangle in box coordinates; the offset above is added only when a pixel of the
    // shot is read.
    const DashRect r = item->GetRect();
    // The pixels of the colour inside a rectangle of the item, and their bounding box.
    auto find = [&](const wxRect& within, const wxColour& colour, wxRect& box2) {
        // Starting values beyond any coordinate in the shot, so the first matching pixel sets all
        // four edges.
        int count = 0, left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
        for (int x = within.x; x <= within.GetRight(); ++x) {
            for (int y = within.y; y <= within.GetBottom(); ++y) {
                const wxColour c = BoxPixel(shot, x + offset.x, y + offset.y);
                // The channel differences are summed and up to 90 is accepted, since smoothed text
                // edges blend with the background. For the target 0,0,160 a pixel of 30,30,190
                // differs by 90 and still counts, while 31,30,190 does not.
                if (std::abs(c.Red() - colour.Red()) + std::abs(c.Green() - colour.Green()) +
                        std::abs(c.Blue() - colour.Blue()) >
                    90)
                    continue;
                ++count;
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
        // Without a match box2 keeps its old value, so callers check the returned count before
        // they use the rectangle.
        if (count > 0) box2 = wxRect(wxPoint(left, top), wxPoint(right, bottom));
        return count;
    };
    auto areaRect = [&](const DashRectDouble& a) {
        // Both edges are worked out from the percentages and cut to whole pixels, and the size is
        // their difference. On an item 400 wide at x 0, an area at 5 percent and 90 percent wide
        // runs from 20 to 380, which gives a width of 360.
        const int x0 = static_cast<int>(r.width * a.x * 0.01 + r.x);
        const int y0 = static_cast<int>(r.height * a.y * 0.01 + r.y);
        const int x1 = static_cast<int>((a.x + a.width) * r.width * 0.01 + r.x);
        const int y1 = static_cast<int>((a.y + a.height) * r.height * 0.01 + r.y);
        return wxRect(x0, y0, x1 - x0, y1 - y0);
    };
    wxRect found;
    // Auto-sized black text on white fills much of its area's height (inside the border).
    const wxRect first = areaRect(item->areas[0].area.area);
    // Two pixels are taken off each side so that the area's border is not counted as text.
    ASSERT_GT(find(wxRect(first).Deflate(2), *wxBLACK, found), 50);
    EXPECT_GT(found.height, first.height / 3);
    // Right-bottom: the text ends near the area's right and bottom edges.
    const wxRect second = areaRect(item->areas[1].area.area);
    ASSERT_GT(find(second, wxColour(0, 0, 160), found), 20);
    // A few pixels are allowed for the space around the glyphs, with more at the bottom, where the
    // capitals of "RPM" leave the room for descenders free.
    EXPECT_GE(found.GetRight(), second.GetRight() - 4);
    EXPECT_GE(found.GetBottom(), second.GetBottom() - 8);
    // Right alignment must also show on the left side: the text starts beyond the middle of the
    // area, so it was not simply stretched across it.
    EXPECT_GT(found.x, second.x + second.width / 2);
    // Rotated by 90 about its centre: the background turned with it (taller than wide, as the
    // area is wider than tall) and the text runs downwards.
    const wxRect third = areaRect(item->areas[2].area.area);
    ASSERT_GT(third.width, third.height);
    // The turn keeps this point in place, so the search is centred on it and not on the unturned
    // rectangle.
    const wxPoint centre(third.x + third.width / 2, third.y + third.height / 2);
    // Half the area's longer side plus a small margin. After the turn that side runs vertically,
    // so the search square has to reach as far up and down as the area did sideways.
    const int reach = third.width / 2 + 3;
    const wxRect around(centre.x - reach, centre.y - reach, 2 * reach, 2 * reach);
    wxRect background;
    ASSERT_GT(find(around, wxColour(170, 220, 255), background), 100);
    EXPECT_GT(background.height, background.width);
    // A quarter turn swaps the sides: the background is now as tall as the area was wide, give or
    // take three pixels of rounding and smoothing.
    EXPECT_NEAR(background.height, third.width, 3);
    EXPECT_NEAR(background.width, third.height, 3);
    ASSERT_GT(find(around, wxColour(160, 0, 0), found), 20);
    // Upright, the word "TURNED" would be wider than tall. More than twice as tall as wide means
    // that the text turned along with its background.
    EXPECT_GT(found.height, 2 * found.width);
}

}  // namespace
