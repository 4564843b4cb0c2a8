// Vector dashboard documents: the envelope a new root is saved in, round trips of every kind,
// plain and packed files, streams, failed saves, the result codes of damaged files and the
// nesting bound.
#include "vector/core/vector_document.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "base/byte_stream.h"
#include "base/xml/tinyxml_settings_node.h"
#include "tests/vector/core/vector_document_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_line.h"
#include "vector/core/vector_shapes.h"

namespace {

using vectortest::DashboardWithEveryKind;
using vectortest::PropertiesText;
using vectortest::ReadBytes;
using vectortest::ScratchFolder;
using vectortest::UnpackedText;
using vectortest::WriteBytes;

// One line per element in document order, indented by depth: the name, its attributes in
// order as name=value, and ": text" for an element that holds text.
void DumpElement(TinyXmlSettingsNode& node, XmlElementHandle element, int depth, std::string& out) {
    // The indent is one space for each level, so a child that moves to another parent changes the
    // dump even when its name and text stay the same.
    std::string line(static_cast<size_t>(depth), ' ');
    line += node.GetElementName(element);
    for (uint32_t i = 0; i < node.CountAttributes(element); ++i) {
        XmlAttributeHandle attribute = node.GetAttributeAt(element, i);
        line += std::string(" ") + node.GetAttributeName(attribute) + "=";
        line += node.GetAttributeValue(attribute);
    }
    std::string text = node.GetElementText(element);
    // Text is printed for leaves alone, which keeps the line breaks and indentation between child
    // elements out of the dump. An empty leaf still gets the colon and a space, so an empty
    // object_id reads "object_id: " in the expected text, trailing space included.
    if (node.FirstChildElement(element) == nullptr) line += ": " + text;
    out += line + "\n";
    for (XmlElementHandle child = node.FirstChildElement(element); child != nullptr;
         child = node.NextSiblingElement(element, child)) {
        DumpElement(node, child, depth + 1, out);
    }
}

std::string DumpFile(const std::string& path) {
    TinyXmlSettingsNode node;
    // The marker stands in for the dump, so a file that does not parse shows up as a plain
    // mismatch in the caller's comparison.
    if (!node.LoadFromFile(path.c_str())) return "(not XML)";
    std::string out;
    DumpElement(node, node.RootElement(), 0, out);
    return out;
}

// A layer's share of the dump, at the depth of a child of the root object.
std::string LayerDump(const char* description) {
    // Five spaces are the depth of a layer's zandel_object: the tree is at 0, the board at 1,
    // zandelboard_object at 2, the root object at 3 and its children list at 4. The layer's own
    // children list is an empty leaf here, hence the colon after its name, while the root's list
    // has children and gets none.
    const std::string d = "     ";
    return d + "zandel_object\n" + d + " zandel_object_type: 2\n" + d +
           " zandel_object_properties\n" + d + "  visible: yes\n" + d + "  object_id: \n" + d +
           "  description: " + description + "\n" + d + "  offset_x: 0\n" + d + "  offset_y: 0\n" +
           d + "  rotation_angle: 0\n" + d + "  rotation_point\n" + d + "   x: 50\n" + d +
           "   y: 50\n" + d + "  scale_x: 1\n" + d + "  scale_y: 1\n" + d +
           "  enable_clipping: no\n" + d + " zandel_object_children: \n";
}

int Load(const std::string& path, ZandelObject* target, bool checkOpen = true,
         bool checkEdit = true) {
    // Each call makes its own serializer, so nothing can carry over from one load to the next
    // inside a test.
    return ZandelDocumentSerializer().LoadFile(path.c_str(), target, checkOpen, checkEdit);
}

// Saves an untouched root, compares the complete dump with a literal, then loads the file into a
// root that has been altered. A change to a default value, to the order of elements or to the
// header's attributes fails here first.
TEST(VectorDocument, ANewRootSavesTheDocumentedExampleAsABlockStreamAndLoadsAgain) {
    ScratchFolder folder;
    const std::string path = folder.Path("new.gxf");
    ZandelDashboard root;
    ASSERT_EQ(kZandelDocOk, ZandelDocumentSerializer().SaveFile(path.c_str(), &root));

    const std::string bytes = ReadBytes(path);
    // The leading tag together with the absence of an XML declaration shows that the file is
    // packed and not plain text.
    EXPECT_EQ("KSTF", bytes.substr(0, 4));
    EXPECT_EQ(std::string::npos, bytes.find("<?xml"));
    const std::string expected =
        "kst_zandel_tree\n"
        " kst_zandelboard major_version=1 minor_version=0 open_password= edit_password=\n"
        "  zandelboard_object\n"
        "   zandel_object\n"
        "    zandel_object_type: 1\n"
        "    zandel_object_properties\n"
        "     visible: yes\n"
        "     object_id: \n"
        "     description: \n"
        "     open_password: \n"
        "     edit_password: \n"
        "     background_color\n"
        "      red: 128\n"
        "      green: 128\n"
        "      blue: 128\n"
        "      alpha: 255\n"
        "     maintain_aspect_ratio: no\n"
        "     aspect_ratio_x: 1\n"
        "     aspect_ratio_y: 1\n"
        "    zandel_object_children\n" +
        LayerDump("Background") + LayerDump("Foreground");
    // The dump is compared as a whole, so an element that is added, dropped or moved is caught as
    // well as a changed value.
    EXPECT_EQ(expected, DumpFile(path));

    // The load replaces whatever the target held.
    ZandelDashboard loaded;
    // Gives the target a line in its first layer and a third layer. If the load added to the tree
    // instead of replacing it, the counts below would be 3 and 1 rather than 2 and 0.
    loaded.GetChild(0)->AddChild(new ZandelLine);
    loaded.AddChild(new ZandelLayer);
    ASSERT_EQ(kZandelDocOk, Load(path, &loaded));
    ASSERT_EQ(2, loaded.GetChildCount());
    EXPECT_EQ(0, loaded.GetChild(0)->GetChildCount());
    EXPECT_STREQ("Background", loaded.GetChild(0)->GetDescription().c_str());
    EXPECT_STREQ("Foreground", loaded.GetChild(1)->GetDescription().c_str());
    EXPECT_EQ(PropertiesText(&root), PropertiesText(&loaded));
}

// Every object of both trees, in order, has the same kind, properties and child count.
void ExpectSameTree(ZandelObject* expected, ZandelObject* actual) {
    // The traces stack up through the recursion, so a failure deep in the tree reports the chain
    // of kinds that leads to it.
    SCOPED_TRACE(expected->GetTypeName().utf8_str().data());
    // A fatal assertion leaves just this call of the helper. The caller's loop goes on with the
    // next sibling, so one run can report several differing objects.
    ASSERT_EQ(expected->GetTypeId(), actual->GetTypeId());
    EXPECT_EQ(PropertiesText(expected), PropertiesText(actual));
    // The loop below tests a alone and moves b along with it. Equal counts must be settled first,
    // or b could run out and be dereferenced as null.
    ASSERT_EQ(expected->GetChildCount(), actual->GetChildCount());
    for (ZandelObject *a = expected->GetFirstChild(), *b = actual->GetFirstChild(); a != nullptr;
         a = a->GetNextSibling(), b = b->GetNextSibling()) {
        ExpectSameTree(a, b);
    }
}

// Every kind with fields changed from its defaults comes back with the same properties, from
// the packed file, from a plain-XML copy of it, and through Clone.
TEST(VectorDocument, EveryKindRoundTripsThroughPackedAndPlainFilesAndClone) {
    // One tree goes three ways: saved and loaded packed, saved and loaded as plain text, and
    // cloned in memory. All the results are held against the same original, so a field that its
    // kind forgets to write, read or copy appears as a difference in the properties text.
    ScratchFolder folder;
    const std::string packed = folder.Path("every.gxf");
    const std::string plain = folder.Path("every.xml");
    std::unique_ptr<ZandelDashboard> root(DashboardWithEveryKind());
    ASSERT_EQ(kZandelDocOk, ZandelDocumentSerializer().SaveFile(packed.c_str(), root.get()));
    const std::string text = UnpackedText(packed);
    // Confirms that the unpacked text starts with the XML declaration, so that the second file
    // really exercises the plain reader and is not another packed copy.
    ASSERT_EQ(0u, text.find("<?xml"));
    WriteBytes(plain, text);
    std::unique_ptr<ZandelObject> clone(root->Clone());

    // The same call loads both files with nothing said about their format, so the loader has to
    // tell them apart by content.
    for (const std::string& path : {packed, plain}) {
        SCOPED_TRACE(path);
        ZandelDashboard loaded;
        ASSERT_EQ(kZandelDocOk, Load(path, &loaded));
        ExpectSameTree(root.get(), &loaded);
        ExpectSameTree(root.get(), clone.get());
    }
}

TEST(VectorDocument, AspectRatiosThatReadAsZeroLoadAsOneToOne) {
    ScratchFolder folder;
    // A ratio with one unusable side is dropped as a pair: x = 0 with y = 2 must give 1 to 1, not
    // 1 to 2. A missing element counts the same as a zero. The last row shows that a complete
    // pair, 4 and 3, is kept as written.
    const struct {
        const char* name;
        const char* x;  // null: element left out
        const char* y;
        double expectedX;
        double expectedY;
    } cases[] = {
        {"x is 0", "0", "2", 1, 1},
        {"y is 0", "3", "0", 1, 1},
        {"x missing", nullptr, "2", 1, 1},
        {"both set", "4", "3", 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string ratios;
        if (c.x != nullptr) ratios += std::string("<aspect_ratio_x>") + c.x + "</aspect_ratio_x>";
        if (c.y != nullptr) ratios += std::string("<aspect_ratio_y>") + c.y + "</aspect_ratio_y>";
        const std::string path = folder.Path("ratio.xml");
        // The document is written by hand because a missing or zero ratio has to be in the file
        // itself. Everything around the ratios stays valid, so the load must still answer
        // kZandelDocOk.
        WriteBytes(path,
                   "<kst_zandel_tree><kst_zandelboard major_version=\"1\" minor_version=\"0\">"
                   "<zandelboard_object><zandel_object><zandel_object_type>1</zandel_object_type>"
                   "<zandel_object_properties><maintain_aspect_ratio>yes</maintain_aspect_ratio>" +
                       ratios +
                       "</zandel_object_properties><zandel_object_children/></zandel_object>"
                       "</zandelboard_object></kst_zandelboard></kst_zandel_tree>");
        ZandelDashboard loaded;
        ASSERT_EQ(kZandelDocOk, Load(path, &loaded));
        // The flag sits in the same properties element and must survive the correction of the
        // ratios beside it.
        EXPECT_TRUE(loaded.GetMaintainAspectRatio());
        EXPECT_EQ(c.expectedX, loaded.GetAspectRatioX());
        EXPECT_EQ(c.expectedY, loaded.GetAspectRatioY());
        EXPECT_EQ(0, loaded.GetChildCount());  // the default layers do not survive a load
    }
}

// Writes one tree through both save paths and compares the results after unpacking, then loads the
// streamed copy to show that it is a complete document by itself.
TEST(VectorDocument, SaveToStreamWritesTheSameDocumentAsTheFile) {
    ScratchFolder folder;
    std::unique_ptr<ZandelDashboard> root(DashboardWithEveryKind());
    const std::string path = folder.Path("file.gxf");
    ASSERT_EQ(kZandelDocOk, ZandelDocumentSerializer().SaveFile(path.c_str(), root.get()));
    MemoryStream memory;
    ASSERT_EQ(kStreamOk, memory.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateNew));
    ASSERT_EQ(kZandelDocOk, ZandelDocumentSerializer().SaveToStream(&memory, root.get()));
    int64_t size = 0;
    ASSERT_EQ(kStreamOk, memory.GetSize(size));
    // The length is passed explicitly because packed data is binary, and a string built from the
    // pointer alone would end at the first zero byte.
    const std::string streamed(reinterpret_cast<const char*>(memory.GetData()),
                               static_cast<size_t>(size));
    EXPECT_EQ("KSTF", streamed.substr(0, 4));
    const std::string copy = folder.Path("stream.gxf");
    WriteBytes(copy, streamed);
    EXPECT_EQ(UnpackedText(path), UnpackedText(copy));
    // Two empty texts would also compare equal, so this check keeps the comparison above from
    // passing when nothing was unpacked.
    EXPECT_FALSE(UnpackedText(copy).empty());
    ZandelDashboard loaded;
    EXPECT_EQ(kZandelDocOk, Load(copy, &loaded));
    // A null stream with a valid root answers the same code as a write that fails. When the root
    // is null too, the answer is kZandelDocNoObject, as the next test shows.
    EXPECT_EQ(kZandelDocUnreadable, ZandelDocumentSerializer().SaveToStream(nullptr, root.get()));
}

// Saves a small root, makes a larger save to the same path fail part-way, and compares the file's
// bytes with those read before. An implementation that truncated or overwrote the file in place
// would lose the old dashboard here.
TEST(VectorDocument, AFailedSaveAnswers1AndKeepsTheOldFile) {
    ScratchFolder folder;
    const std::string path = folder.Path("keep.gxf");
    ZandelDashboard small;
    ASSERT_EQ(kZandelDocOk, ZandelDocumentSerializer().SaveFile(path.c_str(), &small));
    const std::string before = ReadBytes(path);

    // A bigger dashboard whose write the file size limit stops part-way (SIGXFSZ ignored, so
    // the write reports EFBIG).
    ZandelDashboard big;
    for (int i = 0; i < 200; ++i) {
        // Each line gets its own id and start point; i = 3, for example, gives the id 23757 and
        // the point (1.11, 3.39). The saved file has to pass the 2048 bytes set below, because a
        // smaller one would be written in full and the save would succeed.
        auto* line = new ZandelLine;
        line->SetId(BaseString(std::to_string(i * 7919).c_str()));
        line->SetStartPoint({i * 0.37, i * 1.13});
        big.GetChild(0)->AddChild(line);
    }
    // This must come before the limit is lowered: the default action of SIGXFSZ ends the process,
    // and the test would die instead of seeing an error code.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    rlimit limited = saved;
    // Lowers the soft limit alone. The hard limit stays as it was, so an unprivileged process may
    // raise the soft one again afterwards.
    limited.rlim_cur = 2048;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
    // The result is kept and checked after the limit is restored. The limit holds for the whole
    // process, so a failure message written to a log file in between could be cut short as well.
    int result = ZandelDocumentSerializer().SaveFile(path.c_str(), &big);
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &saved));
    // The old handler comes back after the limit does, so there is no moment when the low limit is
    // in force and the signal can still end the process.
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(kZandelDocUnreadable, result);
    // The files are compared inside EXPECT_TRUE so that a mismatch does not print two binary files
    // into the test output.
    EXPECT_TRUE(before == ReadBytes(path));

    // The folder in this path does not exist, so this save fails at its start, where the one above
    // failed in the middle of writing.
    EXPECT_EQ(kZandelDocUnreadable,
              ZandelDocumentSerializer().SaveFile(folder.Path("none/x.gxf").c_str(), &small));
    EXPECT_EQ(kZandelDocNoObject, ZandelDocumentSerializer().SaveFile(path.c_str(), nullptr));
    // Both arguments are null and the answer names the object, so the root is checked before the
    // stream.
    EXPECT_EQ(kZandelDocNoObject, ZandelDocumentSerializer().SaveToStream(nullptr, nullptr));
    // Repeated because the null-root save above was aimed at this same path and must not have
    // touched the file.
    EXPECT_TRUE(before == ReadBytes(path));
}

// The parts of a small document; each row of the damaged-file table changes one.
struct DocParts {
    std::string root = "kst_zandel_tree";
    std::string header = "kst_zandelboard";
    std::string attributes = "major_version=\"1\" minor_version=\"0\"";
    std::string outerType = "1";
    std::string childName = "zandel_object";
    std::string childType = "2";
    std::string childParts = "<zandel_object_properties/><zandel_object_children/>";

    // Each name goes into both the opening and the closing tag, so a row that changes a name still
    // makes well-formed XML. The refusal then comes from the dashboard rules and not from the
    // parser.
    std::string Text() const {
        return "<?xml version=\"1.0\" ?>\n<" + root + ">\n<" + header + " " + attributes +
               ">\n<zandelboard_object><zandel_object><zandel_object_type>" + outerType +
               "</zandel_object_type><zandel_object_properties><visible>yes</visible>"
               "</zandel_object_properties><zandel_object_children><" +
               childName + "><zandel_object_type>" + childType + "</zandel_object_type>" +
               childParts + "</" + childName +
               "></zandel_object_children></zandel_object></zandelboard_object>\n</" + header +
               ">\n</" + root + ">\n";
    }
};

// Objects nested depth deep below the root's layer chain: the root, then containers.
std::string NestedText(int depth) {
    std::string open;
    std::string close;
    for (int i = 0; i < depth; ++i) {
        // The first object has type 1 and the others type 3, so a depth of 3 gives the types 1, 3,
        // 3. The closing tags are the same at each level, and so the order in which they are
        // appended does not matter.
        open += std::string("<zandel_object><zandel_object_type>") + (i == 0 ? "1" : "3") +
                "</zandel_object_type><zandel_object_properties/><zandel_object_children>";
        close += "</zandel_object_children></zandel_object>";
    }
    return "<kst_zandel_tree><kst_zandelboard major_version=\"1\" minor_version=\"0\">"
           "<zandelboard_object>" +
           open + close + "</zandelboard_object></kst_zandelboard></kst_zandel_tree>";
}

TEST(VectorDocument, EachDamagedFileGivesItsResultCode) {
    ScratchFolder folder;
    ZandelDashboard good;
    const std::string packed = folder.Path("good.gxf");
    ASSERT_EQ(kZandelDocOk, ZandelDocumentSerializer().SaveFile(packed.c_str(), &good));
    const std::string packedBytes = ReadBytes(packed);

    // The small document with one part replaced.
    auto with = [](std::string DocParts::*part, const char* value) {
        // The closure keeps the pointer to the value and not a copy. That holds for the string
        // literals used in the table, but a pointer into a temporary string would dangle by the
        // time the row runs.
        return [part, value] {
            DocParts p;
            p.*part = value;
            return p.Text();
        };
    };
    // The rows rely on small distinctions. A minor_version of 7 loads, yet leaving the attribute
    // out is refused; a major_version of "1.0" is not taken for "1". A wrong type on the outer
    // object and an unknown type on a child have separate codes, and excessive nesting shares its
    // code with structural errors.
    const struct {
        const char* name;
        std::function<std::string()> bytes;  // the file's content; null: no file at all
        int expected;
    } cases[] = {
        {"well formed", [] { return DocParts().Text(); }, kZandelDocOk},
        {"minor_version 7", with(&DocParts::attributes, "major_version=\"1\" minor_version=\"7\""),
         kZandelDocOk},
        {"missing", nullptr, kZandelDocUnreadable},
        {"not XML", [] { return std::string("kst_zandel_tree <kst_zandelboard"); },
         kZandelDocUnreadable},
        {"cut block stream", [&] { return packedBytes.substr(0, packedBytes.size() / 2); },
         kZandelDocUnreadable},
        {"root name with an added character", with(&DocParts::root, "kst_zandel_treex"),
         kZandelDocNotDashboard},
        {"no header", with(&DocParts::header, "kst_zandelboardx"), kZandelDocNotDashboard},
        {"no minor_version", with(&DocParts::attributes, "major_version=\"1\""),
         kZandelDocNotDashboard},
        {"misnamed object element", with(&DocParts::childName, "zandel_objekt"),
         kZandelDocNotDashboard},
        {"object without properties", with(&DocParts::childParts, "<zandel_object_children/>"),
         kZandelDocNotDashboard},
        {"object without children", with(&DocParts::childParts, "<zandel_object_properties/>"),
         kZandelDocNotDashboard},
        {"100,000 nested objects", [] { return NestedText(100000); }, kZandelDocNotDashboard},
        {"major_version 1.0",
         with(&DocParts::attributes, "major_version=\"1.0\" minor_version=\"0\""),
         kZandelDocWrongVersion},
        {"outer type 2", with(&DocParts::outerType, "2"), kZandelDocWrongType},
        {"child type 200", with(&DocParts::childType, "200"), kZandelDocUnknownType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path("case.gxf");
        // The rows share one path. Without this removal the "missing" row would load the valid
        // document left by the row before it.
        std::remove(path.c_str());
        // A row built with nullptr holds an empty function, which tests false, so no file is
        // written for it.
        if (c.bytes) WriteBytes(path, c.bytes());
        ZandelDashboard target;
        EXPECT_EQ(c.expected, Load(path, &target));
    }
}

// The root counts as the first object of a chain; one object more than the bound is refused
// by the loader itself, long before the XML layer's own limit.
TEST(VectorDocument, ObjectsNestedDeeperThanTheBoundAreRefused) {
    ScratchFolder folder;
    const std::string path = folder.Path("nested.xml");
    // Runs exactly at the bound and one past it, the two depths where an off-by-one error in the
    // check would show.
    for (int depth : {kZandelMaxObjectDepth, kZandelMaxObjectDepth + 1}) {
        SCOPED_TRACE(depth);
        WriteBytes(path, NestedText(depth));
        ZandelDashboard target;
        int result = Load(path, &target);
        EXPECT_EQ(depth <= kZandelMaxObjectDepth ? kZandelDocOk : kZandelDocNotDashboard, result);
        // Starts at 1 because the target is itself the first object of the chain; the loop adds
        // the descendants.
        int chain = 1;
        for (ZandelObject* o = target.GetFirstChild(); o != nullptr; o = o->GetFirstChild()) {
            ++chain;
        }
        // At these two depths the minimum equals the depth itself. With a bound of 10, the
        // accepted file gives a chain of 10 and the refused one a chain of 11: a refused load
        // leaves in the target what was read so far, including the object past the bound.
        EXPECT_EQ(std::min(depth, kZandelMaxObjectDepth + 1), chain);
    }
}

TEST(VectorDocument, TheFactoryMakesEveryBuiltKindWithItsDefaults) {
    const uint32_t types[] = {kZandelDashboard,      kZandelLayer,   kZandelContainer,
                              kZandelLine,           kZandelEllipse, kZandelRectangle,
                              kZandelRoundRectangle, kZandelArc,     kZandelPolygon,
                              kZandelCurve,          kZandelWedge,   kZandelPath};
    for (uint32_t type : types) {
        std::unique_ptr<ZandelObject> object(ZandelCreateObject(type));
        ASSERT_NE(nullptr, object) << type;
        // Comparing the id catches a factory entry that makes an object of the wrong kind, which
        // the null check alone would let through.
        EXPECT_EQ(type, object->GetTypeId());
    }
    // Numbers below, between and above the built kinds must give null and no substitute object.
    // 200 is also the child type that the damaged-file table expects to be refused.
    for (uint32_t type : {0u, 4u, 99u, 109u, 200u, 299u, 307u}) {
        EXPECT_EQ(nullptr, ZandelCreateObject(type)) << type;
    }
}

}  // namespace
