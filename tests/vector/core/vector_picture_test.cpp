// Pictures: an image stretched into its box with its opacity, the placeholder of a Picture
// without one, boxes that cannot be drawn, and images a document declares too large to load.
#include "vector/core/vector_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/xml/tinyxml_settings_node.h"
#include "base/xml/xml_helper_api.h"
#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_container.h"

namespace {

using vectortest::Blue;
using vectortest::CanvasSurface;
using vectortest::Green;
using vectortest::PropertyDoc;
using vectortest::Red;

constexpr int kPictureCanvas = 400;  // 4 pixels a canvas unit
// Row by row from the top left, so index 0 is top left, 1 top right, 2 bottom left and 3 bottom
// right. kQuadrantProbes follows the same order, and one index serves both arrays.
constexpr uint32_t kQuadrants[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

// A 200 x 100 image of four quadrants: red, green above; blue, yellow below.
CairoImage PictureQuadrants() {
    CairoImage image;
    // An ASSERT macro returns without a value, which a function returning an image cannot do, so a
    // failed allocation is reported with EXPECT.
    EXPECT_TRUE(image.Allocate(200, 100, kPixelOrderArgb));
    uint8_t* p = image.GetPixels();
    for (int y = 0; y < 100; ++y) {
        // The pointer moves on by 4 bytes a pixel and is not realigned at the end of a row, so the
        // loop relies on rows of exactly 200 * 4 bytes.
        for (int x = 0; x < 200; ++x, p += 4) {
            // The row adds 0 or 2 and the column 0 or 1. For x = 150, y = 60 that is 2 + 1 = 3,
            // the yellow quadrant.
            const uint32_t rgb = kQuadrants[(y < 50 ? 0 : 2) + (x < 100 ? 0 : 1)];
            // The bytes go in as alpha, red, green, blue, in that order in memory whatever the
            // machine's byte order. Alpha 255 leaves the opacity of the picture as the one source
            // of transparency.
            p[0] = 255;
            p[1] = static_cast<uint8_t>(rgb >> 16);
            p[2] = static_cast<uint8_t>(rgb >> 8);
            p[3] = static_cast<uint8_t>(rgb);
        }
    }
    return image;
}

// Pixel probes well inside each quadrant of the default box (pixels 80..159).
const int kQuadrantProbes[4][2] = {{100, 100}, {140, 100}, {100, 140}, {140, 140}};

// Compares exact colours, so it suits a picture drawn at full opacity; over white, a lower opacity
// would shift the quadrants. The streamed index tells which quadrant failed.
void PictureExpectQuadrants(const CanvasSurface& canvas) {
    for (int q = 0; q < 4; ++q) {
        EXPECT_EQ(kQuadrants[q], canvas.Pixel(kQuadrantProbes[q][0], kQuadrantProbes[q][1])) << q;
    }
}

// The thresholds let an antialiased line pass. Red at coverage a over white leaves green at 255 *
// (1 - a), so a pixel has to be a little over half covered to count.
bool PictureIsRed(uint32_t rgb) { return Red(rgb) > 200 && Green(rgb) < 120 && Blue(rgb) < 120; }

TEST(VectorPicture, AnImageIsStretchedToFillItsBoxExactly) {
    ZandelPicture picture;
    picture.SetImage(PictureQuadrants());
    CanvasSurface canvas(kPictureCanvas, kPictureCanvas);
    picture.Draw(canvas.Context());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
    PictureExpectQuadrants(canvas);
    // The box's edges: pixels 80 to 159 are covered, 79 and 160 are not.
    for (int edge : {80, 159}) {
        // The coordinate 120 is the seam between two quadrants, where scaling may mix their
        // colours. For that reason the edges are checked for not being white and not for a given
        // colour.
        EXPECT_NE(0xFFFFFFu, canvas.Pixel(edge, 120)) << edge;
        EXPECT_NE(0xFFFFFFu, canvas.Pixel(120, edge)) << edge;
    }
    for (int outside : {79, 160}) {
        EXPECT_EQ(0xFFFFFFu, canvas.Pixel(outside, 120)) << outside;
        EXPECT_EQ(0xFFFFFFu, canvas.Pixel(120, outside)) << outside;
    }
    EXPECT_FALSE(picture.IsDirty());
    canvas.WritePng("vector_picture_quadrants");
}

TEST(VectorPicture, OpacityScalesThePaintAndZeroLeavesItInvisibleButVisible) {
    // The red quadrant has no green of its own, so over white the green left is 255 minus the
    // opacity: 128 leaves 127, and the range 120 to 135 allows for rounding.
    const struct {
        int opacity;
        int redMin, redMax;  // the green channel of the red quadrant over white
    } cases[] = {{255, 0, 0}, {128, 120, 135}, {0, 255, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        ZandelPicture picture;
        picture.SetImage(PictureQuadrants());
        picture.SetOpacity(c.opacity);
        CanvasSurface canvas(kPictureCanvas, kPictureCanvas);
        picture.Draw(canvas.Context());
        const int green = Green(canvas.Pixel(100, 100));
        EXPECT_GE(green, c.redMin);
        EXPECT_LE(green, c.redMax);
        // Red and white both have a full red channel, so blending them at any opacity must leave
        // it at 255.
        EXPECT_EQ(255, Red(canvas.Pixel(100, 100)));
        // Visibility is a matter of its own: a picture at opacity 0 paints nothing and still
        // reports itself visible.
        EXPECT_TRUE(picture.IsVisible(false));
    }
}

TEST(VectorPicture, ABoxThatIsNotFiniteOrHasNoAreaDrawsNothingAndLeavesTheContextSound) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        double width, height;
        bool image;
    } cases[] = {{"width nan, image", nan, 20, true}, {"height nan, image", 20, nan, true},
                 {"width inf, image", inf, 20, true}, {"width nan, placeholder", nan, 20, false},
                 {"no width, image", 0, 20, true},    {"no height, image", 20, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZandelLayer layer;
        auto* picture = new ZandelPicture;
        // The picture goes in ahead of the rectangle on purpose. An error on a cairo context is
        // sticky and turns later drawing into nothing, so a scale by 0 or NaN that reached cairo
        // would also lose the sibling.
        layer.AddChild(picture);
        picture->SetSize(c.width, c.height);
        if (c.image) picture->SetImage(PictureQuadrants());
        layer.AddChild(vectortest::FilledRectangle({70, 70}, 10, 10, RgbaColor(0, 0, 255, 255)));
        CanvasSurface canvas(kPictureCanvas, kPictureCanvas);
        layer.Draw(canvas.Context());
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
        // The centre of the default box, 30 units * 4. A box that was drawn after all would colour
        // it.
        EXPECT_EQ(0xFFFFFFu, canvas.Pixel(120, 120));
        EXPECT_EQ(0x0000FFu, canvas.Pixel(280, 280));  // the later sibling still draws
    }
}

TEST(VectorPicture, WithoutAnImageItDrawsAWhiteBoxWithARedDashedOutline) {
    ZandelPicture picture;
    CanvasSurface canvas(kPictureCanvas, kPictureCanvas);
    cairo_set_source_rgb(canvas.cr(), 0.5, 0.5, 0.5);
    cairo_paint(canvas.cr());  // grey, so that the white fill shows
    picture.Draw(canvas.Context());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
    EXPECT_EQ(0xFFFFFFu, canvas.Pixel(120, 120));
    EXPECT_EQ(0x808080u, canvas.Pixel(120, 60));
    // Along the top edge (y 80): dashes of 4 pixels and gaps of 2 at this scale.
    int red = 0;
    int runs = 0;
    bool previous = false;
    // Starts and ends a pixel inside the corners at 80 and 159, so that the outline's vertical
    // sides do not add to the count.
    for (int x = 81; x < 159; ++x) {
        const bool on = PictureIsRed(canvas.Pixel(x, 80));
        red += on ? 1 : 0;
        runs += (on && !previous) ? 1 : 0;
        previous = on;
    }
    // The 78 pixels hold 13 periods of 6, hence about 13 runs and 52 red pixels. A solid line
    // would give one run and 78 red pixels and fail both this check and the upper bound.
    EXPECT_GT(runs, 10);
    EXPECT_GT(red, 40);
    EXPECT_LT(red, 65);
    // 0.3 wide: about a pixel and a bit across the edge.
    int thick = 0;
    // Column 82 lies in the first dash, which starts at the corner at pixel 80. The limit of 200
    // for green is looser than in PictureIsRed, so that partly covered rows count too.
    for (int y = 76; y < 85; ++y)
        thick += Red(canvas.Pixel(82, y)) > 200 && Green(canvas.Pixel(82, y)) < 200;
    EXPECT_GE(thick, 1);
    EXPECT_LE(thick, 3);
    canvas.WritePng("vector_picture_placeholder");
}

// Flattens the path into numbers that compare with ==: the type of an element, then its first
// point if it has one. The path belongs to the caller, so it is destroyed here once it has been
// read.
std::vector<double> PictureBoxPath(ZandelPicture& picture) {
    CanvasSurface canvas(100, 100);
    cairo_path_t* path = picture.CreatePath(canvas.Context());
    std::vector<double> points;
    // The length of a cairo path element includes its header: 2 for a move or a line, 1 for a
    // close. Stepping by it lands on the next header, and a null path gives an empty vector.
    for (int i = 0; path != nullptr && i < path->num_data; i += path->data[i].header.length) {
        points.push_back(path->data[i].header.type);
        if (path->data[i].header.length > 1) {
            points.push_back(path->data[i + 1].point.x);
            points.push_back(path->data[i + 1].point.y);
        }
    }
    if (path != nullptr) cairo_path_destroy(path);
    return points;
}

TEST(VectorPicture, ThePathIsTheBoxWithOrWithoutAnImage) {
    // The default box is 20 x 20 about (30, 30), so its corners lie at 20 and 40. The last move is
    // cairo's own: closing a path adds a move back to the start of the subpath.
    const std::vector<double> box = {CAIRO_PATH_MOVE_TO,
                                     20,
                                     20,
                                     CAIRO_PATH_LINE_TO,
                                     40,
                                     20,
                                     CAIRO_PATH_LINE_TO,
                                     40,
                                     40,
                                     CAIRO_PATH_LINE_TO,
                                     20,
                                     40,
                                     CAIRO_PATH_CLOSE_PATH,
                                     CAIRO_PATH_MOVE_TO,
                                     20,
                                     20};
    ZandelPicture picture;
    EXPECT_EQ(box, PictureBoxPath(picture));
    picture.SetImage(PictureQuadrants());
    EXPECT_EQ(box, PictureBoxPath(picture));
}

TEST(VectorPicture, ACopyOwnsItsPixelsAndTheGeometryFollowsTransforms) {
    auto picture = std::make_unique<ZandelPicture>();
    picture->SetImage(PictureQuadrants());
    std::unique_ptr<ZandelObject> copy(picture->Clone());
    // Wiping the pixels and then deleting the original catches a copy that shares the buffer: its
    // quadrants would be gone, or read from freed memory.
    std::memset(picture->GetImage().GetPixels(), 0, 200 * 100 * 4);
    picture.reset();
    CanvasSurface canvas(kPictureCanvas, kPictureCanvas);
    copy->Draw(canvas.Context());
    PictureExpectQuadrants(canvas);

    ZandelPicture moved;
    cairo_matrix_t matrix;
    // Doubles x and adds 10, halves y. The centre (30, 30) becomes (2 * 30 + 10, 0.5 * 30) = (70,
    // 15), and the 20 x 20 box becomes 40 x 10.
    cairo_matrix_init(&matrix, 2, 0, 0, 0.5, 10, 0);
    moved.TransformGeometry(matrix, 2, 0.5);
    EXPECT_DOUBLE_EQ(70, moved.GetCenterPoint().x);
    EXPECT_DOUBLE_EQ(15, moved.GetCenterPoint().y);
    EXPECT_DOUBLE_EQ(40, moved.GetWidth());
    EXPECT_DOUBLE_EQ(10, moved.GetHeight());
}

TEST(VectorPicture, PropertiesRoundTripAndMissingElementsReadAsNothing) {
    ZandelPicture picture;
    picture.SetCenterPoint({30, 30});
    picture.SetImage(PictureQuadrants());
    picture.SetOpacity(200);
    PropertyDoc doc;
    picture.SaveProperties(doc.Root());
    XmlElementHandle root = doc.Reparse();
    // The comparison covers the order of the elements as well as their names, so moving a property
    // in the saved form fails here.
    EXPECT_EQ("visible object_id description center_point width_and_height picture_image "
              "opacity ",
              doc.ChildNames(root));
    ZandelPicture read;
    read.LoadProperties(doc.Node(), root);
    EXPECT_EQ(200, read.GetOpacity());
    EXPECT_EQ(200, read.GetImage().GetWidth());
    // Back to full opacity, since the quadrant check wants exact colours and 200 would let the
    // white canvas through.
    read.SetOpacity(255);
    CanvasSurface canvas(kPictureCanvas, kPictureCanvas);
    read.Draw(canvas.Context());
    PictureExpectQuadrants(canvas);

    // Without opacity the image is fully transparent.
    XmlRemoveChildElements(root, "opacity");
    ZandelPicture clear;
    clear.LoadProperties(doc.Node(), root);
    // Shows that the image did load, so that the white pixel below comes from the opacity and not
    // from a missing image.
    EXPECT_FALSE(clear.GetImage().IsEmpty());
    CanvasSurface clearCanvas(kPictureCanvas, kPictureCanvas);
    clear.Draw(clearCanvas.Context());
    EXPECT_EQ(0xFFFFFFu, clearCanvas.Pixel(100, 100));

    // Without picture_image: the placeholder.
    XmlRemoveChildElements(root, "picture_image");
    ZandelPicture none;
    // An image set beforehand shows that loading clears what the document does not hold, and does
    // not merely leave it alone.
    none.SetImage(PictureQuadrants());
    none.LoadProperties(doc.Node(), root);
    EXPECT_TRUE(none.GetImage().IsEmpty());
    CanvasSurface noneCanvas(kPictureCanvas, kPictureCanvas);
    none.Draw(noneCanvas.Context());
    // The opacity element is gone from this document as well, so the red dash also shows that the
    // placeholder does not fade with the opacity.
    EXPECT_TRUE(PictureIsRed(noneCanvas.Pixel(82, 80)));
}

// A settings node that counts the blobs it is asked to decode.
class PictureCountingNode : public TinyXmlSettingsNode {
public:
    bool DecodeChildBlob(XmlElementHandle parent, const char* name, uint32_t maxLength,
                         uint8_t** data, uint32_t* length) override {
        // Counted before the call is passed on, so an attempt that fails is counted as well.
        ++decodes;
        return TinyXmlSettingsNode::DecodeChildBlob(parent, name, maxLength, data, length);
    }
    int decodes = 0;
};

// Replaces the first match and fails the test when there is none, so that a change in the saved
// format cannot leave a case running on unedited text.
std::string PictureReplace(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(std::string::npos, at) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(VectorPicture, AnImageDeclaredLargerThanTheLimitsReadsEmptyWithoutDecoding) {
    // A 4 x 4 image's document with its size attributes and blob size rewritten.
    CairoImage small;
    ASSERT_TRUE(small.Allocate(4, 4, kPixelOrderArgb));
    std::memset(small.GetPixels(), 0x7F, 4 * 4 * 4);
    ZandelPicture source;
    source.SetImage(small);
    PropertyDoc doc;
    source.SaveProperties(doc.Root());
    const std::string text = doc.Text();
    // In each row bytes is width * height * 4, so the declared sizes agree with one another: 16385
    // * 4 * 4 = 262160. The last row exceeds 256 MiB (268435456) by one row of 16384 * 4 bytes
    // while both sides stay within 16384.
    const struct {
        const char* what;
        const char *width, *height, *bytes;
        bool loads;
    } cases[] = {
        {"as saved", "4", "4", "64", true},
        {"30000 a side", "30000", "30000", "3600000000", false},
        {"one past the side", "16385", "4", "262160", false},
        {"tall", "4", "16385", "262160", false},
        {"above 256 MiB", "16384", "4097", "268500992", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string edited =
            PictureReplace(text, "width=\"4\"", std::string("width=\"") + c.width + "\"");
        edited = PictureReplace(edited, "height=\"4\"", std::string("height=\"") + c.height + "\"");
        edited = PictureReplace(edited, "data_blob_size=\"64\"",
                                std::string("data_blob_size=\"") + c.bytes + "\"");
        PictureCountingNode node;
        ASSERT_TRUE(node.LoadFromText(edited.c_str()));
        ZandelPicture picture;
        picture.LoadProperties(&node, node.RootElement());
        EXPECT_EQ(c.loads, !picture.GetImage().IsEmpty());
        // The blob still holds the 64 bytes of the small image, so a load that went as far as
        // decoding could end up empty too. The count shows that the declared sizes were refused
        // first.
        EXPECT_EQ(c.loads ? 1 : 0, node.decodes);
    }
}

}  // namespace
