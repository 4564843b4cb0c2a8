// The XML forms of the value encodings, the pen, the brush and the font: round trips with
// every field changed, what the readers make of stored oddities and of missing elements, and
// the owned lists.
#include <gtest/gtest.h>

#include <string>

#include "base/xml/xml_helper_api.h"
#include "graphics/text_style.h"
#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_object.h"
#include "vector/core/vector_xml.h"

namespace {

using vectortest::PropertyDoc;

DoubleArray XmlTestList(std::initializer_list<double> values) {
    DoubleArray list;
    for (double v : values) list.Add(v);
    return list;
}

void XmlTestExpectColor(const RgbaColor& expected, const RgbaColor& actual, const char* what) {
    // Expectations rather than assertions, so one run reports every channel that differs, each
    // with the label of the caller.
    EXPECT_EQ(expected.red, actual.red) << what;
    EXPECT_EQ(expected.green, actual.green) << what;
    EXPECT_EQ(expected.blue, actual.blue) << what;
    EXPECT_EQ(expected.alpha, actual.alpha) << what;
}

TEST(VectorXmlTest, PenSurvivesSaveAndLoad) {
    ZandelPen saved;
    // The fractions here, 1.75 and 0.5, are exact in binary and short in decimal, so plain
    // equality can be used after the trip through text.
    saved.SetWidth(1.75);
    saved.SetUniformWidth(false);
    // Two dashes but one gap: the lists differ in length and content, so a swap of the two in
    // writer or reader would show.
    saved.SetDashes(XmlTestList({2, 0.5}), XmlTestList({1}));
    saved.SetColor(RgbaColor(10, 20, 30, 40));
    saved.SetStyle(kPenTransparent);
    // Butt is also what an unknown cap reads as, so a pass with butt alone would prove little.
    // Round and square show that the name is really written and recognised.
    for (int cap : {CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_CAP_BUTT}) {
        saved.SetCap(cap);
        // A new document for each cap, so a pass cannot read the pen saved by the one before.
        PropertyDoc doc;
        saved.SaveXml(doc.Root(), "line_pen");
        XmlElementHandle root = doc.Reparse();
        ZandelPen loaded;
        loaded.LoadXml(doc.Node(), root, "line_pen");
        EXPECT_EQ(1.75, loaded.GetWidth());
        EXPECT_FALSE(loaded.IsUniformWidth());
        EXPECT_TRUE(loaded.GetDashSizes().Equals(XmlTestList({2, 0.5})));
        EXPECT_TRUE(loaded.GetGapSizes().Equals(XmlTestList({1})));
        XmlTestExpectColor(RgbaColor(10, 20, 30, 40), loaded.GetColor(), "pen colour");
        EXPECT_EQ(cap, loaded.GetCap());
        EXPECT_EQ(kPenTransparent, loaded.GetStyle());
    }
}

TEST(VectorXmlTest, PenReadsOpacityOverAlphaAndUnknownCapsAsButt) {
    PropertyDoc doc;
    // Three oddities in one pen: a channel beyond a byte, an opacity that disagrees with the
    // alpha, and a cap name with a capital letter.
    XmlElementHandle root = doc.Parse(
        "<p><pen><color><red>300</red><green>1</green><blue>2</blue><alpha>10</alpha></color>"
        "<opacity>200</opacity><cap>Round</cap></pen>"
        "<square><cap>square</cap></square></p>");
    ZandelPen pen;
    pen.LoadXml(doc.Node(), root, "pen");
    // Red keeps its low byte, 300 - 256 = 44, and is not held at 255. The separate opacity of 200
    // wins over the alpha of 10 inside the colour.
    XmlTestExpectColor(RgbaColor(44, 1, 2, 200), pen.GetColor(), "red 300, opacity 200");
    // Cap names are matched with their case, so "Round" is unknown and falls back to butt.
    EXPECT_EQ(CAIRO_LINE_CAP_BUTT, pen.GetCap());
    // Loaded into the same pen on purpose: the butt left by the first load has to be replaced.
    pen.LoadXml(doc.Node(), root, "square");
    EXPECT_EQ(CAIRO_LINE_CAP_SQUARE, pen.GetCap());
}

TEST(VectorXmlTest, BrushSurvivesSaveAndLoadWithItsImageBesideIt) {
    ZandelBrush saved;
    saved.SetColor(RgbaColor(1, 2, 3, 4));
    saved.SetStyle(kBrushImagePattern);
    saved.SetGradientStyle(kGradientLinear);
    saved.SetGradientPoint1({1.5, 2.5});
    saved.SetGradientPoint2({3.5, 4.5});
    saved.SetGradientRadius1(7.25);
    saved.SetGradientRadius2(8.5);
    ZandelColorStopArray stops;
    AppendColorStop(stops, 12.5, RgbaColor(5, 6, 7, 8));
    // 150 lies beyond 100 and the next offset, 99, goes back. The stops are saved and loaded as
    // given, neither clamped nor sorted.
    AppendColorStop(stops, 150, RgbaColor(9, 10, 11, 12));
    AppendColorStop(stops, 99, RgbaColor(13, 14, 15, 16));
    saved.SetColorStops(stops);
    saved.SetHatchStyle(41);
    saved.SetHatchColor(RgbaColor(20, 21, 22, 23));
    saved.SetHatchScale(2.5);
    CairoImage image = CairoImage::CairoImageSized(2, 1, kPixelOrderArgb);
    // Two pixels of four bytes each, alpha first. All six colour bytes differ, so mixed-up
    // channels or pixels would show in the comparison at the end.
    const uint8_t argb[8] = {255, 1, 2, 3, 255, 4, 5, 6};
    std::copy(argb, argb + 8, image.GetPixels());
    saved.SetImagePattern(image);
    saved.SetImageOpacity(99);
    saved.SetImageScale(0.75);
    saved.SetImageRotation(33);

    PropertyDoc doc;
    saved.SaveXml(doc.Root(), "rect_brush");
    XmlElementHandle root = doc.Reparse();
    // The image and its opacity are looked for under the root, as siblings of "rect_brush" and not
    // inside it. LoadXml therefore needs the parent and the name, and finds the picture next to
    // the brush.
    EXPECT_EQ(1, doc.CountNamed(root, "image_pattern"));
    EXPECT_EQ(1, doc.CountNamed(root, "image_opacity"));

    ZandelBrush loaded;
    loaded.LoadXml(doc.Node(), root, "rect_brush");
    XmlTestExpectColor(RgbaColor(1, 2, 3, 4), loaded.GetColor(), "colour");
    EXPECT_EQ(kBrushImagePattern, loaded.GetStyle());
    EXPECT_EQ(kGradientLinear, loaded.GetGradientStyle());
    EXPECT_EQ(1.5, loaded.GetGradientPoint1().x);
    EXPECT_EQ(2.5, loaded.GetGradientPoint1().y);
    EXPECT_EQ(3.5, loaded.GetGradientPoint2().x);
    EXPECT_EQ(4.5, loaded.GetGradientPoint2().y);
    EXPECT_EQ(7.25, loaded.GetGradientRadius1());
    EXPECT_EQ(8.5, loaded.GetGradientRadius2());
    // An assertion, because the loop below follows the pointers of the loaded items and must not
    // run on a shorter list.
    ASSERT_EQ(3u, loaded.GetColorStops().Count());
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(stops.Item(i)->offset, loaded.GetColorStops().Item(i)->offset);
        XmlTestExpectColor(stops.Item(i)->color, loaded.GetColorStops().Item(i)->color, "stop");
    }
    EXPECT_EQ(41, loaded.GetHatchStyle());
    XmlTestExpectColor(RgbaColor(20, 21, 22, 23), loaded.GetHatchColor(), "hatch colour");
    EXPECT_EQ(2.5, loaded.GetHatchScale());
    EXPECT_EQ(99, loaded.GetImageOpacity());
    EXPECT_EQ(0.75, loaded.GetImageScale());
    EXPECT_EQ(33.0, loaded.GetImageRotation());
    CairoImage back = loaded.GetImagePattern();
    // The size has to be right before the pixels are compared: std::equal reads 8 bytes, which is
    // 2 x 1 pixels of 4 bytes.
    ASSERT_EQ(2, back.GetWidth());
    ASSERT_EQ(1, back.GetHeight());
    // The array above is in ARGB order, so the loaded picture is brought to that order before its
    // bytes are compared.
    back.SetPixelOrder(kPixelOrderArgb);
    EXPECT_TRUE(std::equal(argb, argb + 8, back.GetPixels()));
}

TEST(VectorXmlTest, AColourStopsOpacityReplacesItsAlpha) {
    PropertyDoc doc;
    // The first stop has two transparencies, an alpha of 10 and an opacity of 200. The second has
    // another element name and no colour at all.
    XmlElementHandle root =
        doc.Parse("<p><stops><color_stop><offset>25</offset><color><red>1</red><green>2</green>"
                  "<blue>3</blue><alpha>10</alpha></color><opacity>200</opacity></color_stop>"
                  "<whatever><offset>75</offset></whatever></stops></p>");
    ZandelColorStopArray stops = ReadColorStopsXml(doc.Node(), root, "stops");
    ASSERT_EQ(2u, stops.Count()) << "every child counts, whatever its name";
    EXPECT_EQ(25.0, stops.Item(0)->offset);
    XmlTestExpectColor(RgbaColor(1, 2, 3, 200), stops.Item(0)->color, "stop");
    EXPECT_EQ(75.0, stops.Item(1)->offset);
    // With neither colour nor opacity, the stop is still kept, and its alpha is 0 rather than
    // opaque.
    XmlTestExpectColor(RgbaColor(0, 0, 0, 0), stops.Item(1)->color, "empty stop");
}

TEST(VectorXmlTest, FontSurvivesSaveAndLoadThroughTheSetters) {
    TextStyle saved;
    saved.SetFaceName("DejaVu Serif");
    saved.SetBold(true);
    saved.SetItalic(true);
    // Height comes first, then width. The two differ, so a swap in the XML would show.
    saved.SetSize(3.5, 1.25);
    saved.SetLayoutMethod(kLayoutRectangleSize);
    PropertyDoc doc;
    WriteFontXml(doc.Root(), "text_font", saved);
    XmlElementHandle root = doc.Reparse();
    TextStyle loaded;
    ReadFontXml(doc.Node(), root, "text_font", loaded);
    EXPECT_STREQ("DejaVu Serif", loaded.GetFaceName().c_str());
    EXPECT_TRUE(loaded.IsBold());
    EXPECT_TRUE(loaded.IsItalic());
    EXPECT_EQ(3.5, loaded.GetHeight());
    EXPECT_EQ(1.25, loaded.GetWidth());
    EXPECT_EQ(kLayoutRectangleSize, loaded.GetLayoutMethod());
}

// Missing elements read as 0, "", false, an empty list, (0, 0) or the colour 0, 0, 0, 0.
TEST(VectorXmlTest, MissingElementsReadAsZeroEmptyOrFalse) {
    PropertyDoc doc;
    XmlElementHandle root = doc.Parse("<p><pen/><brush/><font/></p>");
    // "pen" is there but empty and "absent" is not there at all. Both must read alike, so a reader
    // need not tell them apart. The brush is read from the same two names, as neither holds any of
    // its parts.
    for (const char* name : {"pen", "absent"}) {
        ZandelPen pen;
        pen.LoadXml(doc.Node(), root, name);
        EXPECT_EQ(0.0, pen.GetWidth()) << name;
        EXPECT_FALSE(pen.IsUniformWidth()) << name;
        // Zero sizes mean an empty list here, not a list with one 0 in it.
        EXPECT_EQ(0u, pen.GetDashSizes().Count()) << name;
        EXPECT_EQ(0u, pen.GetGapSizes().Count()) << name;
        XmlTestExpectColor(RgbaColor(0, 0, 0, 0), pen.GetColor(), name);
        EXPECT_EQ(0, pen.GetStyle()) << name;

        ZandelBrush brush;
        brush.LoadXml(doc.Node(), root, name);
        XmlTestExpectColor(RgbaColor(0, 0, 0, 0), brush.GetColor(), name);
        XmlTestExpectColor(RgbaColor(0, 0, 0, 0), brush.GetHatchColor(), name);
        EXPECT_EQ(0, brush.GetStyle()) << name;
        EXPECT_EQ(0.0, brush.GetGradientPoint1().x) << name;
        EXPECT_EQ(0.0, brush.GetGradientRadius2()) << name;
        // A new brush has two stops of its own, so 0 shows that the load replaced the list even
        // though no stops were stored.
        EXPECT_EQ(0u, brush.GetColorStops().Count()) << name;
        EXPECT_EQ(0, brush.GetHatchStyle()) << name;
        EXPECT_EQ(0.0, brush.GetImageScale()) << name;
        EXPECT_EQ(0, brush.GetImageOpacity()) << name;
        EXPECT_EQ(0, brush.GetImagePattern().GetWidth()) << name;
    }
    TextStyle font;
    ReadFontXml(doc.Node(), root, "font", font);
    EXPECT_STREQ("", font.GetFaceName().c_str());
    EXPECT_FALSE(font.IsBold());
    EXPECT_EQ(0.0, font.GetHeight());

    // The root holds none of the properties of a container, so each one read here is the value for
    // a missing element. The scales become 0 and not 1.
    ZandelContainer container;
    container.LoadProperties(doc.Node(), root);
    EXPECT_FALSE(container.GetVisible()) << "no visible: hidden";
    EXPECT_STREQ("", container.GetId().c_str());
    EXPECT_EQ(0.0, container.GetScaleX());
    EXPECT_EQ(0.0, container.GetScaleY());
    EXPECT_EQ(0.0, container.GetRotationPoint().x);
    EXPECT_FALSE(container.IsClipping());
    // The element exists but has no text, which also reads as false.
    EXPECT_FALSE(ReadBoolXml(doc.Node(), root, "pen"));
}

TEST(VectorXmlTest, OnlyExactlyYesIsTrue) {
    PropertyDoc doc;
    XmlElementHandle root =
        doc.Parse("<p><a>yes</a><b>Yes</b><c>1</c><d>true</d><visible>YES</visible></p>");
    // The comparison is exact and minds the case: "yes" alone counts, while "Yes", "1" and "true"
    // read as false.
    EXPECT_TRUE(ReadBoolXml(doc.Node(), root, "a"));
    for (const char* name : {"b", "c", "d"}) {
        EXPECT_FALSE(ReadBoolXml(doc.Node(), root, name)) << name;
    }
    // The visible property follows the same rule, so an object stored with "YES" is hidden after
    // loading.
    ZandelObject object;
    object.LoadProperties(doc.Node(), root);
    EXPECT_FALSE(object.GetVisible());
}

TEST(VectorXmlTest, ListsAndPathItemsSurviveSaveAndLoad) {
    ZandelPointList points;
    AppendPointToList(points, {1.5, 2});
    AppendPointToList(points, {-3, 4.25});
    ZandelPathItemList items;
    ZandelPathStruct move;
    move.type = kPathMoveTo;
    AppendPointToList(move.points, {50, 30});
    AppendPathItem(items, move);
    ZandelPathStruct curve;
    curve.type = kPathCurveTo;
    // The copy has points of its own. The third one is added to the curve alone, and the two
    // points read back from "polygon_points" below confirm that the source list did not grow.
    CopyPointList(curve.points, points);
    AppendPointToList(curve.points, {7, 8});
    AppendPathItem(items, curve);
    // A close item has no points. It has to come back as an item with an empty list and must not
    // be dropped.
    AppendPathItem(items, ZandelPathStruct{kPathClose, {}});
    // 4294967295 is the largest 32-bit unsigned value; reading it through a signed 32-bit integer
    // would not bring it back.
    ZandelUInt32List numbers = {0, 7, 4294967295u};

    PropertyDoc doc;
    WritePointListXml(doc.Root(), "polygon_points", points);
    WritePathItemsXml(doc.Root(), "path", items);
    WriteUint32ListXml(doc.Root(), "numbers", numbers);
    WriteSizeXml(doc.Root(), "width_and_height", 30, 20);
    XmlElementHandle root = doc.Reparse();

    ZandelPointList readPoints = ReadPointListXml(doc.Node(), root, "polygon_points");
    ASSERT_EQ(2u, readPoints.Count());
    EXPECT_EQ(-3.0, readPoints.Item(1)->x);
    EXPECT_EQ(4.25, readPoints.Item(1)->y);
    ZandelPathItemList readItems = ReadPathItemsXml(doc.Node(), root, "path");
    ASSERT_EQ(3u, readItems.Count());
    EXPECT_EQ(kPathCurveTo, readItems.Item(1)->type);
    // An assertion, since the next line follows the pointer of the third point.
    ASSERT_EQ(3u, readItems.Item(1)->points.Count());
    EXPECT_EQ(7.0, readItems.Item(1)->points.Item(2)->x);
    EXPECT_EQ(kPathClose, readItems.Item(2)->type);
    EXPECT_EQ(0u, readItems.Item(2)->points.Count());
    EXPECT_EQ(numbers, ReadUint32ListXml(doc.Node(), root, "numbers"));
    double width = 0;
    double height = 0;
    ReadSizeXml(doc.Node(), root, "width_and_height", &width, &height);
    EXPECT_EQ(30.0, width);
    EXPECT_EQ(20.0, height);
    EXPECT_EQ(0u, ReadPointListXml(doc.Node(), root, "absent").Count());
}

TEST(VectorListTest, CopiesAreDeepAndRemovalsDeleteOneRecord) {
    ZandelPathItemList items;
    ZandelPathStruct item;
    AppendPointToList(item.points, {1, 1});
    AppendPointToList(item.points, {2, 2});
    AppendPointToList(item.points, {3, 3});
    AppendPathItem(items, item);
    // The same item is added twice. Each call makes a record with its own points, which the
    // removals below depend on.
    AppendPathItem(items, item);
    item.points.Item(0)->x = 99;  // the list holds copies
    EXPECT_EQ(1.0, items.Item(0)->points.Item(0)->x);

    // Copying a path list copies the items and the points in them. If the copy shared its points,
    // the 42 written through it would show in the original.
    ZandelPathItemList copy = items;
    copy.Item(0)->points.Item(0)->x = 42;
    EXPECT_EQ(1.0, items.Item(0)->points.Item(0)->x);

    // Takes {2, 2} out of the middle, so {3, 3} moves down from index 2 to 1. The second call
    // names index 5 in a list of two and changes nothing.
    RemovePointAt(items.Item(0)->points, 1);
    RemovePointAt(items.Item(0)->points, 5);  // past the end: nothing
    ASSERT_EQ(2u, items.Item(0)->points.Count());
    EXPECT_EQ(3.0, items.Item(0)->points.Item(1)->x);
    // The first item, shortened to two points, goes, and the second moves to index 0 with its
    // three points untouched.
    RemovePathItemAt(items, 0);
    EXPECT_EQ(1u, items.Count());
    EXPECT_EQ(3u, items.Item(0)->points.Count());
    ClearPointList(items.Item(0)->points);
    EXPECT_TRUE(items.Item(0)->points.IsEmpty());
    // After destroying, the list can still be used as an empty one: the count is 0 and an index
    // past the end gives a null pointer.
    DestroyPathItemList(items);
    EXPECT_EQ(0u, items.Count());
    EXPECT_EQ(nullptr, items.Item(0));
    // The points of the local item belong to the caller, not to the list it was added to, and are
    // released separately.
    DestroyPointList(item.points);
    EXPECT_EQ(0u, item.points.Count());

    ZandelBrush brush;
    ZandelBrush brushCopy = brush;
    ASSERT_EQ(2u, brushCopy.GetColorStops().Count());
    // Different addresses show that the copied brush has stop records of its own. The values are
    // checked next, so the records are equal but not shared.
    EXPECT_NE(brush.GetColorStops().Item(0), brushCopy.GetColorStops().Item(0));
    EXPECT_EQ(50.0, brushCopy.GetColorStops().Item(0)->offset);
    XmlTestExpectColor(RgbaColor(255, 0, 0, 128), brushCopy.GetColorStops().Item(0)->color,
                       "default stop");
    // The list taken here is a copy too: destroying it must leave both stops in the brush.
    ZandelColorStopArray stops = brush.GetColorStops();
    DestroyColorStopList(stops);
    EXPECT_EQ(0u, stops.Count());
    EXPECT_EQ(2u, brush.GetColorStops().Count());
}

TEST(VectorXmlTest, ObjectBasePropertiesReplaceSameNamedChildren) {
    ZandelObject saved;
    saved.SetId("first");
    PropertyDoc doc;
    // Saved twice into one document. The second save has to replace the elements of the first;
    // otherwise two "object_id" children would stand side by side and the reader could meet
    // "first".
    saved.SaveProperties(doc.Root());
    saved.SetId("second");
    saved.SetVisible(false);
    saved.SetDescription("described");
    saved.SaveProperties(doc.Root());
    XmlElementHandle root = doc.Reparse();
    EXPECT_EQ(1, doc.CountNamed(root, "object_id"));
    ZandelObject loaded;
    // Clears the mark, so that the check at the end shows the load itself setting it.
    loaded.SetDirty(false);
    loaded.LoadProperties(doc.Node(), root);
    EXPECT_STREQ("second", loaded.GetId().c_str());
    EXPECT_STREQ("described", loaded.GetDescription().c_str());
    EXPECT_FALSE(loaded.GetVisible());
    EXPECT_TRUE(loaded.IsDirty());
}

}  // namespace
