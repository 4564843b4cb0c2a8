// Damaged dashboard files: thousands of mutated copies of saved dashboards, plain XML and
// block stream, each loaded into a new root. Every load must answer a result code and leave
// nothing behind, and what loads must draw without harming the cairo context (the sanitizer
// build checks memory, undefined behaviour and leaks). The mutations are made from a fixed
// seed, so a failure repeats.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "tests/vector/core/vector_document_fixture.h"
#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_document.h"

namespace {

using vectortest::ReadBytes;
using vectortest::ScratchFolder;
using vectortest::WriteBlockStream;
using vectortest::WriteBytes;

class DocumentMutator {
public:
    explicit DocumentMutator(uint32_t seed) : random_(seed) {}

    size_t Below(size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random_);
    }

    // One damage of seven kinds: bytes flipped, the text cut, a stretch from an element's
    // start repeated, an element's text or an attribute's value replaced by an awkward value,
    // a whole element repeated or removed. The last four keep XML well formed, so that the
    // damage reaches the dashboard rules and the kinds' readers.
    std::string Mutate(std::string bytes) {
        switch (Below(7)) {
            case 0: {
                size_t flips = 1 + Below(8);
                for (size_t i = 0; i < flips && !bytes.empty(); ++i) {
                    bytes[Below(bytes.size())] ^= static_cast<char>(1 + Below(255));
                }
                break;
            }
            case 1: bytes.resize(Below(bytes.size())); break;
            case 2: {
                size_t from = bytes.find('<', Below(bytes.size()));
                if (from == std::string::npos) from = 0;
                size_t to = bytes.find('<', from + 1 + Below(400));
                if (to == std::string::npos) to = bytes.size();
                std::string stretch = bytes.substr(from, to - from);
                size_t copies = 1 + Below(3);
                for (size_t i = 0; i < copies; ++i) bytes.insert(to, stretch);
                break;
            }
            case 3: ReplaceBetween(bytes, '>', '<'); break;
            case 4: ReplaceBetween(bytes, '"', '"'); break;
            default: {
                size_t start = 0;
                size_t end = 0;
                if (!PickElement(bytes, start, end)) break;
                if (Below(2) == 0) {
                    bytes.insert(end, bytes.substr(start, end - start));
                } else {
                    bytes.erase(start, end - start);
                }
                break;
            }
        }
        return bytes;
    }

private:
    // Replaces the text between an open and a close character found from a random place
    // (an element's text between '>' and '<', an attribute's value between quotes).
    void ReplaceBetween(std::string& bytes, char open, char close) {
        static const char* const kAwkward[] = {"",    "-1",  "0",          "1.0",
                                               "2",   "200", "4294967296", "1e308",
                                               "nan", "x",   "secret",     "99999999999999999999"};
        size_t from = bytes.find(open, Below(bytes.size()));
        if (from == std::string::npos) return;
        size_t to = bytes.find(close, from + 1);
        if (to == std::string::npos) return;
        bytes.replace(from + 1, to - from - 1,
                      kAwkward[Below(sizeof(kAwkward) / sizeof(*kAwkward))]);
    }

    // A whole element found from a random place: from its start tag to the end of the first
    // closing tag of its name, when no other element of that name starts in between.
    bool PickElement(const std::string& bytes, size_t& start, size_t& end) {
        start = bytes.find('<', Below(bytes.size()));
        if (start == std::string::npos || start + 1 >= bytes.size()) return false;
        if (bytes[start + 1] == '/' || bytes[start + 1] == '?' || bytes[start + 1] == '!') {
            return false;
        }
        size_t nameEnd = bytes.find_first_of(" />", start + 1);
        if (nameEnd == std::string::npos) return false;
        const std::string name = bytes.substr(start + 1, nameEnd - start - 1);
        if (bytes[nameEnd] == '/') {
            end = bytes.find('>', nameEnd) + 1;
            return end != 0;
        }
        size_t close = bytes.find("</" + name + ">", nameEnd);
        if (close == std::string::npos) return false;
        size_t inner = bytes.find("<" + name, nameEnd);
        if (inner != std::string::npos && inner < close) return false;
        end = close + name.size() + 3;
        return true;
    }

    std::mt19937 random_;
};

TEST(VectorDocumentFuzz, MutatedDashboardsLoadWithAResultCodeAndNoCrashOrLeak) {
    ScratchFolder folder;
    std::unique_ptr<ZandelDashboard> every(vectortest::DashboardWithEveryKind());
    ZandelDashboard fresh;
    std::string plains[2];
    std::string packs[2];
    ZandelDashboard* sources[2] = {every.get(), &fresh};
    for (int i = 0; i < 2; ++i) {
        const std::string path = folder.Path("source.gxf");
        ASSERT_EQ(kZandelDocOk, ZandelDocumentSerializer().SaveFile(path.c_str(), sources[i]));
        packs[i] = ReadBytes(path);
        plains[i] = vectortest::UnpackedText(path);
        ASSERT_FALSE(plains[i].empty());
    }

    DocumentMutator mutator(20261218);
    const std::string path = folder.Path("mutant.gxf");
    int loaded = 0;
    int counts[9] = {};
    const int kCopies = 3000;
    for (int n = 0; n < kCopies; ++n) {
        size_t source = mutator.Below(2);
        // A third each: the packed file damaged, the text damaged and left plain, and the text
        // damaged and then packed, so that damage reaches the loader through both readers.
        switch (n % 3) {
            case 0: WriteBytes(path, mutator.Mutate(packs[source])); break;
            case 1: WriteBytes(path, mutator.Mutate(plains[source])); break;
            default: WriteBlockStream(path, mutator.Mutate(plains[source])); break;
        }
        ZandelDashboard target;
        int result = ZandelDocumentSerializer().LoadFile(path.c_str(), &target, true, true);
        ASSERT_GE(result, 0) << n;
        ASSERT_LE(result, 8) << n;
        ++counts[result];
        if (result == kZandelDocOk) {
            ++loaded;
            // What loads must also draw: damaged numbers reach the shapes' geometry.
            vectortest::CanvasSurface canvas(32, 32);
            target.DrawChildren(canvas.Context(), false);
            ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr())) << n;
        }
    }
    // The damage reaches past the readers: many copies still load, many are refused as XML,
    // and some meet the dashboard rules (no prompts are installed, so a password that damage
    // puts into the header is never given).
    EXPECT_GT(loaded, kCopies / 10);
    EXPECT_GT(counts[kZandelDocUnreadable], kCopies / 10);
    EXPECT_GT(counts[kZandelDocNotDashboard], 0);
    EXPECT_GT(counts[kZandelDocUnknownType], 0);
    EXPECT_GT(counts[kZandelDocWrongVersion] + counts[kZandelDocWrongType] +
                  counts[kZandelDocOpenPassword] + counts[kZandelDocEditPassword],
              0);
}

}  // namespace
