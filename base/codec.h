// The data codec: turns a block of bytes into an encoded block and back by a numbered
// encoding type (copy, zlib, bzip2, base16/32/64, two keyed scrambles, IDEA-CFB and fixed
// chains of these), plus the SHA-1 digest in its standard and little-endian-word forms.
//
// Every call is independent and works on its own buffers, so the codec may be used from
// several threads at once. Output buffers come from malloc and are released by the caller
// with FreeCodecBuffer.
#ifndef ORV_BASE_CODEC_H
#define ORV_BASE_CODEC_H

#include <cstddef>
#include <cstdint>

// Encoding numbers as stored in block headers and XML attributes. Type 4 and every value not
// listed are not encodings.
enum EncodingType {
    kEncodingCopy = 0,
    kEncodingCopyAlt = 1,
    kEncodingScrambleB = 2,  // scramble over the little-endian-word SHA-1
    kEncodingBzip2 = 3,
    kEncodingIdeaCfb = 5,
    kEncodingZlib = 6,
    kEncodingScrambleA = 7,  // scramble over standard SHA-1
    kEncodingBase16 = 8,
    kEncodingBase32 = 9,
    kEncodingBase64 = 10,
    kEncodingBzip2ScrambleBIdea = 100,
    kEncodingZlibScrambleBIdea = 101,
    kEncodingBzip2ScrambleAIdea = 102,
    kEncodingZlibScrambleAIdea = 103,  // default of block streams, settings and reports
    kEncodingZlibBase64 = 104,         // binary values inside XML
};

// Result codes of the codec (shared with the stream codes).
enum CodecResult {
    kCodecOk = 0,
    kCodecNoOutput = 1,     // a stage produced no output (no memory, bad data, too large)
    kCodecBadVariant = 12,  // Sha1Digest: unknown variant
    kCodecBadType = 13,     // not an encoding type
};

// Largest output DecodeData produces when the caller states no smaller bound. Decompression
// of a stream that would expand beyond the bound is refused instead of growing further.
constexpr uint32_t kCodecDecodeLimit = 16u * 1024 * 1024;

// Encodes length bytes of input by type. *output and *outputLength are set to null and 0
// first; on 0 *output holds *outputLength encoded bytes (a valid pointer also for an empty
// result).
int EncodeData(const void* input, uint32_t length, uint8_t** output, uint32_t* outputLength,
               int type);

// The reverse of EncodeData, with the same codes. The result never exceeds maxOutput bytes:
// a decompression stage stops growing its buffer there and any stage whose output would be
// larger fails with 1. Callers that know a bound (the block stream: one block) pass it.
int DecodeData(const void* input, uint32_t length, uint8_t** output, uint32_t* outputLength,
               int type, uint32_t maxOutput = kCodecDecodeLimit);

// Releases a buffer returned by EncodeData, DecodeData or a stage function; null is allowed.
void FreeCodecBuffer(void* buffer);

// Working memory that EncodeDataReusing keeps from call to call: the zlib compressor's state
// and the output buffers. For a writer that encodes block after block; one thread at a time.
class CodecScratch {
public:
    CodecScratch() = default;
    ~CodecScratch();
    CodecScratch(const CodecScratch&) = delete;
    CodecScratch& operator=(const CodecScratch&) = delete;

private:
    friend int EncodeDataReusing(const void*, uint32_t, CodecScratch*, const uint8_t**, uint32_t*,
                                 int);
    void* deflater_ = nullptr;   // a z_stream, reset for every call
    uint8_t* packed_ = nullptr;  // the zlib stage's output
    uint32_t packedSize_ = 0;
    uint8_t* last_ = nullptr;  // a later stage's output, released by the next call
};

// EncodeData with the same result and codes, but working in the scratch's memory: *output
// points into it and stays valid until the next call with the same scratch or its end.
int EncodeDataReusing(const void* input, uint32_t length, CodecScratch* scratch,
                      const uint8_t** output, uint32_t* outputLength, int type);

// SHA-1 of length bytes into out. Variant 1: standard SHA-1 (FIPS 180-1); variant 0: the
// variant that reads each 64-byte block as sixteen little-endian words. 0, or 12 for any
// other variant (1 when the digest could not be computed).
int Sha1Digest(const void* data, size_t length, uint8_t out[20], int variant);

// The two built-in constants of the encodings: the scramble seed (first key of both
// scrambles) and the IDEA key. They are settings whose defaults are built in; a file written
// with one pair can be read only with the same pair. Never log or show them.
struct CodecKeys {
    uint8_t scrambleSeed[20];
    uint8_t ideaKey[16];
};
CodecKeys DefaultCodecKeys();
CodecKeys GetCodecKeys();
void SetCodecKeys(const CodecKeys& keys);

// The stages. Each allocates *output (at least one byte, so it is never null on success),
// sets *outputLength and returns true, or returns false with *output null. Decompression
// stages never produce more than maxOutput bytes.
bool CopyBuffer(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength);
bool ZlibCompressBuffer(const uint8_t* input, uint32_t length, uint8_t** output,
                        uint32_t* outputLength);
bool ZlibUncompressBuffer(const uint8_t* input, uint32_t length, uint8_t** output,
                          uint32_t* outputLength, uint32_t maxOutput = kCodecDecodeLimit);
bool Bzip2CompressBuffer(const uint8_t* input, uint32_t length, uint8_t** output,
                         uint32_t* outputLength);
bool Bzip2DecompressBuffer(const uint8_t* input, uint32_t length, uint8_t** output,
                           uint32_t* outputLength, uint32_t maxOutput = kCodecDecodeLimit);
bool Base16Encode(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength);
bool Base16Decode(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength);
bool Base32Encode(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength);
bool Base32Decode(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength);
bool Base64Encode(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength);
bool Base64Decode(const uint8_t* input, uint32_t length, uint8_t** output, uint32_t* outputLength);

// Scrambles keep the length: each full 20-byte block is XORed with the running key, which
// then becomes the digest of the plain block; the tail is XORed with the current key. A uses
// standard SHA-1, B the little-endian-word variant.
bool ScrambleEncodeA(const uint8_t* input, uint32_t length, const uint8_t seed[20],
                     uint8_t** output, uint32_t* outputLength);
bool ScrambleDecodeA(const uint8_t* input, uint32_t length, const uint8_t seed[20],
                     uint8_t** output, uint32_t* outputLength);
bool ScrambleEncodeB(const uint8_t* input, uint32_t length, const uint8_t seed[20],
                     uint8_t** output, uint32_t* outputLength);
bool ScrambleDecodeB(const uint8_t* input, uint32_t length, const uint8_t seed[20],
                     uint8_t** output, uint32_t* outputLength);

// IDEA (128-bit key as eight big-endian words, 8 rounds plus output transformation) in
// 64-bit cipher feedback; the register starts as zeros for every call. Keeps the length.
void IdeaEncryptBlock(const uint8_t key[16], const uint8_t input[8], uint8_t output[8]);
bool IdeaCfbEncrypt(const uint8_t* input, uint32_t length, const uint8_t key[16], uint8_t** output,
                    uint32_t* outputLength);
bool IdeaCfbDecrypt(const uint8_t* input, uint32_t length, const uint8_t key[16], uint8_t** output,
                    uint32_t* outputLength);

#endif
