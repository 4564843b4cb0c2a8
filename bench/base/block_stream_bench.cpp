// Cost of the block-stream container over zlib itself: writing and reading a 64 MiB document
// with zlib blocks (encoding 6), against compress2/uncompress called directly on the same
// 32,768-byte blocks with the compressed bytes written to and read from a plain file.
// The container should stay within 10% of the direct calls.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/block_stream.h"

namespace {

// Builds one reproducible text document in memory and times writing it to a temporary file and
// reading it back, once through the container and once through bare zlib calls. The read
// benchmarks first write their own file with the same helper the matching write benchmark times,
// so no benchmark needs another to have run before it. Failed calls and wrong totals abort the
// program, so a broken run yields no figures.
constexpr size_t kDocumentSize = 64u << 20;
// The document size must stay a multiple of both kBlock and kPiece, because the write loops hand
// over full pieces without clamping the last one. Now 67,108,864 bytes make 1,024 pieces of 65,536
// or 2,048 blocks of 32,768.
constexpr size_t kBlock = kBlockStreamBlockSize;
constexpr uint32_t kPiece = 65536;  // what a caller hands over per Write or Read

// Log-like text: time stamps, PID ids and values, which compresses about as well as the
// program's XML and log files.
const std::vector<uint8_t>& Document() {
    static const std::vector<uint8_t> doc = [] {
        std::vector<uint8_t> d;
        // The loop can overshoot the target by at most one line, which is shorter than 64 bytes,
        // so the slack avoids a reallocation.
        d.reserve(kDocumentSize + 64);
        // The fixed seed gives the same number sequence on every run, which keeps the compression
        // work comparable between runs.
        std::mt19937 gen(42);
        char line[64];
        uint64_t ms = 0;
        while (d.size() < kDocumentSize) {
            ms += 10 + gen() % 40;
            int n =
                snprintf(line, sizeof line, "%llu,%02X,%u.%02u\n",
                         static_cast<unsigned long long>(ms), static_cast<unsigned>(gen() % 96),
                         static_cast<unsigned>(gen() % 8000), static_cast<unsigned>(gen() % 100));
            d.insert(d.end(), line, line + n);
        }
        // Cuts the last line wherever the exact size falls.
        d.resize(kDocumentSize);
        return d;
    }();
    return doc;
}

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

void ContainerWrite(const std::string& path) {
    const std::vector<uint8_t>& doc = Document();
    BlockStream s;
    if (s.OpenWithEncoding(path.c_str(), kStreamWrite, kStreamCreateAlways, 6) != 0) abort();
    for (size_t at = 0; at < doc.size(); at += kPiece) {
        uint32_t count = 0;
        if (s.Write(doc.data() + at, kPiece, count) != 0) abort();
    }
    if (s.Close() != 0) abort();
}

// Direct zlib: one compress2 per block, the compressed bytes appended to a plain file.
std::vector<uLongf> DirectWrite(const std::string& path) {
    const std::vector<uint8_t>& doc = Document();
    // compressBound gives the worst-case output size, so even an incompressible block fits and the
    // buffer can be reused.
    std::vector<uint8_t> packed(compressBound(kBlock));
    std::vector<uLongf> sizes;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) abort();
    for (size_t at = 0; at < doc.size(); at += kBlock) {
        // compress2 takes the buffer's capacity in n and returns the packed length there, so n
        // must be reset for each block.
        uLongf n = packed.size();
        if (compress2(packed.data(), &n, doc.data() + at, kBlock, Z_DEFAULT_COMPRESSION) != Z_OK)
            abort();
        if (fwrite(packed.data(), 1, n, f) != n) abort();
        // The plain file holds no block boundaries; this list is the only record of them, and
        // BM_ZlibDirectRead needs it to split the file.
        sizes.push_back(n);
    }
    if (fclose(f) != 0) abort();
    return sizes;
}

void BM_ContainerWrite(benchmark::State& state) {
    const std::string path = TempPath("orv_bench_container.kst");
    // Builds the static document now, so that its generation stays out of the timed loop.
    Document();
    for (auto _ : state) ContainerWrite(path);
    // Counts uncompressed bytes, so the container and direct rates compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDocumentSize));
    std::filesystem::remove(path);
}

void BM_ZlibDirectWrite(benchmark::State& state) {
    const std::string path = TempPath("orv_bench_direct.z");
    Document();
    for (auto _ : state) benchmark::DoNotOptimize(DirectWrite(path));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDocumentSize));
    std::filesystem::remove(path);
}

void BM_ContainerRead(benchmark::State& state) {
    const std::string path = TempPath("orv_bench_container.kst");
    ContainerWrite(path);
    std::vector<uint8_t> piece(kPiece);
    for (auto _ : state) {
        int code = 0;
        ByteStream* in = OpenInputFile(path.c_str(), code);
        // The kind check makes sure the file was recognised as a block container, so that no other
        // reader is timed by mistake.
        if (!in || in->GetKind() != kStreamKindBlock) abort();
        size_t total = 0;
        for (;;) {
            uint32_t count = 0;
            // A read error and the end of the data both leave the loop here; the total below tells
            // a short read from a complete one.
            if (in->Read(piece.data(), kPiece, count) != 0 || count == 0) break;
            total += count;
        }
        // The caller owns the stream, and freeing it counts towards the timed iteration, as fclose
        // does in the direct read.
        delete in;
        if (total != kDocumentSize) abort();
        benchmark::DoNotOptimize(piece.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDocumentSize));
    std::filesystem::remove(path);
}

void BM_ZlibDirectRead(benchmark::State& state) {
    const std::string path = TempPath("orv_bench_direct.z");
    const std::vector<uLongf> sizes = DirectWrite(path);
    std::vector<uint8_t> packed(compressBound(kBlock)), plain(kBlock);
    for (auto _ : state) {
        FILE* f = fopen(path.c_str(), "rb");
        if (!f) abort();
        size_t total = 0;
        for (uLongf size : sizes) {
            if (fread(packed.data(), 1, size, f) != size) abort();
            // Capacity in, unpacked length out, as with compress2; the lengths add up to the total
            // checked below.
            uLongf n = plain.size();
            if (uncompress(plain.data(), &n, packed.data(), size) != Z_OK) abort();
            total += n;
        }
        fclose(f);
        if (total != kDocumentSize) abort();
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kDocumentSize));
    std::filesystem::remove(path);
}

BENCHMARK(BM_ContainerWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDirectWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainerRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDirectRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
