// Loading and saving XML documents: save types, line ends, byte-order marks, damaged files,
// atomic replacement, and an outside check of the plain output with Python.
#include "base/xml/xml_document_io.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>

#include "base/block_stream.h"
#include "base/byte_stream.h"
#include "base/xml/tinyxml_settings_node.h"
#include "base/xml/xml_helper_api.h"
#include "tests/base/xml/xml_test_fixture.h"

namespace {

// A document that uses every value rule.
void FillDocument(TinyXmlSettingsNode& node, const std::string& blob) {
    // ASSERT_TRUE returns only from this helper, so a failure here is recorded but the calling
    // test goes on with an unfilled node.
    ASSERT_TRUE(node.NewDocument());
    XmlElementHandle root = node.CreateRootElement("settings");
    XmlElementHandle section = node.AddChildElement(root, "section");
    node.SetChildText(section, "name", "caf\xC3\xA9 <&> \"q\"");
    node.SetChildInt32(section, "count", -12);
    node.SetChildUInt64(section, "big", 18446744073709551615ull);
    node.SetChildDouble(section, "ratio", 0.333333333);
    node.SetChildDouble(section, "whole", 42.0);
    node.SetChildBool(section, "enabled", 1);
    node.SetChildBool(section, "hidden", 0);
    node.SetChildText(section, "lines", "one\ntwo");
    node.SetAttributeUInt32(section, "id", 7);
    node.WriteChildBlob(section, "blob", blob.data(), static_cast<uint32_t>(blob.size()));
}

std::string Printed(TinyXmlSettingsNode& node) {
    // The printed text stands for the whole document: these tests call two nodes equal when their
    // texts match byte for byte. EXPECT_TRUE is used because the ASSERT macros need a function
    // that returns void.
    BaseString text;
    EXPECT_TRUE(node.SaveToText(text));
    return text.c_str();
}

std::string BlobBytes() {
    std::string blob;
    // A fixed start value gives the same bytes in every run. The multiplication wraps modulo 2^32,
    // which is defined for unsigned types.
    uint32_t x = 12345;
    for (int i = 0; i < 1000; ++i) {
        x = x * 1103515245u + 12345u;
        // The first 500 bytes are the top eight bits of the generator and look like noise; the
        // rest repeat 0 to 6, starting with 500 % 7 = 3. So the blob has a part that hardly
        // compresses, a part that compresses well, and many zero bytes.
        blob += static_cast<char>(i < 500 ? (x >> 24) : (i % 7));
    }
    return blob;
}

class DocumentFileTest : public TempFolderTest {};

TEST_F(DocumentFileTest, EverySaveTypeRoundTrips) {
    TinyXmlSettingsNode node;
    FillDocument(node, BlobBytes());
    const std::string expected = Printed(node);
    // Types 1 and 2 give block streams with different encodings; 0 gives plain text, and so does
    // 9, a value with no format of its own.
    struct Case {
        uint8_t saveType;
        const char* head;  // the first bytes of the file
        int encoding;      // the first block's encoding, or -1 for plain text
    } const cases[] = {{0, "<?xml", -1}, {1, "KSTF", 6}, {2, "KSTF", 103}, {9, "<?xml", -1}};
    for (const Case& c : cases) {
        const std::string path = Path("doc" + std::to_string(c.saveType) + ".xml");
        ASSERT_TRUE(node.SaveToFile(path.c_str(), c.saveType));
        const std::string bytes = ReadFileBytes(path);
        // A find result of 0 means the file begins with these characters; a byte-order mark would
        // move them to 3. The cast makes the message show the type as a number, since a uint8_t
        // prints as a character.
        EXPECT_EQ(0u, bytes.find(c.head)) << int(c.saveType);
        if (c.encoding >= 0) {
            ASSERT_GT(bytes.size(), 70u);
            EXPECT_EQ("KSTC", bytes.substr(64, 4));
            EXPECT_EQ(c.encoding, static_cast<uint8_t>(bytes[69]));
            EXPECT_EQ("KSTZ", bytes.substr(bytes.size() - 4));
        }
        TinyXmlSettingsNode back;
        ASSERT_TRUE(back.LoadFromFile(path.c_str())) << int(c.saveType);
        EXPECT_EQ(expected, Printed(back)) << int(c.saveType);

        // The same through a caller's memory stream, which stays open.
        MemoryStream memory;
        ASSERT_EQ(0, memory.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateAlways));
        ASSERT_TRUE(node.SaveToStream(&memory, c.saveType));
        uint32_t n = 0;
        EXPECT_EQ(0, memory.Write("", 0, n));  // still open
        ASSERT_EQ(0, memory.Seek(0, kSeekBegin));
        TinyXmlSettingsNode fromStream;
        ASSERT_TRUE(fromStream.LoadFromStream(&memory)) << int(c.saveType);
        EXPECT_EQ(expected, Printed(fromStream));
    }
    EXPECT_EQ("doc0.xml doc1.xml doc2.xml doc9.xml", ListFolder(dir_));  // no temporary files
}

TEST_F(DocumentFileTest, Type2IntoMemoryIsACompleteBlockStream) {
    TinyXmlSettingsNode node;
    FillDocument(node, BlobBytes());
    MemoryStream memory;
    ASSERT_EQ(0, memory.Open(BaseString(), kStreamRead | kStreamWrite, kStreamCreateAlways));
    ASSERT_TRUE(node.SaveToStream(&memory, kXmlSaveScrambled));
    int64_t size = 0;
    ASSERT_EQ(0, memory.GetSize(size));
    std::string bytes(reinterpret_cast<const char*>(memory.GetData()), size);
    EXPECT_EQ("KSTF", bytes.substr(0, 4));
    EXPECT_EQ(103, static_cast<uint8_t>(bytes[69]));
    EXPECT_EQ("KSTZ", bytes.substr(bytes.size() - 4));
    // The trailer's total is the plain document's length.
    uint64_t total = 0;
    // The total is stored with its lowest byte first, in the eight bytes that begin 16 before the
    // end. The loop starts at the highest byte: with 0x10, 0x02 and six zeros it reaches 2 at i =
    // 1 and then 2 * 256 + 16 = 528.
    for (int i = 7; i >= 0; --i) total = total * 256 + static_cast<uint8_t>(bytes[size - 16 + i]);
    EXPECT_EQ(Printed(node).size(), total);
}

TEST_F(DocumentFileTest, LineEndsAndByteOrderMarksLoadEqual) {
    const std::string lf =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n    <t>a\nb</t>\n    <u>x</u>\n</r>\n";
    auto replaceAll = [](std::string s, const std::string& from, const std::string& to) {
        // The search goes on behind the inserted text. With "\n" replaced by "\r\n" it would
        // otherwise find the same "\n" again and not end.
        for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) {
            s.replace(at, from.size(), to);
        }
        return s;
    };
    const std::string crlf = replaceAll(lf, "\n", "\r\n");
    const std::string cr = replaceAll(lf, "\n", "\r");
    const std::string bom = "\xEF\xBB\xBF";
    const std::string inputs[] = {lf, crlf, cr, bom + lf, bom + crlf};

    TinyXmlSettingsNode reference;
    WriteFileBytes(Path("lf.xml"), lf);
    ASSERT_TRUE(reference.LoadFromFile(Path("lf.xml").c_str()));
    const std::string expected = Printed(reference);
    EXPECT_STREQ("a\nb", reference.GetChildText(reference.RootElement(), "t"));

    int i = 0;
    for (const std::string& input : inputs) {
        // The index is raised here, so the messages below show one more than the file's number: a
        // failure for in0.xml prints 1.
        const std::string path = Path("in" + std::to_string(i++) + ".xml");
        WriteFileBytes(path, input);
        TinyXmlSettingsNode node;
        ASSERT_TRUE(node.LoadFromFile(path.c_str())) << i;
        EXPECT_EQ(expected, Printed(node)) << i;
        EXPECT_STREQ("a\nb", node.GetChildText(node.RootElement(), "t")) << i;
        TinyXmlSettingsNode plain;
        ASSERT_TRUE(plain.LoadPlainFile(path.c_str())) << i;
        EXPECT_EQ(expected, Printed(plain)) << i;
        // The CR LF file saved as a block stream loads equal too, and saves carry no BOM.
        ASSERT_TRUE(node.SaveToFile(path.c_str(), kXmlSaveZlib));
        TinyXmlSettingsNode again;
        ASSERT_TRUE(again.LoadFromFile(path.c_str()));
        EXPECT_EQ(expected, Printed(again));
        ASSERT_TRUE(node.SaveToFile(path.c_str(), kXmlSavePlain));
        EXPECT_EQ(0u, ReadFileBytes(path).find("<?xml")) << i;
        ASSERT_TRUE(node.SavePlainFile(path.c_str()));
        EXPECT_EQ(0u, ReadFileBytes(path).find("<?xml")) << i;
    }
    EXPECT_EQ(std::string::npos, expected.find('\r'));
}

TEST_F(DocumentFileTest, EmptyAndMissingInputsGiveNoDocument) {
    WriteFileBytes(Path("empty.xml"), "");
    WriteFileBytes(Path("blank.xml"), "  \n ");
    WriteFileBytes(Path("broken.xml"), "<r><a></r>");
    const char* names[] = {"empty.xml", "blank.xml", "broken.xml", "missing.xml"};
    for (const char* name : names) {
        const std::string path = Path(name);
        EXPECT_EQ(nullptr, LoadXmlDocument(path.c_str())) << name;
        TinyXmlSettingsNode node;
        ASSERT_TRUE(node.NewDocument());
        EXPECT_FALSE(node.LoadFromFile(path.c_str())) << name;
        EXPECT_EQ(nullptr, node.RootElement()) << name;  // the old document is gone too
        EXPECT_FALSE(node.LoadPlainFile(path.c_str())) << name;
    }
    EXPECT_EQ(nullptr, LoadXmlDocumentFromText(BaseString("")));
    EXPECT_EQ(nullptr, LoadXmlDocument(nullptr));
    TinyXmlSettingsNode node;
    EXPECT_FALSE(node.LoadFromText(BaseString("")));
}

// TinyXML reads nested elements by recursion: a text nested deeper than the limit is refused
// before it is parsed (a parse of it would overflow the stack) and told apart from a text
// that is not XML. Comments, CDATA, declarations, empty elements and quoted ">" do not nest.
TEST_F(DocumentFileTest, TextsNestedDeeperThanTheLimitAreRefusedBeforeParsing) {
    // nested(2, "x") gives "<a><a>x</a></a>", so depth is the number of elements open at once.
    auto nested = [](int depth, const std::string& inner) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<a>";
        text += inner;
        for (int i = 0; i < depth; ++i) text += "</a>";
        return text;
    };
    std::string shallowNoise;
    // These pieces go into the innermost element of a text already at the limit, so taking even
    // one "<a>" in them for an open tag would push it over.
    for (int i = 0; i < 3000; ++i)
        shallowNoise += "<b x=\"<a>\" y='>'/><!-- <a> --><![CDATA[<a>]]>";
    // Two flags tell the failures apart: a deep text is refused with tooDeep set, broken XML with
    // tooDeep clear. In the unclosed case 900000 is 300000 times the three characters of "<a>", so
    // only the open tags remain.
    const struct {
        const char* name;
        std::string text;
        bool loads;
        bool tooDeep;
    } cases[] = {
        {"at the limit", nested(kXmlMaxElementDepth, ""), true, false},
        {"at the limit with empty elements and noise",
         "<?xml version=\"1.0\"?><!DOCTYPE a>" + nested(kXmlMaxElementDepth, shallowNoise), true,
         false},
        {"one deeper", nested(kXmlMaxElementDepth + 1, ""), false, true},
        {"300,000 deep", nested(300000, ""), false, true},
        {"300,000 deep and never closed", nested(300000, "").substr(0, 900000), false, true},
        {"shallow but broken", "<a><b></a>", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("deep.xml");
        WriteFileBytes(path, c.text);
        // Starts as the opposite of the expected answer, so the check fails if LoadXmlDocument
        // leaves it untouched, on success as well as on refusal.
        bool tooDeep = !c.tooDeep;
        XmlDocumentHandle document = LoadXmlDocument(path.c_str(), &tooDeep);
        EXPECT_EQ(c.loads, document != nullptr);
        EXPECT_EQ(c.tooDeep, tooDeep);
        if (document != nullptr) XmlDeleteDocument(document);
        TinyXmlSettingsNode node;
        EXPECT_EQ(c.loads, node.LoadFromText(BaseString(c.text.c_str())));
    }
}

TEST_F(DocumentFileTest, BlockStreamWithoutTrailerIsAFailureNotAHugeRead) {
    TinyXmlSettingsNode node;
    FillDocument(node, BlobBytes());
    ASSERT_TRUE(node.SaveToFile(Path("full.xml").c_str(), kXmlSaveScrambled));
    const std::string bytes = ReadFileBytes(Path("full.xml"));
    // What a crash during a save leaves: the blocks, no trailer; and a file cut in half.
    WriteFileBytes(Path("no_trailer.xml"), bytes.substr(0, bytes.size() - 64));
    WriteFileBytes(Path("half.xml"), bytes.substr(0, bytes.size() / 2));
    for (const char* name : {"no_trailer.xml", "half.xml"}) {
        EXPECT_EQ(nullptr, LoadXmlDocument(Path(name).c_str())) << name;
        TinyXmlSettingsNode back;
        EXPECT_FALSE(back.LoadFromFile(Path(name).c_str())) << name;
    }
}

// A stream that claims a size and holds a few bytes, recording what it is asked for.
class ClaimingStream : public ByteStream {
public:
    // The claimed size and the code returned for it are independent of the data, so a case can lie
    // about its length or fail to report one.
    ClaimingStream(int sizeCode, int64_t size, std::string data)
        : sizeCode_(sizeCode), size_(size), data_(std::move(data)) {}
    int Open(const BaseString&, uint32_t, uint32_t) override { return 0; }
    int Close() override { return 0; }
    // Hands out at most what is left from at_, so a read can come back short; with nothing left,
    // or a length of 0, it reports kStreamEnd. largestRead records the length requested, not the
    // bytes delivered, since the test asks how much a reader was willing to take in one call.
    int Read(void* buffer, uint32_t length, uint32_t& count) override {
        ++reads;
        if (length > largestRead) largestRead = length;
        count = static_cast<uint32_t>(std::min<size_t>(length, data_.size() - at_));
        if (count == 0) return kStreamEnd;
        std::memcpy(buffer, data_.data() + at_, count);
        at_ += count;
        return 0;
    }
    // Every write is refused with a count of 0; FullStream gets its failing writes from here.
    int Write(const void*, uint32_t, uint32_t& count) override {
        count = 0;
        return kStreamAccessDenied;
    }
    // Only absolute, non-negative offsets work. An offset past the data is moved back to its end,
    // because Read subtracts at_ from the size and an at_ beyond it would wrap to a huge count.
    int Seek(int64_t offset, int origin) override {
        if (origin == kSeekBegin && offset >= 0) {
            at_ = static_cast<size_t>(std::min<int64_t>(offset, data_.size()));
            return 0;
        }
        return kStreamSeekFailed;
    }
    int Tell(int64_t& position) override {
        position = static_cast<int64_t>(at_);
        return 0;
    }
    int GetSize(int64_t& size) override {
        size = size_;
        return sizeCode_;
    }
    int SetSize(int64_t) override { return kStreamNotSupported; }
    bool AtEnd() override { return at_ >= data_.size(); }
    int Flush() override { return 0; }

    int reads = 0;
    uint32_t largestRead = 0;

private:
    int sizeCode_;
    int64_t size_;
    std::string data_;
    size_t at_ = 0;
};

TEST(DocumentStreams, SizesAreNeitherCutNorIgnored) {
    // This text is 15 bytes long. The "over 4 GiB" case claims 2^32 + 15, which cut to 32 bits is
    // exactly 15, so a reader that shortens the size would load the document and fail the test. 3
    // GiB fits an unsigned 32-bit number but not a signed one.
    const std::string xml = "<r><k>v</k></r>";
    struct Case {
        int code;
        int64_t size;
        bool loads;
        const char* what;
    } const cases[] = {
        {0, static_cast<int64_t>(xml.size()), true, "honest"},
        {kStreamBadTrailerMagic, -1, false, "failed size"},
        {0, (int64_t{1} << 32) + static_cast<int64_t>(xml.size()), false, "over 4 GiB"},
        {0, int64_t{3} << 30, false, "claims 3 GiB"},
        {0, 0, false, "empty"},
    };
    for (const Case& c : cases) {
        ClaimingStream stream(c.code, c.size, xml);
        XmlDocumentHandle document = ParseXmlDocument(&stream);
        EXPECT_EQ(c.loads, document != nullptr) << c.what;
        // Called for the failed cases too, so it has to accept null.
        XmlDeleteDocument(document);
        if (!c.loads) {
            // Never more asked for at once than one piece, whatever the claim.
            EXPECT_LE(stream.largestRead, 1u << 20) << c.what;
        }
        // A failed size or a claim over 2 GiB (3221225472 is above 2147483648) must be turned down
        // before the first read. The empty case is left out of this check.
        if (c.code != 0 || c.size > (int64_t{1} << 31)) {
            EXPECT_EQ(0, stream.reads) << c.what;
        }
    }
}

// A stream whose writes fail.
class FullStream : public ClaimingStream {
public:
    FullStream() : ClaimingStream(0, 0, "") {}
};

TEST(DocumentStreams, AFailedWriteIsReported) {
    XmlDocumentHandle document = XmlNewDocument();
    XmlCreateRootElement(document, "r");
    FullStream stream;
    EXPECT_FALSE(WriteXmlDocument(&stream, document));
    EXPECT_FALSE(SaveXmlDocumentToStream(&stream, document, kXmlSavePlain));
    EXPECT_FALSE(SaveXmlDocumentToStream(&stream, document, kXmlSaveZlib));
    EXPECT_FALSE(SaveXmlDocumentToStream(nullptr, document, kXmlSavePlain));
    EXPECT_FALSE(SaveXmlDocumentToStream(&stream, nullptr, kXmlSavePlain));
    XmlDeleteDocument(document);
}

TEST(DocumentText, TextRoundTripKeepsNonAscii) {
    BaseString text("<r><k>\xE2\x82\xAC \xC3\xA9</k></r>");
    XmlDocumentHandle document = LoadXmlDocumentFromText(text);
    ASSERT_NE(nullptr, document);
    BaseString out;
    ASSERT_TRUE(SaveXmlDocumentToText(out, document));
    // The input had no declaration and none is added. The child is indented by four spaces, and
    // the three-byte and two-byte characters come out as bytes, not as numeric references.
    EXPECT_STREQ("<r>\n    <k>\xE2\x82\xAC \xC3\xA9</k>\n</r>\n", out.c_str());
    EXPECT_FALSE(SaveXmlDocumentToText(out, nullptr));
    XmlDeleteDocument(document);
}

TEST_F(DocumentFileTest, FailedSavesKeepThePreviousFile) {
    TinyXmlSettingsNode node;
    FillDocument(node, BlobBytes());
    const std::string path = Path("keep.xml");
    ASSERT_TRUE(node.SaveToFile(path.c_str(), kXmlSaveScrambled));
    const std::string good = ReadFileBytes(path);

    // A folder that does not exist.
    EXPECT_FALSE(node.SaveToFile(Path("nope/x.xml").c_str(), kXmlSavePlain));
    EXPECT_FALSE(node.SavePlainFile(Path("nope/x.xml").c_str()));
    EXPECT_FALSE(SaveXmlDocument(Path("nope/x.xml").c_str(), nullptr, 0));

    // Writes that fail part-way: the file size limit stops them (SIGXFSZ ignored, so the
    // write reports EFBIG).
    TinyXmlSettingsNode bigger;
    // Noise of 20000 bytes barely shrinks, so even the packed save runs past the 4096 byte limit
    // set below.
    std::string large(20000, 'x');
    uint32_t x = 1;
    for (char& ch : large) {
        x = x * 1103515245u + 12345u;
        ch = static_cast<char>(x >> 24);
    }
    FillDocument(bigger, large);
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    rlimit small = saved;
    // Only the soft limit is lowered; an unprivileged process could not raise the hard limit again
    // afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    // The results are kept in variables and checked once the limit is back, so a failure report is
    // not itself cut off by the limit.
    bool plain = bigger.SaveToFile(path.c_str(), kXmlSavePlain);
    bool packed = bigger.SaveToFile(path.c_str(), kXmlSaveZlib);
    bool direct = bigger.SavePlainFile(path.c_str());
    // The limit is lifted before the signal's old handling returns; the other way round, a write
    // in between could end the process.
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &saved));
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(plain);
    EXPECT_FALSE(packed);
    EXPECT_FALSE(direct);
    // Compared inside EXPECT_TRUE, so a mismatch does not print both binary files.
    EXPECT_TRUE(good == ReadFileBytes(path));

    // A target that is a folder cannot be replaced; nothing is left behind.
    ASSERT_EQ(0, std::system(("mkdir '" + Path("folder.xml") + "'").c_str()));
    EXPECT_FALSE(node.SaveToFile(Path("folder.xml").c_str(), kXmlSavePlain));
    // The listing also shows that the saves into the missing folder did not create it and that the
    // size-limited ones left no temporary file.
    EXPECT_EQ("folder.xml keep.xml", ListFolder(dir_));
}

TEST_F(DocumentFileTest, PlainOutputParsesInPython) {
    TinyXmlSettingsNode node;
    const std::string blob = BlobBytes();
    FillDocument(node, blob);
    ASSERT_TRUE(node.SaveToFile(Path("plain.xml").c_str(), kXmlSavePlain));
    WriteFileBytes(Path("blob.bin"), blob);
    // The expected blob goes in as a file of raw bytes, the other values as name=value pairs in
    // the arguments; a result of 0 is success.
    EXPECT_EQ(0, RunPythonCheck("check_xml_output.py",
                                Path("plain.xml") + " blob " + Path("blob.bin") +
                                    " count=-12 big=18446744073709551615 ratio=0.333333"
                                    " whole=42 enabled=yes hidden=no"));
    // The check itself fails on a wrong blob.
    WriteFileBytes(Path("other.bin"), blob.substr(1));
    // Dropping the first byte leaves 999 bytes, each one place off, so a check that passed here
    // would not be comparing the blob.
    EXPECT_NE(0, RunPythonCheck("check_xml_output.py",
                                Path("plain.xml") + " blob " + Path("other.bin") + " > /dev/null"));
}

}  // namespace
