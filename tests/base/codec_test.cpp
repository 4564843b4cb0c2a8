/*
 * Exercises the codec's numbered encodings, its SHA-1 and IDEA primitives, its settable keys and
 * its bound on decoded size. Most tests go through Encode and Decode, which share Run: it calls
 * the library, copies the returned buffer into a Result and frees it, so the tests compare plain
 * byte vectors. Expected bytes come from published vectors, from zlib called directly, or from
 * small reference versions of the scramble and of CFB built on the digest and block functions. The
 * keys are shared state, so tests that use the codec run under the CodecTest fixture, which resets
 * them before and after.
 */
#include "base/codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct Result {
    // Starts at a value that none of these tests expects as a return code; Run overwrites it with
    // the real one.
    int code = -1;
    bool outputWasNull = false;
    Bytes bytes;
};

// Runs one direction of the codec and takes ownership of the returned buffer: the bytes are copied
// out, then the buffer is released with FreeCodecBuffer. maxOutput reaches DecodeData only and is
// ignored when encoding. The inner check is an EXPECT because ASSERT cannot be used in a function
// that returns a value.
Result Run(bool encode, const Bytes& in, int type, uint32_t maxOutput = kCodecDecodeLimit) {
    uint8_t* out = reinterpret_cast<uint8_t*>(&out);  // non-null sentinel: must be reset
    // A junk length, so a call that returns a null buffer without also zeroing the length is
    // caught below.
    uint32_t outLength = 12345;
    Result r;
    r.code = encode
                 ? EncodeData(in.data(), static_cast<uint32_t>(in.size()), &out, &outLength, type)
                 : DecodeData(in.data(), static_cast<uint32_t>(in.size()), &out, &outLength, type,
                              maxOutput);
    // Recorded separately from the bytes, because an empty successful result and a refused call
    // both leave bytes empty. Only the pointer tells them apart.
    r.outputWasNull = out == nullptr;
    if (out) {
        r.bytes.assign(out, out + outLength);
        FreeCodecBuffer(out);
    } else {
        EXPECT_EQ(outLength, 0u);
    }
    return r;
}

Result Encode(const Bytes& in, int type) { return Run(true, in, type); }
Result Decode(const Bytes& in, int type, uint32_t maxOutput = kCodecDecodeLimit) {
    return Run(false, in, type, maxOutput);
}

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Reads two digits per byte, so "11fb" gives 0x11, 0xfb. The i + 1 test makes a lone last digit
// drop out, and an empty string gives no bytes.
Bytes FromHex(const std::string& hex) {
    Bytes b;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        b.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return b;
}

std::string ToHex(const uint8_t* p, size_t n) {
    static const char d[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        // High four bits first, so 0xa9 becomes "a9" and the text compares directly with digests
        // as they are usually printed.
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

// Half text-like (compressible), half random, so compressors and scrambles see both.
Bytes Sample(size_t n, uint32_t seed = 7) {
    // The standard fixes the sequence of mt19937, so a given length and seed give the same bytes
    // on each run and a failure can be repeated.
    std::mt19937 gen(seed);
    Bytes b(n);
    // The kind of data switches every 512 bytes: 0 to 511 are text, 512 to 1023 random, and so on.
    // Samples of up to 512 bytes are therefore pure text and do not depend on the seed. The
    // literal has 15 characters, so i % 15 never picks its terminating zero.
    for (size_t i = 0; i < n; ++i)
        b[i] = (i / 512) % 2 ? static_cast<uint8_t>(gen())
                             : static_cast<uint8_t>("<pid id=\"0C\"/>\n"[i % 15]);
    return b;
}

// Every call starts from the built-in keys and leaves them so.
class CodecTest : public ::testing::Test {
protected:
    void SetUp() override { SetCodecKeys(DefaultCodecKeys()); }
    // Runs even when a test stops at a failed ASSERT, so changed keys cannot leak into the next
    // test.
    void TearDown() override { SetCodecKeys(DefaultCodecKeys()); }
};

// The accepted type numbers. The gap at 4 is deliberate: UnknownTypesAreRefusedWithNullOutput
// expects that number to be refused, so a newly supported type has to be added here and taken out
// there.
const int kAllTypes[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 100, 101, 102, 103, 104};

TEST_F(CodecTest, EveryTypeRoundTripsEveryLength) {
    // The small lengths sit around the 20-byte block of the scrambles: none, one byte, one short
    // of a block, exactly one, and 45 for two blocks and a tail of 5. For the 8-byte blocks of
    // type 5, 45 is five blocks and again a tail of 5.
    const size_t lengths[] = {0, 1, 19, 20, 45, 32768, 100000};
    for (int type : kAllTypes) {
        for (size_t n : lengths) {
            SCOPED_TRACE("type " + std::to_string(type) + ", length " + std::to_string(n));
            Bytes plain = Sample(n, static_cast<uint32_t>(type * 1000 + n));
            Result enc = Encode(plain, type);
            ASSERT_EQ(enc.code, 0);
            ASSERT_FALSE(enc.outputWasNull);
            // An empty input has nothing to alter, and types 0 and 1 are not required to change
            // the data. At n = 1 the XOR types 2 and 7 pass only if the first byte of scrambleSeed
            // is not zero.
            if (n > 0 && type != 0 && type != 1) {
                EXPECT_NE(enc.bytes, plain);
            }
            Result dec = Decode(enc.bytes, type);
            ASSERT_EQ(dec.code, 0);
            EXPECT_EQ(dec.bytes, plain);
        }
    }
}

// One scratch used for a run of inputs of every size, small after large and large after small,
// gives exactly what EncodeData gives for each; unknown types are refused the same way.
TEST_F(CodecTest, ReusedScratchGivesTheSameBytesAsEncodeData) {
    const size_t lengths[] = {32768, 0, 1, 100000, 45, 32768};
    for (int type : kAllTypes) {
        // One scratch per type, kept through all the lengths. Moving it inside the inner loop
        // would still pass but would no longer test reuse, such as stale bytes left from 100000
        // when 45 follows.
        CodecScratch scratch;
        for (size_t n : lengths) {
            SCOPED_TRACE("type " + std::to_string(type) + ", length " + std::to_string(n));
            Bytes plain = Sample(n, static_cast<uint32_t>(type * 1000 + n));
            Result want = Encode(plain, type);
            const uint8_t* out = nullptr;
            uint32_t outLength = 0;
            ASSERT_EQ(0, EncodeDataReusing(plain.data(), static_cast<uint32_t>(n), &scratch, &out,
                                           &outLength, type));
            // Non-null is required for length 0 as well, matching what the round-trip test asks of
            // EncodeData. The buffer is read through a const pointer and not freed here, unlike
            // the one from EncodeData.
            ASSERT_NE(nullptr, out);
            EXPECT_EQ(want.bytes, Bytes(out, out + outLength));
        }
    }
    CodecScratch scratch;
    // Both outputs start with junk, a non-null pointer and a length of 7, so the refusal of type 4
    // has to reset them itself.
    const uint8_t* out = reinterpret_cast<const uint8_t*>(&out);
    uint32_t outLength = 7;
    Bytes plain = Sample(10);
    EXPECT_EQ(kCodecBadType, EncodeDataReusing(plain.data(), 10, &scratch, &out, &outLength, 4));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(0u, outLength);
}

TEST_F(CodecTest, OutputLengthsFollowTheEncoding) {
    for (size_t n : {0u, 1u, 19u, 20u, 45u, 1000u}) {
        Bytes plain = Sample(n);
        for (int type : {0, 1, 2, 5, 7})  // length-keeping types
            EXPECT_EQ(Encode(plain, type).bytes.size(), n) << "type " << type;
        EXPECT_EQ(Encode(plain, 8).bytes.size(), 2 * n);
        // Each started group of 5 bytes becomes 8 characters, padding included: 19 and 20 bytes
        // both give 4 groups and 32 characters, 45 bytes give 72.
        EXPECT_EQ(Encode(plain, 9).bytes.size(), 8 * ((n + 4) / 5));
        // Each started group of 3 bytes becomes 4 characters: 19 and 20 bytes both give 7 groups
        // and 28 characters, 1000 bytes give 1336.
        EXPECT_EQ(Encode(plain, 10).bytes.size(), 4 * ((n + 2) / 3));
    }
}

TEST_F(CodecTest, TextEncodingsMatchKnownAnswers) {
    struct Case {
        int type;
        const char* plain;
        const char* encoded;
    };
    // Checked in both directions. The strings are read up to their terminating zero, so a case
    // here cannot contain a zero byte. For type 10, "abc" is the 24 bits 0x616263, cut into the
    // 6-bit values 24, 22, 9, 35, which are Y, W, J, j. Type 8 must write its digits in upper
    // case.
    const Case cases[] = {
        {8, "abc", "616263"},
        {9, "abc", "MFRGG==="},
        {10, "abc", "YWJj"},
        {8, "", ""},
        {8, "\x0f\xa0\xff", "0FA0FF"},
        // RFC 4648 section 10.
        {9, "", ""},
        {9, "f", "MY======"},
        {9, "fo", "MZXQ===="},
        {9, "foo", "MZXW6==="},
        {9, "foob", "MZXW6YQ="},
        {9, "fooba", "MZXW6YTB"},
        {9, "foobar", "MZXW6YTBOI======"},
        {10, "", ""},
        {10, "f", "Zg=="},
        {10, "fo", "Zm8="},
        {10, "foo", "Zm9v"},
        {10, "foob", "Zm9vYg=="},
        {10, "fooba", "Zm9vYmE="},
        {10, "foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " '" + c.plain + "'");
        Result enc = Encode(B(c.plain), c.type);
        ASSERT_EQ(enc.code, 0);
        EXPECT_EQ(S(enc.bytes), c.encoded);
        Result dec = Decode(B(c.encoded), c.type);
        ASSERT_EQ(dec.code, 0);
        EXPECT_EQ(S(dec.bytes), c.plain);
    }
}

TEST_F(CodecTest, TextEncodersLeaveAZeroTerminatedText) {
    uint8_t* out = nullptr;
    uint32_t length = 0;
    for (int type : {8, 9, 10}) {
        ASSERT_EQ(EncodeData("abcd", 4, &out, &length, type), 0);
        // Reads one byte past the reported length, so the encoders must allocate room for a
        // terminator that they do not count. Four input bytes give 8 characters in all three
        // types, so this is out[8].
        EXPECT_EQ(out[length], 0) << "type " << type;
        FreeCodecBuffer(out);
    }
}

TEST_F(CodecTest, TextDecodersHandleOddInputs) {
    struct Case {
        int type;
        const char* encoded;
        int code;
        const char* plain;
    };
    // The types differ in strictness. Types 8 and 9 answer a bad length with code 0 and no bytes,
    // while type 10 fails with code 1. A null plain means the output pointer must be null; an
    // empty plain only requires that no bytes come back.
    const Case cases[] = {
        {8, "6a6B6c", 0, "jkl"},  // either case
        {8, "616", 0, ""},        // odd length: nothing
        {9, "MFRGG==", 0, ""},    // 7 characters: nothing
        {9, "MZXW6YTBOI======", 0, "foobar"},
        {9, "mzxw6===", 0, "foo"},
        {10, "Zg=", 1, nullptr},   // not a multiple of 4
        {10, "Zg=a", 1, nullptr},  // padding inside the text
        {10, "Z===", 1, nullptr},  // three padding characters
        {10, "=Zg=", 1, nullptr},
        {10, "Zm9v!A==", 1, nullptr},    // outside the alphabet
        {10, "Zm9v\nYg==", 1, nullptr},  // no line breaks
        {10, "Zm9vYg==", 0, "foob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " '" + c.encoded + "'");
        Result dec = Decode(B(c.encoded), c.type);
        EXPECT_EQ(dec.code, c.code);
        if (c.plain)
            EXPECT_EQ(S(dec.bytes), c.plain);
        else
            EXPECT_TRUE(dec.outputWasNull);
    }
}

TEST_F(CodecTest, UnknownTypesAreRefusedWithNullOutput) {
    // Mostly the neighbours of accepted numbers: 4 is the gap, 11 follows 10, and 99 and 105
    // enclose 100 to 104. Both directions must refuse them.
    for (int type : {4, 11, 99, 105, -1, 255}) {
        Result enc = Encode(B("abc"), type);
        EXPECT_EQ(enc.code, 13) << type;
        EXPECT_TRUE(enc.outputWasNull);
        Result dec = Decode(B("abc"), type);
        EXPECT_EQ(dec.code, 13) << type;
        EXPECT_TRUE(dec.outputWasNull);
    }
}

TEST_F(CodecTest, CorruptCompressedDataFailsWithCodeOne) {
    Bytes plain = Sample(5000);
    // The types with a decompression stage. In 100 to 103 the outer stages keep the length and
    // decode half the data without complaint, so it is the decompressor that has to notice the
    // missing end of its stream.
    for (int type : {3, 6, 100, 101, 102, 103, 104}) {
        Bytes enc = Encode(plain, type).bytes;
        Bytes truncated(enc.begin(), enc.begin() + enc.size() / 2);
        // Rounds down to a multiple of 4, for example 1003 to 1000. Otherwise the base64 stage
        // could refuse the length first and the zlib stage would not be reached.
        if (type == 104)  // keep a valid base64 length so the zlib stage sees the damage
            truncated.resize(truncated.size() / 4 * 4);
        Result dec = Decode(truncated, type);
        EXPECT_EQ(dec.code, 1) << type;
        EXPECT_TRUE(dec.outputWasNull);
    }
    EXPECT_EQ(Decode(Bytes(), 3).code, 1);  // bzip2 needs a stream
    // The first byte, 'n', is 0x6e. Its low four bits are 14, where a zlib header needs 8 for
    // deflate, so the header itself is refused.
    EXPECT_EQ(Decode(B("not zlib"), 6).code, 1);
}

// ---- SHA-1 ------------------------------------------------------------------------------------

std::string Digest(const Bytes& data, int variant) {
    uint8_t out[20] = {};
    EXPECT_EQ(Sha1Digest(data.data(), data.size(), out, variant), 0);
    return ToHex(out, 20);
}

TEST_F(CodecTest, Sha1KnownAnswers) {
    // 56 bytes long: with the 0x80 byte and the 8-byte length it needs 65, one more than a 64-byte
    // block, so the padding spills into a second block.
    const Bytes fips2 = B("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
    // The parentheses matter, since braces would make a vector of two elements. A million bytes is
    // exactly 15625 blocks, so the padding fills a block of its own.
    const Bytes million(1000000, 'a');
    struct Case {
        const Bytes data;
        int variant;
        const char* digest;
    };
    const Case cases[] = {
        // FIPS 180-1 appendices A-C.
        {B("abc"), 1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {fips2, 1, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {million, 1, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
        {Bytes(), 1, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        // The little-endian-word variant; beyond 'abc' the values come from a separate
        // model of the variant, covering an empty message, the two-block padding case, a
        // block-sized message and many blocks.
        {B("abc"), 0, "14c20690f653fb16396e4f804c9dafb46e513d4f"},
        {Bytes(), 0, "9844f81e1408f6ecb932137d33bed7cfdcf518a3"},
        {fips2, 0, "ad0b4df3e0062d0738713a9f2b1c6a20b26de35e"},
        {Bytes(64, 'a'), 0, "600eaf0f330c82d1a74fb01eb9be380d2ebe0413"},
        {million, 0, "06822fb399367132938bcc0fb4113017faee7b89"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Digest(c.data, c.variant), c.digest)
            << "variant " << c.variant << ", " << c.data.size() << " bytes";
}

TEST_F(CodecTest, Sha1RefusesOtherVariants) {
    // Left uninitialised because only the return code is checked; variants other than 0 and 1 must
    // give 12.
    uint8_t out[20];
    EXPECT_EQ(Sha1Digest("abc", 3, out, 2), 12);
    EXPECT_EQ(Sha1Digest("abc", 3, out, -1), 12);
}

// ---- scrambles -------------------------------------------------------------------------------

// The scramble's key chain, rebuilt from Sha1Digest: block i is XORed with the seed for
// i = 0 and with the digest of plain block i - 1 after that; the tail uses the current key.
Bytes ReferenceScramble(const Bytes& plain, const uint8_t seed[20], int variant) {
    uint8_t key[20];
    memcpy(key, seed, 20);
    Bytes out(plain.size());
    size_t pos = 0;
    // Whole blocks only. For 45 bytes it runs at 0 and 20 and stops at 40, leaving 5 bytes for the
    // tail loop; for 20 bytes the tail is empty.
    for (; pos + 20 <= plain.size(); pos += 20) {
        for (int i = 0; i < 20; ++i) out[pos + i] = plain[pos + i] ^ key[i];
        // Hashes the plain block, not the scrambled one, and only after the current key has been
        // used. A decoder must therefore recover each block before it can form the key of the
        // next.
        Sha1Digest(plain.data() + pos, 20, key, variant);
    }
    for (size_t i = 0; pos + i < plain.size(); ++i) out[pos + i] = plain[pos + i] ^ key[i];
    return out;
}

TEST_F(CodecTest, ScramblesChainTheirKeysThroughTheDigestOfEachPlainBlock) {
    CodecKeys keys = DefaultCodecKeys();
    for (size_t n : {0u, 5u, 20u, 45u, 1000u}) {
        Bytes plain = Sample(n);
        EXPECT_EQ(Encode(plain, 7).bytes, ReferenceScramble(plain, keys.scrambleSeed, 1)) << n;
        EXPECT_EQ(Encode(plain, 2).bytes, ReferenceScramble(plain, keys.scrambleSeed, 0)) << n;
    }
    // Standard and variant digests differ, so the two scrambles part after the first block.
    Bytes plain = Sample(45);
    Bytes a = Encode(plain, 7).bytes, b = Encode(plain, 2).bytes;
    // The first 20 bytes are XORed with the seed itself, before a digest is involved, so they must
    // agree in both variants.
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 20, b.begin()));
    EXPECT_FALSE(std::equal(a.begin() + 20, a.end(), b.begin() + 20));
}

// ---- IDEA ------------------------------------------------------------------------------------

TEST_F(CodecTest, IdeaBlockCipherKnownAnswers) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        // The designers' published example.
        {"00010002000300040005000600070008", "0000000100020003", "11fbed2b01986de5"},
        // NESSIE set 1, vector 0.
        {"80000000000000000000000000000000", "0000000000000000", "b1f5f7f87901370f"},
    };
    for (const Case& c : cases) {
        Bytes key = FromHex(c.key), plain = FromHex(c.plain);
        uint8_t out[8];
        IdeaEncryptBlock(key.data(), plain.data(), out);
        EXPECT_EQ(ToHex(out, 8), c.cipher);
    }
}

TEST_F(CodecTest, IdeaCfbFeedsTheCiphertextBackFromAZeroRegister) {
    CodecKeys keys = DefaultCodecKeys();
    Bytes plain = Sample(45);
    // Reference CFB-64 from the block function: C_i = P_i XOR E(C_{i-1}), C_{-1} = 0.
    Bytes expected(plain.size());
    uint8_t reg[8] = {}, stream[8];
    for (size_t block = 0; block * 8 < plain.size(); ++block) {
        IdeaEncryptBlock(keys.ideaKey, reg, stream);
        for (size_t i = 0; i < 8 && block * 8 + i < plain.size(); ++i) {
            expected[block * 8 + i] = plain[block * 8 + i] ^ stream[i];
            // The ciphertext byte goes into the register, not the plain one. The last block of 45
            // bytes refills only 5 of the 8 register bytes, which is harmless because no block
            // follows it.
            reg[i] = expected[block * 8 + i];
        }
    }
    EXPECT_EQ(Encode(plain, 5).bytes, expected);
    // The register restarts with every call: encoding in two calls is not one long stream.
    Bytes first(plain.begin(), plain.begin() + 16);
    Bytes part = Encode(first, 5).bytes;
    // The 45-byte call came first. Had its register survived, the first 8 bytes here would be
    // XORed with the encryption of that leftover, not of zeros, and would not match the start of
    // expected.
    EXPECT_TRUE(std::equal(part.begin(), part.end(), expected.begin()));
}

TEST_F(CodecTest, CombinedTypesRunTheirStagesInOrder) {
    Bytes plain = Sample(3000);
    // Type 6 is a plain zlib stream at the default level.
    Bytes z(compressBound(3000));
    // Goes in as the capacity of z and comes back as the bytes written, hence the resize after the
    // call.
    uLongf zLength = z.size();
    ASSERT_EQ(compress2(z.data(), &zLength, plain.data(), 3000, Z_DEFAULT_COMPRESSION), Z_OK);
    z.resize(zLength);
    ASSERT_EQ(Encode(plain, 6).bytes, z);
    Bytes j = Encode(plain, 3).bytes;
    struct Case {
        int type;
        // A reference, so j and z must outlive the table and stay unchanged while it is used.
        const Bytes& first;
        int second;
        int third;  // -1: none
    };
    const Case cases[] = {
        {100, j, 2, 5}, {101, z, 2, 5}, {102, j, 7, 5}, {103, z, 7, 5}, {104, z, 10, -1},
    };
    // Rebuilds each combined type from single ones: 100 must equal type 3, then 2, then 5, and 104
    // equals type 6 followed by 10 alone.
    for (const Case& c : cases) {
        Bytes expected = Encode(c.first, c.second).bytes;
        if (c.third >= 0) expected = Encode(expected, c.third).bytes;
        EXPECT_EQ(Encode(plain, c.type).bytes, expected) << c.type;
    }
}

// ---- keys ------------------------------------------------------------------------------------

TEST_F(CodecTest, KeysAreSettingsThatChangeTheKeyedEncodings) {
    Bytes plain = Sample(100);
    Bytes withDefault[3] = {Encode(plain, 7).bytes, Encode(plain, 5).bytes,
                            Encode(plain, 103).bytes};
    CodecKeys other = DefaultCodecKeys();
    // Flipping a bit guarantees a difference whatever the default is. It is in the first seed
    // byte, so type 7 changes from its first output byte.
    other.scrambleSeed[0] ^= 1;
    other.ideaKey[15] ^= 1;
    SetCodecKeys(other);
    EXPECT_EQ(memcmp(GetCodecKeys().ideaKey, other.ideaKey, 16), 0);
    EXPECT_NE(Encode(plain, 7).bytes, withDefault[0]);
    EXPECT_NE(Encode(plain, 5).bytes, withDefault[1]);
    // A document written with one pair does not read back with another.
    Result dec = Decode(withDefault[2], 103);
    // With the wrong keys the zlib stage receives garbage. It will normally fail, but the test
    // accepts either an error or different bytes.
    EXPECT_TRUE(dec.code != 0 || dec.bytes != plain);
    SetCodecKeys(DefaultCodecKeys());
    EXPECT_EQ(Decode(withDefault[2], 103).bytes, plain);
}

// ---- bounded decompression ---------------------------------------------------------------------

Bytes ZlibOf(const Bytes& plain) { return Encode(plain, 6).bytes; }

TEST_F(CodecTest, LargeExpansionGrowsPastSixTimesTheInput) {
    // About 100:1: 10 MB from roughly 100 kB of zlib stream.
    std::mt19937 gen(3);
    Bytes plain(10 * 1000 * 1000);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = gen() % 97 == 0 ? static_cast<uint8_t>(gen()) : 'x';
    Bytes packed = ZlibOf(plain);
    // Guards the test's own premise: if the stream did not expand past six times its size plus
    // 262144 bytes, the decode below would not exercise the growth it is meant to.
    ASSERT_LT(packed.size() * 6 + 262144, plain.size());
    Result dec = Decode(packed, 6);
    ASSERT_EQ(dec.code, 0);
    EXPECT_EQ(dec.bytes, plain);
}

TEST_F(CodecTest, DecompressionBombsAreRefusedAtTheBound) {
    Bytes zeros(1000 * 1000, 0);
    for (int type : {3, 6, 102, 103, 104}) {
        SCOPED_TRACE(type);
        Bytes bomb = Encode(zeros, type).bytes;
        Result dec = Decode(bomb, type, 32768);
        EXPECT_EQ(dec.code, 1);
        EXPECT_TRUE(dec.outputWasNull);
        // The bound is inclusive: a result of exactly 1000000 bytes is allowed.
        EXPECT_EQ(Decode(bomb, type, 1000 * 1000).bytes.size(), zeros.size());
    }
    // Without a stated bound the default limit holds.
    Bytes big(kCodecDecodeLimit + 1, 0);
    EXPECT_EQ(Decode(ZlibOf(big), 6).code, 1);
}

TEST_F(CodecTest, TheBoundAlsoLimitsStagesThatDoNotCompress) {
    Bytes plain = Sample(100);
    for (int type : {0, 2, 5, 7, 8, 9, 10}) {
        Bytes enc = Encode(plain, type).bytes;
        // The bound counts decoded bytes, not input. Type 8 turns these 100 bytes into 200
        // characters, yet a bound of 100 accepts them and 99 does not.
        EXPECT_EQ(Decode(enc, type, 99).code, 1) << type;
        EXPECT_EQ(Decode(enc, type, 100).bytes, plain) << type;
    }
}

}  // namespace
