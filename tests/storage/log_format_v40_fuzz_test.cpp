// A seeded mutation loop over the log reader: logs of every format, bare and in block
// streams, changed at random, read through the 4.0 reader (and the whole chain behind it).
// Every input must give a result code; nothing may crash, leak or touch memory it does not own
// (the sanitizer build runs this too).
//
// ORV_LOG_FUZZ_SECONDS sets the run time (default 60), ORV_LOG_FUZZ_SEED the seed; a failure
// prints the seed and iteration, so the input can be made again.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "storage/log_format_v40.h"
#include "storage/log_frame.h"
#include "tests/storage/log_format_fixture.h"

namespace {

using logtest::Bytes;

double EnvNumber(const char* name, double fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atof(text) : fallback;
}

struct Seed {
    const char* name;
    Bytes bytes;
    bool binary;  // a logical stream with a footer at its end
};

std::vector<Seed> MakeSeeds() {
    LogFileFormatV4 doc;
    logtest::FillSample(doc, 12);
    LogFileFormatV4 legacy;  // no descriptions, as 3.1 and 2.0 hold
    for (uint32_t i = 0; i < doc.GetFrameCount(); ++i)
        legacy.AddFrame(new LogFrame(*doc.GetFrame(i)));
    legacy.AddExtraInfo("a", "b");
    const std::string xml =
        "<kst_log_file password=\"\"><vin>V</vin><comment>C</comment><extra_info><x>1</x>"
        "</extra_info><log_file_data><log_file_start_time>5</log_file_start_time>"
        "<log_data_frame><pause_frame>yes</pause_frame><frame_time>9</frame_time>"
        "<parameter_value><pid>P</pid><metric_value>1.5</metric_value></parameter_value>"
        "</log_data_frame></log_file_data></kst_log_file>";
    std::vector<Seed> seeds = {
        {"4.0", logtest::WriteLayout(doc, 4), true},
        {"3.1", logtest::WriteLayout(legacy, 3), true},
        {"2.0", logtest::WriteLayout(legacy, 2), true},
        {"xml", Bytes(xml.begin(), xml.end()), false},
    };
    int rc = -1;
    seeds.push_back({"4.0 as written", logtest::WriteBytes(doc, &rc), false});
    return seeds;
}

class Mutator {
public:
    explicit Mutator(uint64_t seed) : random_(seed) {}

    uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(random_() % n); }
    bool OneIn(uint32_t n) { return Below(n) == 0; }

    void Mutate(Bytes& b, const std::vector<Seed>& seeds) {
        static const uint32_t kInteresting[] = {0,          1,          2,          0x7F,
                                                0x80,       0xFF,       0x7FFF,     0xFFFF,
                                                0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFF0};
        switch (Below(9)) {
            case 0:  // one bit
                if (!b.empty()) b[Below(b.size())] ^= static_cast<uint8_t>(1u << Below(8));
                break;
            case 1:  // one byte
                if (!b.empty()) b[Below(b.size())] = static_cast<uint8_t>(random_());
                break;
            case 2:  // a 32-bit field: a count, length or index
                if (b.size() >= 4) {
                    size_t at = Below(b.size() - 3);
                    uint32_t v = OneIn(3) ? static_cast<uint32_t>(b.size() - at + Below(64) - 32)
                                          : kInteresting[Below(sizeof kInteresting / 4)];
                    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
                }
                break;
            case 3: {  // insert bytes
                size_t at = Below(b.size() + 1);
                Bytes extra(1 + Below(16));
                for (uint8_t& x : extra) x = static_cast<uint8_t>(random_());
                b.insert(b.begin() + at, extra.begin(), extra.end());
                break;
            }
            case 4:  // delete a range
                if (!b.empty()) {
                    size_t at = Below(b.size());
                    size_t n = 1 + Below(std::min<size_t>(64, b.size() - at));
                    b.erase(b.begin() + at, b.begin() + at + n);
                }
                break;
            case 5:  // cut
                b.resize(Below(b.size() + 1));
                break;
            case 6:  // repeat a piece elsewhere
                if (b.size() > 8) {
                    size_t from = Below(b.size());
                    size_t n = 1 + Below(std::min<size_t>(128, b.size() - from));
                    Bytes piece(b.begin() + from, b.begin() + from + n);
                    b.insert(b.begin() + Below(b.size() + 1), piece.begin(), piece.end());
                }
                break;
            case 7: {  // splice in a piece of another seed
                const Bytes& other = seeds[Below(seeds.size())].bytes;
                if (other.empty() || b.empty()) break;
                size_t from = Below(other.size());
                size_t n = 1 + Below(std::min<size_t>(256, other.size() - from));
                size_t at = Below(b.size());
                b.erase(b.begin() + at, b.begin() + std::min(b.size(), at + n));
                b.insert(b.begin() + at, other.begin() + from, other.begin() + from + n);
                break;
            }
            default:  // a byte of a header's zero area or version
                if (b.size() > 8) b[4 + Below(4)] = static_cast<uint8_t>(random_());
                break;
        }
    }

private:
    std::mt19937_64 random_;
};

// Makes the footer's checksum right again, so a changed file goes all the way to the end.
void FixChecksum(Bytes& b) {
    if (b.size() < 32) return;
    uint32_t sum = 0;
    for (size_t i = 0; i + 32 < b.size(); ++i) sum += b[i];
    for (int i = 0; i < 4; ++i) b[b.size() - 28 + i] = static_cast<uint8_t>(sum >> (8 * i));
}

struct Cancel {
    uint32_t after;
    uint32_t calls = 0;
};

int CancelLater(double, void* user) {
    Cancel* c = static_cast<Cancel*>(user);
    return ++c->calls < c->after ? 1 : 0;
}

TEST(LogFormatV40Fuzz, MutatedInputNeverCrashes) {
    const double seconds = EnvNumber("ORV_LOG_FUZZ_SECONDS", 60.0);
    const uint64_t seed = static_cast<uint64_t>(EnvNumber("ORV_LOG_FUZZ_SEED", 20240601.0));
    const std::vector<Seed> seeds = MakeSeeds();
    Mutator mutate(seed);
    LogFileFormatV4 doc;  // reused, as the library reuses its one document
    std::map<int, uint64_t> results;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    uint64_t iteration = 0;
    for (; std::chrono::steady_clock::now() < until; ++iteration) {
        const Seed& origin = seeds[mutate.Below(seeds.size())];
        Bytes input = origin.bytes;
        for (uint32_t n = 1 + mutate.Below(4); n > 0; --n) mutate.Mutate(input, seeds);
        if (origin.binary) {
            if (mutate.OneIn(2)) FixChecksum(input);
            if (mutate.OneIn(3)) input = logtest::Wrap(input);
        }
        const char* passwords[] = {nullptr, "", "x"};
        Cancel cancel{mutate.OneIn(20) ? 1 + mutate.Below(8) : 0xFFFFFFFFu};
        int rc = logtest::ReadBytes(doc, input, passwords[mutate.Below(3)], CancelLater, &cancel);
        ASSERT_TRUE(rc >= kLogOk && rc <= kLogUnknownPid)
            << "result " << rc << " from seed " << seed << ", iteration " << iteration << " ("
            << origin.name << ")";
        ++results[rc];
        // Whatever was kept must be readable again.
        for (uint32_t i = 0; i < doc.GetFrameCount(); ++i) {
            ASSERT_NE(doc.GetFrame(i), nullptr) << "seed " << seed << ", iteration " << iteration;
        }
    }
    std::string summary;
    for (const auto& r : results) {
        summary += " " + std::to_string(r.first) + ":" + std::to_string(r.second);
    }
    std::printf("%llu inputs in %.0f s (seed %llu); results%s\n",
                static_cast<unsigned long long>(iteration), seconds,
                static_cast<unsigned long long>(seed), summary.c_str());
    RecordProperty("inputs", std::to_string(iteration));
    EXPECT_GT(results[kLogOk], 0u) << "some inputs must still be whole logs";
}

}  // namespace
