#include "tests/vector/core/vector_document_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/block_stream.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_line.h"
#include "vector/core/vector_shapes.h"

namespace vectortest {

ScratchFolder::ScratchFolder() {
    std::string pattern = std::string(ORV_TEST_BINARY_DIR) + "/vector_doc_XXXXXX";
    // mkdtemp writes the folder's final name over the six X characters, so it needs a writable
    // buffer with its own terminating zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    char* made = mkdtemp(buffer.data());
    // ASSERT returns from a void function and cannot be used in a constructor, so a failure is
    // recorded here and the unchanged pattern becomes the path.
    EXPECT_NE(nullptr, made);
    dir_ = made != nullptr ? made : pattern;
}

ScratchFolder::~ScratchFolder() {
    // The quotes keep a build path with spaces in one piece. With -f a folder that does not exist
    // is no error, so the check below holds then too.
    std::string command = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(0, std::system(command.c_str()));
}

std::string ReadBytes(const std::string& path) {
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    // A new file rather than a truncated one, which the file system flushes on closing.
    std::remove(path.c_str());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

void WriteBlockStream(const std::string& path, const std::string& bytes) {
    // Packed in memory and written plainly: a block stream opened by name syncs the disk.
    MemoryStream memory;
    ASSERT_EQ(kStreamOk, memory.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateNew));
    {
        // The block stream writes into the memory stream, so it is closed and gone before the
        // packed bytes are read; what it still held back would otherwise be lacking in the file.
        BlockStream block;
        ASSERT_EQ(kStreamOk, block.Attach(&memory, false, false, kEncodingZlib));
        uint32_t written = 0;
        ASSERT_EQ(kStreamOk,
                  block.Write(bytes.data(), static_cast<uint32_t>(bytes.size()), written));
        ASSERT_EQ(kStreamOk, block.Close());
    }
    // Packed bytes may contain zeros, so the string is built with the stream's size and not up to
    // the first zero.
    int64_t size = 0;
    ASSERT_EQ(kStreamOk, memory.GetSize(size));
    WriteBytes(path, std::string(reinterpret_cast<const char*>(memory.GetData()),
                                 static_cast<size_t>(size)));
}

RecordingPrompts::RecordingPrompts() { InstallZandelDocumentPrompts(this); }

// The destructor installs null and not the prompts that were there before, so two of these must
// not overlap: the end of one leaves the other uninstalled.
RecordingPrompts::~RecordingPrompts() { InstallZandelDocumentPrompts(nullptr); }

// The kind is recorded even when no answer is left. askedWhileBusy starts as true and one call
// outside BeginBusy and EndBusy turns it false for good, so it also reads true when nothing was
// asked; check asked along with it.
BaseString RecordingPrompts::AskPassword(ZandelPasswordKind kind) {
    asked.push_back(kind);
    if (busyDepth <= 0) askedWhileBusy = false;
    if (answers.empty()) return BaseString();
    std::string answer = answers.front();
    answers.erase(answers.begin());
    return BaseString(answer.c_str());
}

namespace {

// Takes the document over: the handle is dead after the call, whether or not the printing worked.
std::string DocumentPrinted(XmlDocumentHandle document) {
    BaseString text;
    EXPECT_TRUE(SaveXmlDocumentToText(text, document));
    XmlDeleteDocument(document);
    return text.c_str();
}

}  // namespace

std::string PropertiesText(ZandelObject* object) {
    XmlDocumentHandle document = XmlNewDocument();
    object->SaveProperties(XmlCreateRootElement(document, "zandel_object_properties"));
    return DocumentPrinted(document);
}

std::string DocumentText(ZandelObject* object) {
    XmlDocumentHandle document = XmlNewDocument();
    EXPECT_EQ(0, ZandelDocumentSerializer().WriteHeader(
                     XmlCreateRootElement(document, "kst_zandel_tree"), object));
    return DocumentPrinted(document);
}

std::string UnpackedText(const std::string& path) {
    XmlDocumentHandle document = LoadXmlDocument(path.c_str());
    return document != nullptr ? DocumentPrinted(document) : "";
}

// The caller owns the returned root. Tests compare against the values set here and reach the line
// as the first child of the foreground layer, so new shapes belong after it.
ZandelDashboard* DashboardWithEveryKind() {
    auto* root = new ZandelDashboard;
    root->SetDescription("every kind");
    root->SetBackgroundColor(RgbaColor(10, 20, 30, 255));
    root->SetMaintainAspectRatio(true);
    root->SetAspectRatioX(16);
    root->SetAspectRatioY(9);
    auto* background = static_cast<ZandelLayer*>(root->GetChild(0));
    background->SetRotationAngle(10);
    background->SetScaleY(0.5);
    background->SetId("bottom");
    // A new root already has its two layers, so child 1 is the foreground without adding one.
    ZandelObject* layer = root->GetChild(1);

    auto* line = new ZandelLine;
    line->SetStartPoint({5, 6});
    line->SetEndPoint({70, 80});
    DoubleArray widths;
    widths.Add(1);
    widths.Add(2.5);
    widths.Add(0.75);
    line->SetWidths(widths);
    DoubleArray dashes;
    dashes.Add(4);
    DoubleArray gaps;
    gaps.Add(1.5);
    line->SetDashList(dashes);
    line->SetGapList(gaps);
    line->SetId("line-1");
    layer->AddChild(line);

    auto* ellipse = new ZandelEllipse;
    ellipse->SetCenter({33, 44});
    ellipse->SetHorzRadius(12);
    ellipse->SetVertRadius(7.25);
    ellipse->GetBrush().SetColor(RgbaColor(200, 100, 50, 128));
    layer->AddChild(ellipse);

    auto* rect = new ZandelRectangle;
    rect->SetCenter({60, 20});
    rect->SetWidth(14);
    rect->SetHeight(9);
    rect->GetPen().SetWidth(1.25);
    layer->AddChild(rect);

    auto* round = new ZandelRoundRectangle;
    round->SetCenter({20, 70});
    round->SetWidth(30);
    round->SetHeight(12);
    round->SetRadius(3.5);
    round->SetUniformRadius(true);
    layer->AddChild(round);

    auto* arc = new ZandelArc;
    arc->SetCenter({50, 50});
    arc->SetHorzRadius(30);
    arc->SetVertRadius(25);
    arc->SetAngle(135);
    arc->SetSweep(270);
    arc->SetWidth(4);
    layer->AddChild(arc);

    auto* polygon = new ZandelPolygon;
    ZandelPointList points;
    for (const ZandelPoint& p : {ZandelPoint{1, 2}, ZandelPoint{30, 4}, ZandelPoint{15, 40}}) {
        AppendPointToList(points, p);
    }
    polygon->SetPoints(points);
    // This pen is built apart and handed over whole by SetPen, while the rectangle's pen above is
    // changed in place through GetPen.
    ZandelPen dashed;
    DoubleArray penDashes;
    penDashes.Add(2);
    DoubleArray penGaps;
    penGaps.Add(1);
    dashed.SetDashes(penDashes, penGaps);
    dashed.SetCap(CAIRO_LINE_CAP_ROUND);
    dashed.SetUniformWidth(false);
    polygon->SetPen(dashed);
    layer->AddChild(polygon);

    auto* curve = new ZandelCurve;
    curve->SetStartPoint({1, 90});
    curve->SetFirstControlPoint({20, 60});
    curve->SetSecondControlPoint({60, 99});
    curve->SetEndPoint({95, 70});
    layer->AddChild(curve);

    auto* wedge = new ZandelWedge;
    wedge->SetCenter({75, 25});
    wedge->SetHorzRadius(15);
    wedge->SetVertRadius(10);
    // A negative angle and a hidden shape: both must come through saving and copying like the
    // ordinary values.
    wedge->SetAngle(-30);
    wedge->SetSweep(200);
    wedge->SetVisible(false);
    layer->AddChild(wedge);

    auto* path = new ZandelPath;
    // The items need different numbers of points: one for the move, three for the curve (two
    // controls and the end) and none for the close. The move comes first, since it sets the point
    // (10, 10) where the curve starts and to which the close returns.
    ZandelPathItemList items;
    ZandelPathStruct move;
    move.type = kPathMoveTo;
    AppendPointToList(move.points, {10, 10});
    AppendPathItem(items, move);
    ZandelPathStruct curveTo;
    curveTo.type = kPathCurveTo;
    for (const ZandelPoint& p : {ZandelPoint{20, 0}, ZandelPoint{30, 20}, ZandelPoint{40, 10}}) {
        AppendPointToList(curveTo.points, p);
    }
    AppendPathItem(items, curveTo);
    ZandelPathStruct close;
    close.type = kPathClose;
    AppendPathItem(items, close);
    path->SetPathItems(items);
    ZandelBrush gradient;
    gradient.SetStyle(kBrushGradient);
    gradient.SetGradientStyle(kGradientLinear);
    gradient.SetGradientPoint2({60, 10});
    ZandelColorStopArray stops;
    AppendColorStop(stops, 50, RgbaColor(0, 128, 255, 200));
    gradient.SetColorStops(stops);
    path->SetBrush(gradient);
    layer->AddChild(path);

    auto* container = new ZandelContainer;
    container->SetOffsetX(3);
    container->SetRotationAngle(15);
    container->SetClipping(true);
    // The ellipse inside puts one more level into the tree, root, layer, container, ellipse, so
    // copying and saving have to go deeper than a layer's own children.
    container->AddChild(new ZandelEllipse);
    layer->AddChild(container);
    return root;
}

}  // namespace vectortest
