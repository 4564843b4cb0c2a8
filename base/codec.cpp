// Encoding chains, compression and the base16/32/64 text encodings of the codec.
#include "base/codec.h"

#include <bzlib.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// ---- keys -----------------------------------------------------------------------------------

constexpr CodecKeys kDefaultKeys = {
    {0xf6, 0x76, 0xc3, 0xa6, 0x8c, 0x45, 0x3a, 0xd7, 0x72, 0xd9,
     0xbe, 0xdc, 0x48, 0x00, 0xf9, 0x38, 0xb3, 0x03, 0x56, 0x27},
    {0x8e, 0x67, 0x03, 0x87, 0x03, 0xc1, 0x5e, 0x0e, 0xcc, 0xcd, 0xa1, 0x51, 0x46, 0xd8, 0xf0,
     0x41},
};

// A function-local static is built on first use, with the language guarding concurrent first
// calls, so the lock also works for code that runs during static initialisation.
std::mutex& KeysLock() {
    static std::mutex lock;
    return lock;
}

// The returned reference is to shared state, so callers hold KeysLock for as long as they use it;
// GetCodecKeys and SetCodecKeys both do.
CodecKeys& CurrentKeys() {
    static CodecKeys keys = kDefaultKeys;
    return keys;
}

// ---- buffers --------------------------------------------------------------------------------

// Never returns a zero-byte request to malloc, so an empty result still has a pointer.
uint8_t* Allocate(uint64_t size, bool zeroed = false) {
    // Sizes are computed in 64 bits by the callers and refused here once they pass 32 bits,
    // because output lengths are reported as uint32_t. This one test spares the encoders their own
    // overflow checks.
    if (size > UINT32_MAX) return nullptr;
    size_t n = size ? static_cast<size_t>(size) : 1;
    return static_cast<uint8_t*>(zeroed ? calloc(n, 1) : malloc(n));
}

// Common failure exit: releases the work buffer, if one is given (free accepts null), and clears
// both outputs. It returns false so that a stage can end with a single return statement.
bool Fail(uint8_t** output, uint32_t* outputLength, uint8_t* buffer = nullptr) {
    free(buffer);
    *output = nullptr;
    *outputLength = 0;
    return false;
}

// Hands ownership of the buffer to the caller. The narrowing of length loses nothing, because the
// lengths passed in are at most the size Allocate accepted, or come from a uint32_t.
bool Succeed(uint8_t** output, uint32_t* outputLength, uint8_t* buffer, uint64_t length) {
    *output = buffer;
    *outputLength = static_cast<uint32_t>(length);
    return true;
}

// First size of a decompression buffer: 6 x the input, grown by max(input, 256 KiB) per
// retry, never beyond the bound. When the first growth would reach the bound anyway, the
// bound is taken at once, which saves a pass when the caller knows the plain size.
uint64_t FirstDecompressSize(uint32_t length, uint32_t bound, uint64_t step) {
    // With length 1000, step 262144 and bound 16777216 the result is 6000, as 268144 is still
    // below the bound. With bound 65536 the result is 65536. The result does not exceed the bound
    // in either case.
    uint64_t size = 6ull * length;
    return size + step >= bound ? bound : size;
}

// Smallest growth per retry (256 KiB). Without this floor a tiny, highly compressible input would
// need many passes, since each retry decompresses from the beginning.
constexpr uint64_t kGrowStep = 262144;

}  // namespace

CodecKeys DefaultCodecKeys() { return kDefaultKeys; }

CodecKeys GetCodecKeys() {
    // The return value is copied before the guard is destroyed, so a caller gets seed and IDEA key
    // from the same SetCodecKeys call, not a mixture of two.
    std::lock_guard<std::mutex> hold(KeysLock());
    return CurrentKeys();
}

// Replaces both keys together under the lock. A chain that has already taken its copy finishes
// with the old pair; later calls use the new one.
void SetCodecKeys(const CodecKeys& keys) {
    std::lock_guard<std::mutex> hold(KeysLock());
    CurrentKeys() = keys;
}

// Must stay the counterpart of Allocate, which uses malloc and calloc; changing one allocator
// means changing both.
void FreeCodecBuffer(void* buffer) { free(buffer); }

// ---- copy -----------------------------------------------------------------------------------

bool CopyBuffer(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength) {
    uint8_t* out = Allocate(length);
    if (!out) return Fail(output, outputLength);
    // memcpy may not be given a null pointer even for zero bytes, so an empty input skips it and
    // still yields a valid one-byte buffer.
    if (length) memcpy(out, input, length);
    return Succeed(output, outputLength, out, length);
}

// ---- zlib -----------------------------------------------------------------------------------

bool ZlibCompressBuffer(const uint8_t* input, uint32_t length, uint8_t** output,
                        uint32_t* outputLength) {
    // compressBound gives the worst-case size for one compress2 call, so the first pass normally
    // succeeds and the loop is only a fallback.
    uint64_t size = compressBound(length);
    for (;;) {
        uint8_t* out = Allocate(size);
        if (!out) return Fail(output, outputLength);
        uLongf written = static_cast<uLongf>(size);
        int rc = compress2(out, &written, input, length, Z_DEFAULT_COMPRESSION);
        if (rc == Z_OK) return Succeed(output, outputLength, out, written);
        free(out);
        // Only a full buffer is worth a retry. With length 0 the growth below would add nothing
        // and the loop would not end, hence the second condition.
        if (rc != Z_BUF_ERROR || length == 0) return Fail(output, outputLength);
        size += length;
    }
}

bool ZlibUncompressBuffer(const uint8_t* input, uint32_t length, uint8_t** output,
                          uint32_t* outputLength, uint32_t maxOutput) {
    // The retry step is the larger of the input length and 256 KiB, so large inputs do not creep
    // upwards in small increments.
    uint64_t step = length > kGrowStep ? length : kGrowStep;
    uint64_t size = FirstDecompressSize(length, maxOutput, step);
    for (;;) {
        uint8_t* out = Allocate(size);
        if (!out) return Fail(output, outputLength);
        uLongf written = static_cast<uLongf>(size);
        int rc = uncompress(out, &written, input, length);
        if (rc == Z_OK) return Succeed(output, outputLength, out, written);
        free(out);
        // Z_BUF_ERROR at a size below the bound means that more room may help. Other errors are
        // final, and at the bound the output is refused as too large.
        if (rc != Z_BUF_ERROR || size >= maxOutput) return Fail(output, outputLength);
        // Growth is clamped so that the last attempt uses exactly maxOutput. For 1000 input bytes
        // the sizes run 6000, 268144, 530288 and so on, up to the bound.
        size = size + step < maxOutput ? size + step : maxOutput;
    }
}

// ---- bzip2 ----------------------------------------------------------------------------------

bool Bzip2CompressBuffer(const uint8_t* input, uint32_t length, uint8_t** output,
                         uint32_t* outputLength) {
    // Room for bzip2's worst case, about 1% more than the input plus 600 bytes: 1000 input bytes
    // get 1610. The sum is 64-bit so that a length near the 32-bit limit cannot wrap.
    uint64_t size = uint64_t(length) + length / 100 + 600;
    for (;;) {
        uint8_t* out = Allocate(size);
        if (!out) return Fail(output, outputLength);
        unsigned int written = static_cast<unsigned int>(size);
        // bzip2 does not write through its source pointer.
        int rc = BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(out), &written,
                                          reinterpret_cast<char*>(const_cast<uint8_t*>(input)),
                                          length, 1, 0, 30);
        if (rc == BZ_OK) return Succeed(output, outputLength, out, written);
        free(out);
        // As in ZlibCompressBuffer, only a full output buffer leads to another pass, and an empty
        // input gets none because its size would not grow.
        if (rc != BZ_OUTBUFF_FULL || length == 0) return Fail(output, outputLength);
        size += length;
    }
}

bool Bzip2DecompressBuffer(const uint8_t* input, uint32_t length, uint8_t** output,
                           uint32_t* outputLength, uint32_t maxOutput) {
    uint64_t step = length > kGrowStep ? length : kGrowStep;
    // Same sizing and retry scheme as ZlibUncompressBuffer. The first size, like the later ones,
    // stays within maxOutput, so no pass can write beyond the caller's bound.
    uint64_t size = FirstDecompressSize(length, maxOutput, step);
    for (;;) {
        uint8_t* out = Allocate(size);
        if (!out) return Fail(output, outputLength);
        unsigned int written = static_cast<unsigned int>(size);
        int rc = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(out), &written,
                                            reinterpret_cast<char*>(const_cast<uint8_t*>(input)),
                                            length, 1, 0);
        if (rc == BZ_OK) return Succeed(output, outputLength, out, written);
        free(out);
        // BZ_OUTBUFF_FULL is the one result that a larger buffer can cure; corrupt or truncated
        // data fails at once.
        if (rc != BZ_OUTBUFF_FULL || size >= maxOutput) return Fail(output, outputLength);
        size = size + step < maxOutput ? size + step : maxOutput;
    }
}

// ---- base16 ---------------------------------------------------------------------------------

namespace {

// Characters outside an alphabet count as 0: base16 and base32 do not detect them.
int HexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// Inverse of kBase32Alphabet, also accepting lower case: 'A' and 'a' give 0, '2' gives 26 and '7'
// gives 31. The padding character falls through to 0 like other foreign characters.
int Base32Value(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a';
    if (c >= '2' && c <= '7') return c - '2' + 26;
    return 0;
}

// Inverse of kBase64Alphabet, where case matters: 'A' is 0 but 'a' is 26. Foreign characters, '='
// among them, give -1 and not 0, which lets Base64Decode refuse them.
int Base64Value(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// The position of a character is its 5-bit value, so the order must match Base32Value. The encoder
// masks its index with 31 and so does not reach the terminating zero.
const char kBase32Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

bool Base16Encode(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength) {
    static const char digits[] = "0123456789ABCDEF";
    uint64_t n = 2ull * length;
    // The ten extra zeroed bytes follow the text without being counted in the length, so the
    // result can also be read as a zero-terminated string. The size test in Allocate keeps length
    // below 2^31 here, so 2 * i in the loop cannot wrap.
    uint8_t* out = Allocate(n + 10, true);
    if (!out) return Fail(output, outputLength);
    for (uint32_t i = 0; i < length; ++i) {
        // High nibble first: the byte 0xA7 becomes 'A' then '7'.
        out[2 * i] = digits[input[i] >> 4];
        out[2 * i + 1] = digits[input[i] & 15];
    }
    return Succeed(output, outputLength, out, n);
}

bool Base16Decode(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength) {
    uint32_t n = length % 2 ? 0 : length / 2;  // an odd length decodes to nothing
    // The buffer is allocated for an odd length too, because that case reports success with 0
    // bytes and success promises a non-null pointer.
    uint8_t* out = Allocate(uint64_t(length / 2) + 10, true);
    if (!out) return Fail(output, outputLength);
    for (uint32_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(HexValue(input[2 * i]) << 4 | HexValue(input[2 * i + 1]));
    return Succeed(output, outputLength, out, n);
}

// ---- base32 (RFC 4648) ----------------------------------------------------------------------

bool Base32Encode(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength) {
    // Rounds up to whole 5-byte groups: 0 bytes give 0 groups, 5 give 1 and 6 give 2. The addition
    // is done in 64 bits so that it cannot wrap.
    uint64_t groups = (uint64_t(length) + 4) / 5;
    uint64_t n = groups * 8;
    uint8_t* out = Allocate(n + 10, true);
    if (!out) return Fail(output, outputLength);
    uint8_t* o = out;
    for (uint64_t g = 0; g < groups; ++g) {
        uint32_t start = static_cast<uint32_t>(g * 5);
        uint32_t take = length - start < 5 ? length - start : 5;
        uint64_t bits = 0;
        // The group is filled up with zero bytes to 40 bits whatever its real size, so the shifts
        // below are the same for full and short groups.
        for (uint32_t i = 0; i < 5; ++i) bits = bits << 8 | (i < take ? input[start + i] : 0);
        // 1..5 bytes use 2, 4, 5, 7 or 8 characters; the rest of the group is padding.
        static const int used[6] = {0, 2, 4, 5, 7, 8};
        // Takes 5 bits at a time from the top. The single byte 0x66 gives the values 12 and 24, so
        // "MY" followed by six padding characters.
        for (int i = 0; i < 8; ++i)
            *o++ = i < used[take] ? kBase32Alphabet[(bits >> (35 - 5 * i)) & 31] : '=';
    }
    return Succeed(output, outputLength, out, n);
}

bool Base32Decode(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength) {
    uint8_t* out = Allocate(uint64_t(length / 8) * 5 + 10, true);
    if (!out) return Fail(output, outputLength);
    // The allocation comes first because this exit still has to hand out a valid pointer.
    // Base64Decode treats a bad length differently and fails.
    if (length % 8 != 0)  // not whole groups: nothing, with success
        return Succeed(output, outputLength, out, 0);
    uint64_t n = 0;
    for (uint32_t g = 0; g < length; g += 8) {
        const uint8_t* group = input + g;
        int chars = 8;
        if (g + 8 == length)  // padding only counts in the last group
            while (chars > 0 && group[chars - 1] == '=') --chars;
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 5 | static_cast<uint64_t>(i < chars ? Base32Value(group[i]) : 0);
        // The integer division drops the leftover bits of the last character: 7 characters carry
        // 35 bits and give 4 bytes, 2 carry 10 bits and give 1.
        int bytes = chars * 5 / 8;  // 6, 4, 3, 1 padding characters leave 1, 2, 3, 4 bytes
        // The first byte sits in bits 39 to 32 of the group, so the shift starts at 32 and falls
        // by 8.
        for (int i = 0; i < bytes; ++i) out[n++] = static_cast<uint8_t>(bits >> (32 - 8 * i));
    }
    return Succeed(output, outputLength, out, n);
}

// ---- base64 (RFC 4648, no line breaks) ------------------------------------------------------

bool Base64Encode(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength) {
    // Three bytes become four characters, with a started group counted in full: 1 to 3 bytes give
    // 4 characters, 4 bytes give 8.
    uint64_t n = (uint64_t(length) + 2) / 3 * 4;
    uint8_t* out = Allocate(n + 10, true);
    if (!out) return Fail(output, outputLength);
    uint8_t* o = out;
    for (uint32_t i = 0; i < length; i += 3) {
        // take is 1 to 3 and decides how many input bytes may be read; the reads of the second and
        // third byte below depend on it. One byte 0x66 gives the values 25 and 32, hence "Zg==".
        uint32_t take = length - i < 3 ? length - i : 3;
        uint32_t bits = uint32_t(input[i]) << 16;
        if (take > 1) bits |= uint32_t(input[i + 1]) << 8;
        if (take > 2) bits |= input[i + 2];
        *o++ = kBase64Alphabet[bits >> 18];
        *o++ = kBase64Alphabet[(bits >> 12) & 63];
        *o++ = take > 1 ? kBase64Alphabet[(bits >> 6) & 63] : '=';
        *o++ = take > 2 ? kBase64Alphabet[bits & 63] : '=';
    }
    return Succeed(output, outputLength, out, n);
}

bool Base64Decode(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength) {
    if (length % 4 != 0) return Fail(output, outputLength);
    uint8_t* out = Allocate(uint64_t(length / 4) * 3 + 12, true);
    if (!out) return Fail(output, outputLength);
    uint32_t pad = 0;
    // Only the last two characters can be padding. The length test keeps both reads inside the
    // input when it is empty, which then decodes to 0 bytes with success.
    if (length >= 4 && input[length - 1] == '=') pad = input[length - 2] == '=' ? 2 : 1;
    uint64_t n = 0;
    for (uint32_t g = 0; g < length; g += 4) {
        bool last = g + 4 == length;
        int chars = last ? 4 - static_cast<int>(pad) : 4;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            int v = 0;
            if (i < chars) {
                v = Base64Value(input[g + i]);
                // A '=' not counted in pad lands here as well, so "Zg==" at the end is accepted,
                // while the same group followed by another one fails.
                if (v < 0)  // outside the alphabet, or padding before the end
                    return Fail(output, outputLength, out);
            }
            bits = bits << 6 | static_cast<uint32_t>(v);
        }
        // 4, 3 or 2 characters give 3, 2 or 1 bytes. Bits left over in a short group are dropped
        // without a check, so "Zh==" decodes to the same byte as "Zg==".
        for (int i = 0; i < chars - 1; ++i) out[n++] = static_cast<uint8_t>(bits >> (16 - 8 * i));
    }
    return Succeed(output, outputLength, out, n);
}

// ---- chains ---------------------------------------------------------------------------------

namespace {

// The single steps from which encodings are built. These numbers are internal to the chains and
// are not the EncodingType values that get stored.
enum Stage {
    kStageCopy,
    kStageZlib,
    kStageBzip2,
    kStageBase16,
    kStageBase32,
    kStageBase64,
    kStageScrambleA,
    kStageScrambleB,
    kStageIdea
};

// Entries of stages beyond count are filled with zero, which equals kStageCopy, so loops must go
// by count and not look for an end mark.
struct Chain {
    int count;
    Stage stages[3];  // in encoding order; decoding runs them backwards
};

// The one table from stored type number to stages; encoding and decoding both read it, so they
// cannot disagree on the order. For an unknown type it returns false and leaves *chain untouched.
bool ChainFor(int type, Chain* chain) {
    switch (type) {
        case kEncodingCopy:
        case kEncodingCopyAlt: *chain = {1, {kStageCopy}}; return true;
        case kEncodingScrambleB: *chain = {1, {kStageScrambleB}}; return true;
        case kEncodingBzip2: *chain = {1, {kStageBzip2}}; return true;
        case kEncodingIdeaCfb: *chain = {1, {kStageIdea}}; return true;
        case kEncodingZlib: *chain = {1, {kStageZlib}}; return true;
        case kEncodingScrambleA: *chain = {1, {kStageScrambleA}}; return true;
        case kEncodingBase16: *chain = {1, {kStageBase16}}; return true;
        case kEncodingBase32: *chain = {1, {kStageBase32}}; return true;
        case kEncodingBase64: *chain = {1, {kStageBase64}}; return true;
        // Compression comes first because scrambled or encrypted bytes hardly compress.
        case kEncodingBzip2ScrambleBIdea:
            *chain = {3, {kStageBzip2, kStageScrambleB, kStageIdea}};
            return true;
        case kEncodingZlibScrambleBIdea:
            *chain = {3, {kStageZlib, kStageScrambleB, kStageIdea}};
            return true;
        case kEncodingBzip2ScrambleAIdea:
            *chain = {3, {kStageBzip2, kStageScrambleA, kStageIdea}};
            return true;
        case kEncodingZlibScrambleAIdea:
            *chain = {3, {kStageZlib, kStageScrambleA, kStageIdea}};
            return true;
        case kEncodingZlibBase64: *chain = {2, {kStageZlib, kStageBase64}}; return true;
        default: return false;
    }
}

// Runs one stage in either direction. The bound reaches only the two decompressors, the stages
// whose output can outgrow their input without a fixed ratio; RunChain checks the final length for
// the rest.
bool RunStage(Stage stage, bool encode, const uint8_t* in, uint32_t length, const CodecKeys& keys,
              uint32_t bound, uint8_t** out, uint32_t* outLength) {
    switch (stage) {
        case kStageCopy: return CopyBuffer(in, length, out, outLength);
        case kStageZlib:
            return encode ? ZlibCompressBuffer(in, length, out, outLength)
                          : ZlibUncompressBuffer(in, length, out, outLength, bound);
        case kStageBzip2:
            return encode ? Bzip2CompressBuffer(in, length, out, outLength)
                          : Bzip2DecompressBuffer(in, length, out, outLength, bound);
        case kStageBase16:
            return encode ? Base16Encode(in, length, out, outLength)
                          : Base16Decode(in, length, out, outLength);
        case kStageBase32:
            return encode ? Base32Encode(in, length, out, outLength)
                          : Base32Decode(in, length, out, outLength);
        case kStageBase64:
            return encode ? Base64Encode(in, length, out, outLength)
                          : Base64Decode(in, length, out, outLength);
        case kStageScrambleA:
            return encode ? ScrambleEncodeA(in, length, keys.scrambleSeed, out, outLength)
                          : ScrambleDecodeA(in, length, keys.scrambleSeed, out, outLength);
        case kStageScrambleB:
            return encode ? ScrambleEncodeB(in, length, keys.scrambleSeed, out, outLength)
                          : ScrambleDecodeB(in, length, keys.scrambleSeed, out, outLength);
        case kStageIdea:
            return encode ? IdeaCfbEncrypt(in, length, keys.ideaKey, out, outLength)
                          : IdeaCfbDecrypt(in, length, keys.ideaKey, out, outLength);
    }
    // Reached only for a value outside the enumeration; a new Stage needs its own case above or
    // its chains fail here.
    return false;
}

// Feeds the input through the stages of its type, each reading the buffer the one before produced,
// and hands the last buffer to the caller. The outputs are cleared before the type is checked, so
// they are defined on later failures too.
int RunChain(const void* input, uint32_t length, uint8_t** output, uint32_t* outputLength, int type,
             bool encode, uint32_t bound) {
    if (!output || !outputLength) return kCodecNoOutput;
    *output = nullptr;
    *outputLength = 0;
    Chain chain;
    if (!ChainFor(type, &chain)) return kCodecBadType;
    if (!input && length) return kCodecNoOutput;
    // A null input of length 0 is allowed and replaced by this byte's address, because bzip2
    // rejects a null source pointer even when there is nothing to read.
    static const uint8_t kEmpty[1] = {0};
    const uint8_t* in = input ? static_cast<const uint8_t*>(input) : kEmpty;
    CodecKeys keys = GetCodecKeys();  // one consistent pair for the whole call
    uint8_t* held = nullptr;          // the previous stage's output, freed after the next stage
    uint32_t inLength = length;
    for (int i = 0; i < chain.count; ++i) {
        // Decoding walks the chain backwards: for type 103 the order is IDEA, scramble A, zlib.
        Stage stage = chain.stages[encode ? i : chain.count - 1 - i];
        uint8_t* out = nullptr;
        uint32_t outLength = 0;
        bool ok = RunStage(stage, encode, in, inLength, keys, bound, &out, &outLength);
        // The old buffer may go only now, since in pointed into it while the stage ran. This
        // happens before the test of ok, so a failing stage leaks nothing. In the first round held
        // is null and the caller's input is not touched.
        free(held);
        if (!ok) return kCodecNoOutput;
        held = out;
        in = out;
        inLength = outLength;
    }
    // Example: decoding type 0 with 100 input bytes and a bound of 50 ends here. Intermediate
    // results, such as the base64 stage's output in type 104, may exceed the bound.
    if (!encode && inLength > bound) {  // a stage that keeps or shrinks the length
        free(held);
        return kCodecNoOutput;
    }
    *output = held;
    *outputLength = inLength;
    return kCodecOk;
}

}  // namespace

int EncodeData(const void* input, uint32_t length, uint8_t** output, uint32_t* outputLength,
               int type) {
    // The bound has no effect when encoding; an encoded result is limited only by what Allocate
    // accepts.
    return RunChain(input, length, output, outputLength, type, true, UINT32_MAX);
}

int DecodeData(const void* input, uint32_t length, uint8_t** output, uint32_t* outputLength,
               int type, uint32_t maxOutput) {
    return RunChain(input, length, output, outputLength, type, false, maxOutput);
}

CodecScratch::~CodecScratch() {
    // The pointer is set only after deflateInit succeeded, so deflateEnd gets an initialised
    // stream. It is stored as void*, hence the cast back before delete, which needs the real type.
    if (deflater_ != nullptr) {
        deflateEnd(static_cast<z_stream*>(deflater_));
        delete static_cast<z_stream*>(deflater_);
    }
    free(packed_);
    free(last_);
}

int EncodeDataReusing(const void* input, uint32_t length, CodecScratch* scratch,
                      const uint8_t** output, uint32_t* outputLength, int type) {
    if (!output || !outputLength || !scratch) return kCodecNoOutput;
    *output = nullptr;
    *outputLength = 0;
    // From here on a later-stage result of the previous call is gone, even if this call fails.
    // Clearing the pointer prevents a second free by the next call or the destructor.
    free(scratch->last_);
    scratch->last_ = nullptr;
    Chain chain;
    if (!ChainFor(type, &chain)) return kCodecBadType;
    // Only chains that begin with zlib gain from the kept compressor. Others run through
    // EncodeData, and the scratch takes over the new buffer, so callers do not free it in either
    // case.
    if (chain.stages[0] != kStageZlib) {
        uint8_t* out = nullptr;
        int rc = EncodeData(input, length, &out, outputLength, type);
        scratch->last_ = out;
        *output = out;
        return rc;
    }
    if (!input && length) return kCodecNoOutput;
    static const uint8_t kEmpty[1] = {0};
    const uint8_t* in = input ? static_cast<const uint8_t*>(input) : kEmpty;
    // The zlib stage: the compressor of compress2 (same level, window and memory), reset
    // instead of set up again, into a buffer that only ever grows.
    z_stream* z = static_cast<z_stream*>(scratch->deflater_);
    if (z == nullptr) {
        // The parentheses zero the structure, which selects zlib's default allocator as
        // deflateInit requires.
        z = new z_stream();
        if (deflateInit(z, Z_DEFAULT_COMPRESSION) != Z_OK) {
            delete z;
            return kCodecNoOutput;
        }
        scratch->deflater_ = z;
    } else if (deflateReset(z) != Z_OK) {
        return kCodecNoOutput;
    }
    // The stream has to finish in a single deflate call, so the buffer is sized for the worst case
    // beforehand.
    const uLong bound = compressBound(length);
    if (bound > UINT32_MAX) return kCodecNoOutput;
    if (scratch->packedSize_ < bound || scratch->packed_ == nullptr) {
        // Allocated before the old buffer is freed: if memory runs out, packed_ and packedSize_
        // still match. The old contents are not copied because deflate writes the output anew.
        uint8_t* grown = Allocate(bound);
        if (!grown) return kCodecNoOutput;
        free(scratch->packed_);
        scratch->packed_ = grown;
        scratch->packedSize_ = static_cast<uint32_t>(bound);
    }
    z->next_in = const_cast<Bytef*>(in);
    z->avail_in = length;
    z->next_out = scratch->packed_;
    z->avail_out = scratch->packedSize_;
    // With Z_FINISH, Z_STREAM_END alone means the whole result fitted. After another result the
    // stream is left unfinished, and the deflateReset of the next call clears that state.
    if (deflate(z, Z_FINISH) != Z_STREAM_END) return kCodecNoOutput;
    const uint8_t* stageOut = scratch->packed_;
    uint32_t stageLength = static_cast<uint32_t>(z->total_out);
    // The stages after zlib (scramble, IDEA) as EncodeData runs them.
    if (chain.count > 1) {
        CodecKeys keys = GetCodecKeys();
        uint8_t* held = nullptr;
        // Starts at 1 because zlib, stage 0, has already run. The first input is packed_, which
        // belongs to the scratch; held starts as null so that packed_ is not freed in the loop.
        for (int i = 1; i < chain.count; ++i) {
            uint8_t* out = nullptr;
            uint32_t outLength = 0;
            bool ok = RunStage(chain.stages[i], true, stageOut, stageLength, keys, UINT32_MAX, &out,
                               &outLength);
            free(held);
            if (!ok) return kCodecNoOutput;
            held = out;
            stageOut = out;
            stageLength = outLength;
        }
        // The scratch keeps the last stage's buffer until the next call. For plain zlib the result
        // stays in packed_, which the next call overwrites.
        scratch->last_ = held;
    }
    *output = stageOut;
    *outputLength = stageLength;
    return kCodecOk;
}
