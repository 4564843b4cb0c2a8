// The gauge item and the dial on a memory DC: interior probes of the default dial, the needle
// following the current log file, the pivot without the main needle, the print options, the
// static layer across moves and resizes, the description, the registered kind in a box and a
// box's layout element.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "base/xml/xml_helper_api.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_item_kinds.h"
#include "gauges/core/dial_geometry.h"
#include "gauges/core/gauge_rules.h"
#include "gauges/dial_gauge.h"
#include "gauges/virtual_gauge.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/gauges/gauge_canvas_fixture.h"

namespace {

// Screen polar point about the default centre (250, 250).
wxPoint Polar(double degrees, double radius) {
    const double a = degrees * M_PI / 180;
    return wxPoint(static_cast<int>(250 + radius * std::cos(a)),
                   static_cast<int>(250 + radius * std::sin(a)));
}

// Halfway between the centre and the main needle's tip at the value.
wxPoint NeedleMiddle(const VirtualGauge& gauge, double value) {
    const DialNeedle needle = DialNeedleGeometry(gauge.GetGaugeInfo(), kGaugeNeedleCurrent, value);
    const DialFrame frame = DialFrameOf(gauge.GetGaugeInfo());
    return wxPoint((needle.points[1].x + frame.centre.x) / 2,
                   (needle.points[1].y + frame.centre.y) / 2);
}

class VirtualGaugeTest : public GaugeItemFixture {};

TEST_F(VirtualGaugeTest, DefaultDialInteriorProbes) {
    const wxImage image = Draw();
    // Band 0 (0 to 30) at radius 190, between the large ticks at 170 and the medium at 182.5.
    const wxPoint band = Polar(176, 190);
    EXPECT_TRUE(GaugeNear(image, band.x, band.y, kGreen)) << GaugePixel(image, band.x, band.y);
    // Band 1 (80 to 90) is orange, further round the scale.
    const wxPoint band1 = Polar(145 + 250 * 0.85, 190);
    EXPECT_TRUE(GaugeNear(image, band1.x, band1.y, Rgb{255, 160, 0}))
        << GaugePixel(image, band1.x, band1.y);
    // The face, clear of texts, ticks and the needle.
    EXPECT_TRUE(GaugeNear(image, 336, 300, kFace)) << GaugePixel(image, 336, 300);
    // Inside the band's radius but past its end: the face.
    const wxPoint past = Polar(240, 190);
    EXPECT_TRUE(GaugeNear(image, past.x, past.y, kFace)) << GaugePixel(image, past.x, past.y);
    // No log value: the main needle at the scale's start, filled halfway along.
    const wxPoint middle = NeedleMiddle(gauge_, 0);
    EXPECT_TRUE(GaugeNear(image, middle.x, middle.y, kNeedleFill))
        << GaugePixel(image, middle.x, middle.y);
    // The pivot over the centre, the background in the area's corner, nothing outside.
    EXPECT_TRUE(GaugeNear(image, 250, 240, kNeedleFill)) << GaugePixel(image, 250, 240);
    EXPECT_TRUE(GaugeNear(image, 52, 52, kBlack)) << GaugePixel(image, 52, 52);
    EXPECT_TRUE(GaugeNear(image, 45, 45, kWhite, 0)) << GaugePixel(image, 45, 45);
    EXPECT_TRUE(GaugeNear(image, 455, 455, kWhite, 0)) << GaugePixel(image, 455, 455);
    // Large tick 5 runs white down from the top of the rim.
    EXPECT_GT(GaugeCount(image, wxRect(247, 56, 7, 22), kWhite), 20);

    // The screenshot of the default dial.
    EXPECT_TRUE(SaveGaugeScreenshot(image, "default_dial.png"));
}

TEST_F(VirtualGaugeTest, NeedleFollowsTheCurrentLogValueOverTheCachedStaticLayer) {
    OnRpm();
    Frame(3000);
    wxImage image = Draw();
    const wxBitmap staticLayer = gauge_.GetStaticLayer();
    const wxPoint at3000 = NeedleMiddle(gauge_, 3000), at6000 = NeedleMiddle(gauge_, 6000);
    EXPECT_TRUE(GaugeNear(image, at3000.x, at3000.y, kNeedleFill))
        << GaugePixel(image, at3000.x, at3000.y);
    EXPECT_FALSE(GaugeNear(image, at6000.x, at6000.y, kNeedleFill, 60))
        << GaugePixel(image, at6000.x, at6000.y);

    Frame(6000);
    image = Draw();
    EXPECT_TRUE(gauge_.GetStaticLayer().IsSameAs(staticLayer));
    EXPECT_TRUE(GaugeNear(image, at6000.x, at6000.y, kNeedleFill))
        << GaugePixel(image, at6000.x, at6000.y);
    EXPECT_FALSE(GaugeNear(image, at3000.x, at3000.y, kNeedleFill, 60))
        << GaugePixel(image, at3000.x, at3000.y);

    // Above the range: held at its end; the maximum needle shows the log's maximum.
    Frame(9000);
    GaugeInfo& info = gauge_.GetGaugeInfo();
    info.needles[kGaugeNeedleMax].active = true;
    image = Draw();
    const wxPoint atEnd = NeedleMiddle(gauge_, 8000);
    EXPECT_TRUE(GaugeNear(image, atEnd.x, atEnd.y, kNeedleFill))
        << GaugePixel(image, atEnd.x, atEnd.y);
    EXPECT_EQ(ReadGaugeTextValues(info.parameter).maximum, 9000);
}

TEST_F(VirtualGaugeTest, PivotIsDrawnWithTheMainNeedleInactive) {
    GaugeInfo& info = gauge_.GetGaugeInfo();
    info.needles[kGaugeNeedleCurrent].active = false;
    const wxPoint middle = NeedleMiddle(gauge_, 0);
    wxImage image = Draw();
    EXPECT_TRUE(GaugeNear(image, middle.x, middle.y, kFace))
        << GaugePixel(image, middle.x, middle.y);
    EXPECT_TRUE(GaugeNear(image, 250, 240, kNeedleFill)) << GaugePixel(image, 250, 240);

    info.show_pivot = false;
    image = Draw();
    EXPECT_TRUE(GaugeNear(image, 250, 240, kFace)) << GaugePixel(image, 250, 240);
}

TEST_F(VirtualGaugeTest, PrintOptionsWhitenTheBackgroundAndBlackenTicksAndOutline) {
    // A rim vertex of the face's outline between ticks, and the span of large tick 5.
    const DashPoint vertex = DialFacePoints(gauge_.GetGaugeInfo())[42];
    const wxRect rim(vertex.x - 1, vertex.y - 1, 3, 3), tick(247, 56, 7, 22);

    wxImage image = Draw();
    EXPECT_GT(GaugeCount(image, rim, kOutline), 2);
    EXPECT_EQ(GaugeCount(image, tick, kBlack), 0);

    image = Draw(true, true, false);
    EXPECT_TRUE(GaugeNear(image, 336, 300, kWhite)) << GaugePixel(image, 336, 300);
    EXPECT_TRUE(GaugeNear(image, 52, 52, kWhite)) << GaugePixel(image, 52, 52);
    // Bands keep their colours.
    const wxPoint band = Polar(176, 190);
    EXPECT_TRUE(GaugeNear(image, band.x, band.y, kGreen)) << GaugePixel(image, band.x, band.y);

    image = Draw(true, false, true);
    EXPECT_TRUE(GaugeNear(image, 336, 300, kFace)) << GaugePixel(image, 336, 300);
    EXPECT_EQ(GaugeCount(image, rim, kOutline), 0);
    EXPECT_GT(GaugeCount(image, rim, kBlack), 2);
    EXPECT_EQ(GaugeCount(image, tick, kWhite), 0);
    EXPECT_GT(GaugeCount(image, tick, kBlack), 20);

    // The screen draw after a printout has its colours back.
    image = Draw();
    EXPECT_TRUE(GaugeNear(image, 52, 52, kBlack)) << GaugePixel(image, 52, 52);
    EXPECT_GT(GaugeCount(image, rim, kOutline), 2);
}

TEST_F(VirtualGaugeTest, AMoveKeepsTheStaticLayerAndANewSizeRebuildsIt) {
    Draw();
    DashboardTextArea& max = gauge_.GetGaugeInfo().text_areas[kGaugeAreaValueMax];
    ASSERT_TRUE(max.cache.valid);
    const wxBitmap layer = gauge_.GetStaticLayer();

    gauge_.SetRect(DashRect{20, 30, 400, 400});
    EXPECT_FALSE(gauge_.IsDirty());
    EXPECT_EQ(gauge_.GetGaugeInfo().area, (DashRect{20, 30, 400, 400}));
    EXPECT_TRUE(max.cache.valid);
    Draw();
    EXPECT_TRUE(gauge_.GetStaticLayer().IsSameAs(layer));

    gauge_.SetRect(DashRect{20, 30, 300, 400});
    EXPECT_TRUE(gauge_.IsDirty());
    EXPECT_EQ(gauge_.GetGaugeInfo().area, (DashRect{20, 30, 300, 400}));
    EXPECT_FALSE(max.cache.valid);
    Draw();
    EXPECT_FALSE(gauge_.GetStaticLayer().IsSameAs(layer));
    EXPECT_EQ(gauge_.GetStaticLayer().GetSize(), wxSize(300, 400));

    // An area read from a file that differs from the rectangle is corrected at the next
    // SetRect, which rebuilds the layer.
    gauge_.GetGaugeInfo().area = DashRect{};
    gauge_.SetDirty(false);
    gauge_.SetRect(DashRect{20, 30, 300, 400});
    EXPECT_TRUE(gauge_.IsDirty());
    EXPECT_EQ(gauge_.GetGaugeInfo().area, (DashRect{20, 30, 300, 400}));
}

TEST_F(VirtualGaugeTest, ZeroSidedAreaOrOtherTypesDrawOnlyTheBackground) {
    GaugeInfo& info = gauge_.GetGaugeInfo();
    info.area = DashRect{50, 50, 400, 0};
    DrawDialGaugeStatic(canvas_->dc(), gauge_);
    DrawDialGaugeDynamic(canvas_->dc(), gauge_);
    wxImage image = canvas_->Image();
    EXPECT_EQ(GaugeCount(image, wxRect(40, 40, 420, 420), kWhite, 0), 420 * 420);

    // A type without a renderer leaves its static layer empty and draws no needle.
    info.area = DashRect{50, 50, 400, 400};
    info.gauge_type = 7;
    gauge_.SetDirty(true);
    image = Draw();
    EXPECT_FALSE(GaugeNear(image, 336, 300, kFace, 60)) << GaugePixel(image, 336, 300);
    const wxPoint middle = NeedleMiddle(gauge_, 0);
    EXPECT_FALSE(GaugeNear(image, middle.x, middle.y, kNeedleFill, 60))
        << GaugePixel(image, middle.x, middle.y);
}

TEST_F(VirtualGaugeTest, DescriptionAndParameterList) {
    const struct {
        const char* id;
        const char* description;
    } cases[] = {
        {"SAE.RPM", "Engine RPM"},
        {"X.BOOST", "X.BOOST"},
        {"", "(invalid parameter)"},
    };
    for (const auto& c : cases) {
        gauge_.GetGaugeInfo().parameter.unique_id = c.id;
        EXPECT_EQ(logviewtest::Utf8(gauge_.GetDescription()), c.description);
        const std::vector<wxString> list = gauge_.GetParameterList();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(logviewtest::Utf8(list[0]), c.id);
    }
    EXPECT_EQ(gauge_.GetKind(), 1);
}

// Through the registry: a box of kind 1 holds a gauge, copies take the whole record and a
// layout element carries gauge_info beside the box's own rectangle.
TEST_F(VirtualGaugeTest, RegisteredKindMakesCopiesAndStoresGauges) {
    // The guard puts back what kind 1 was before the test.
    ScopedDashboardItemKind guard(CountingDashboardItemKind(kDashKindGauge));
    RegisterGaugeItemKind();
    const DashboardItemKind* kind = FindDashboardItemKind(1);
    ASSERT_NE(kind, nullptr);
    // The settings command is the gauge settings dialog.
    EXPECT_TRUE(kind->runSettings);
    EXPECT_EQ(logviewtest::Utf8(kind->dialogTitle), "Gauge Settings");
    EXPECT_EQ(kind->dialogId, 10176);

    std::unique_ptr<DashboardItemInfo> made = kind->create();
    auto* copy = dynamic_cast<VirtualGauge*>(made.get());
    ASSERT_NE(copy, nullptr);
    gauge_.GetGaugeInfo().parameter.unique_id = "SAE.RPM";
    gauge_.GetGaugeInfo().needles[2].needle_type = 1;
    gauge_.GetGaugeInfo().highlight_all_text_areas = true;
    Draw();
    kind->copy(*copy, gauge_);
    EXPECT_EQ(logviewtest::Utf8(copy->GetGaugeInfo().parameter.unique_id), "SAE.RPM");
    EXPECT_EQ(copy->GetGaugeInfo().needles[2].needle_type, 1u);
    EXPECT_TRUE(copy->GetGaugeInfo().highlight_all_text_areas);
    EXPECT_EQ(copy->GetRect(), gauge_.GetRect());
    EXPECT_TRUE(copy->GetStaticLayer().IsSameAs(gauge_.GetStaticLayer()));
    EXPECT_TRUE(copy->GetGaugeInfo().text_areas[kGaugeAreaValueMax].cache.valid);

    auto* frame = new DashboardHostFrame;
    struct FrameCloser {
        wxFrame* frame;
        ~FrameCloser() {
            frame->Destroy();
            PumpWindowEvents(true);
        }
    } closer{frame};
    ASSERT_TRUE(frame->ShowAndWait());
    {
        DashboardBox* box = frame->AddBox(1, BoxRect{10, 10, 240, 200});
        auto* boxGauge = dynamic_cast<VirtualGauge*>(box->GetItemInfo());
        ASSERT_NE(boxGauge, nullptr);
        box->SetItemInfo(*copy);
        XmlElementHandle layout = XmlCreateElement("layout");
        box->WriteXml(layout);
        XmlElementHandle element = XmlFindChildElement(layout, "gauge");
        ASSERT_NE(element, nullptr);
        EXPECT_NE(XmlFindChildElement(element, "rect_double"), nullptr);
        EXPECT_NE(XmlFindChildElement(element, "gauge_info"), nullptr);
        DashboardBox* second = frame->AddBox(1, BoxRect{260, 10, 240, 200});
        ASSERT_TRUE(second->ReadXml(element));
        auto* read = dynamic_cast<VirtualGauge*>(second->GetItemInfo());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(logviewtest::Utf8(read->GetGaugeInfo().parameter.unique_id), "SAE.RPM");
        EXPECT_EQ(read->GetGaugeInfo().needles[2].needle_type, 1u);
        EXPECT_FALSE(read->GetGaugeInfo().highlight_all_text_areas);
        EXPECT_EQ(logviewtest::Utf8(second->GetCaption()), "Engine RPM");
        XmlDeleteElement(layout);
    }
}

}  // namespace
