/*
 * Checks the page codec against results worked out beside it: which cipher and key a key text
 * selects, key streams compared with fixed answers, and page images rebuilt byte by byte with a
 * separate AES routine or the codec's own RC4 stream. A codec is made from a key text, given page
 * size and reserve through SetGeometry, and then asked to transform pages. Encryption with a key
 * returns an image apart from the caller's page, which the tests copy before encrypting again;
 * decryption works in place on the buffer it is given.
 */
#include "storage/sqlite_page_codec.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes two lower-case digits per byte, high nibble first, so 0x3b becomes "3b" and a whole
// stream can be compared with one literal.
std::string Hex(const uint8_t* data, size_t n) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

// Byte i is seed + i * 13 + (i >> 8), cut to eight bits. The shifted term keeps one 256-byte run
// from repeating the run before it: with seed 3, byte 44 is 63 and byte 300 is 64. The header text
// and its terminator then replace the first 16 bytes, so pageSize must be at least 16.
std::vector<uint8_t> SamplePage(int pageSize, uint8_t seed) {
    std::vector<uint8_t> page(pageSize);
    for (int i = 0; i < pageSize; ++i) page[i] = uint8_t(seed + i * 13 + (i >> 8));
    std::memcpy(page.data(), "SQLite format 3", 16);
    return page;
}

SqlitePageCodec MakeCodec(const std::string& key) {
    return SqlitePageCodec(key.data(), int(key.size()));
}

// --- Key texts ---

struct KeyCase {
    const char* text;
    SqlitePageCodec::Cipher cipher;
    const char* kept;  // prefix plus the material used
    // Expected RequestedReserve(), the bytes the cipher wants at the end of a page for its nonce:
    // 4 for RC4, 12 for AES.
    int reserve;
};

// Longer than either AES key, so the AES rows show the cut to 16 or 32 characters, while RC4 keeps
// all 40.
const std::string kDigest = "0123456789ABCDEF0123456789ABCDEF01234567";  // 40 digits

TEST(SqlitePageCodecKey, PrefixChoosesCipherAndKeptKey) {
    // KeyCase stores bare pointers, so these strings have to outlive the table that points into
    // them.
    const std::string rc4 = "rc4:" + kDigest, aes128 = "aes128:" + kDigest,
                      aes256 = "aes256:" + kDigest;
    // A prefix counts only when at least one character follows it: "rc4:x" selects RC4, but "rc4:"
    // alone becomes AES-128 key text. Matching is case-sensitive, so "RC4:upper" is plain key text
    // too, and text without a known prefix is kept without one being added.
    const KeyCase cases[] = {
        {rc4.c_str(), SqlitePageCodec::kCipherRc4, rc4.c_str(), 4},
        {aes128.c_str(), SqlitePageCodec::kCipherAes128, "aes128:0123456789ABCDEF", 12},
        {aes256.c_str(), SqlitePageCodec::kCipherAes256, "aes256:0123456789ABCDEF0123456789ABCDEF",
         12},
        {"rc4:x", SqlitePageCodec::kCipherRc4, "rc4:x", 4},
        {"rc4:", SqlitePageCodec::kCipherAes128, "rc4:", 12},        // too short for the prefix
        {"aes128:", SqlitePageCodec::kCipherAes128, "aes128:", 12},  // the same
        {"aes256:", SqlitePageCodec::kCipherAes128, "aes256:", 12},
        {"secret", SqlitePageCodec::kCipherAes128, "secret", 12},
        {"0123456789abcdefXYZ", SqlitePageCodec::kCipherAes128, "0123456789abcdef", 12},
        {"RC4:upper", SqlitePageCodec::kCipherAes128, "RC4:upper", 12},
    };
    for (const KeyCase& c : cases) {
        SqlitePageCodec codec = MakeCodec(c.text);
        EXPECT_TRUE(codec.IsValid()) << c.text;
        EXPECT_TRUE(codec.HasKey()) << c.text;
        EXPECT_EQ(codec.GetCipher(), c.cipher) << c.text;
        // The string is built from pointer and length, so the kept key needs no terminator, and a
        // wrong length fails the comparison as well.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(codec.KeptKey()),
                              codec.KeptKeyLength()),
                  c.kept)
            << c.text;
        EXPECT_EQ(codec.RequestedReserve(), c.reserve) << c.text;
    }
}

TEST(SqlitePageCodecKey, EmptyKeyPassesPagesUnchanged) {
    // A null pointer, a negative length and a zero length all mean no key. The length of -1 comes
    // with real text, which shows that the length alone can rule a key out.
    SqlitePageCodec none(nullptr, 0), negative("abc", -1), empty("", 0);
    for (SqlitePageCodec* codec : {&none, &negative, &empty}) {
        EXPECT_FALSE(codec->HasKey());
        EXPECT_EQ(codec->RequestedReserve(), 0);
        EXPECT_EQ(codec->KeptKeyLength(), 0);
        std::vector<uint8_t> page = SamplePage(4096, 1), copy = page;
        ASSERT_TRUE(codec->SetGeometry(4096, 0));
        // Without a key the caller's own pointer comes back instead of a separate image.
        EXPECT_EQ(codec->EncryptPage(page.data(), 3), page.data());
        EXPECT_TRUE(codec->DecryptPage(page.data(), 3));
        EXPECT_EQ(page, copy);
    }
}

// Keys that the cut-and-repeat rule makes equal decrypt each other's pages; others do not.
TEST(SqlitePageCodecKey, EqualMaterialMeansEqualKeys) {
    struct Pair {
        std::string a, b;
        bool same;
    };
    // Short material is repeated and long material is cut. "ABCD" four times fills the 16 bytes of
    // AES-128, and the first pair differs only after character 32, where AES-256 has stopped
    // reading. RC4 repeats "ABC" over its larger material, so "ABCABCABC" gives the same bytes.
    // The last pair has equal text but different ciphers.
    const Pair pairs[] = {
        {"aes256:" + kDigest, "aes256:" + kDigest.substr(0, 32) + "FFFFFFFF", true},
        {"aes256:" + kDigest, "aes256:X" + kDigest.substr(1), false},
        {"aes128:" + kDigest, "aes128:" + kDigest.substr(0, 16), true},
        {"aes128:ABCD", "aes128:ABCDABCDABCDABCD", true},
        {"rc4:", "aes128:rc4:rc4:rc4:rc4:", true},  // "rc4:" alone is an AES key repeated
        {"secret", "aes128:secret", true},
        {"rc4:ABC", "rc4:ABCABCABC", true},
        {"rc4:ABC", "rc4:ABD", false},
        {"aes128:ABCD", "aes256:ABCD", false},
    };
    for (const Pair& p : pairs) {
        SqlitePageCodec a = MakeCodec(p.a), b = MakeCodec(p.b);
        // One geometry serves both codecs, RC4 pairs included, because the reserve decides where
        // the nonce is found and how much of it is used.
        ASSERT_TRUE(a.SetGeometry(1024, 12));
        ASSERT_TRUE(b.SetGeometry(1024, 12));
        std::vector<uint8_t> plain = SamplePage(1024, 9);
        const uint8_t* image = a.EncryptPage(plain.data(), 5);
        ASSERT_NE(image, nullptr);
        std::vector<uint8_t> page(image, image + 1024);
        // Decryption reports success even under a different key, since the page carries no check
        // value; only the content tells the two cases apart.
        ASSERT_TRUE(b.DecryptPage(page.data(), 5));
        // Compares the first 1012 bytes only, because the last 12 hold the nonce and not page
        // content.
        EXPECT_EQ(std::memcmp(page.data(), plain.data(), 1024 - 12) == 0, p.same)
            << p.a << " / " << p.b;
    }
}

// --- Key streams ---

TEST(SqlitePageCodecRc4, KnownAnswers) {
    uint8_t material[256], other[256];
    // Both fills contain each byte value exactly once; the second runs 3, 10, 17 and so on,
    // wrapping at 256 without repeats because 7 is odd.
    for (int i = 0; i < 256; ++i) {
        material[i] = uint8_t(i);
        other[i] = uint8_t(i * 7 + 3);
    }
    // Page number 1 with its low byte first, then four nonce bytes: the form used for a page with
    // a reserve of 4.
    const uint8_t iv1[] = {1, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD};
    // Page number 0x12345678 with its low byte first; the loop adds the twelve nonce bytes 0 to
    // 11.
    uint8_t iv2[16] = {0x78, 0x56, 0x34, 0x12};
    for (int i = 0; i < 12; ++i) iv2[4 + i] = uint8_t(i);
    uint8_t out[32];
    SqlitePageCodec::Rc4VariantStream(material, iv1, sizeof iv1, out, sizeof out);
    EXPECT_EQ(Hex(out, 32), "3338623b7f41970fc0a0654a1ce43766f691bbf4b6810fb0264d02e342a4f296");
    SqlitePageCodec::Rc4VariantStream(other, iv2, sizeof iv2, out, sizeof out);
    EXPECT_EQ(Hex(out, 32), "02553a2ce6993a720e379c50aa2dc5480a1549ef5cc0eae4cc139ce98780cebb");
}

// The AES stream, rebuilt from single-block encryptions: block 1 = E(page number | nonce[0..11]
// zero-filled), block k + 1 = E(block k).
std::vector<uint8_t> AesStream(const uint8_t* key, int keyBits, uint32_t pageNumber,
                               const uint8_t* nonce, int reserve, int length) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // ECB encrypts each block by itself, which gives the bare E() that the chaining below needs.
    EVP_EncryptInit_ex(ctx, keyBits == 128 ? EVP_aes_128_ecb() : EVP_aes_256_ecb(), nullptr, key,
                       nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    // The initializer zeroes the bytes it does not name, so with a reserve of 4 the nonce fills
    // bytes 4 to 7 and bytes 8 to 15 stay zero.
    uint8_t block[16] = {uint8_t(pageNumber), uint8_t(pageNumber >> 8), uint8_t(pageNumber >> 16),
                         uint8_t(pageNumber >> 24)};
    std::memcpy(block + 4, nonce, reserve < 12 ? reserve : 12);
    std::vector<uint8_t> stream;
    while (int(stream.size()) < length) {
        uint8_t next[16];
        int n = 0;
        EVP_EncryptUpdate(ctx, next, &n, block, 16);
        stream.insert(stream.end(), next, next + 16);
        // Each output block is the next input, which makes the whole an OFB stream with page
        // number and nonce as its starting value.
        std::memcpy(block, next, 16);
    }
    EVP_CIPHER_CTX_free(ctx);
    // The loop adds whole blocks, so a length of 4084 produces 256 blocks, or 4096 bytes, and the
    // surplus 12 are dropped here.
    stream.resize(length);
    return stream;
}

struct LayoutCase {
    const char* key;
    int keyBits;  // 0 for RC4
    int pageSize;
    int reserve;
    uint32_t pageNumber;
};

// The AES texts are longer than their keys, with 20 and 36 digits, so every AES row also passes
// through the cut. Page number 0x01020304 has four different bytes, which exposes a wrong byte
// order.
const LayoutCase kLayouts[] = {
    {"aes128:00112233445566778899", 128, 4096, 12, 1},
    {"aes128:00112233445566778899", 128, 4096, 12, 77},
    {"aes256:00112233445566778899aabbccddeeff0011", 256, 1024, 12, 0x01020304},
    {"aes128:00112233445566778899", 128, 4096, 4, 2},  // an RC4 file's reserve: zero-filled
    {"aes128:00112233445566778899", 128, 512, 32, 1},  // only 12 nonce bytes enter the block
    {"rc4:0011223344556677", 0, 4096, 4, 1},
    {"rc4:0011223344556677", 0, 2048, 12, 9},
};

// Every encrypted image: content XOR stream, nonce in plain at the end, page 1 bytes 16-23 in
// plain, and a decryption that gives the page back.
TEST(SqlitePageCodecLayout, ImagesFollowTheFileFormat) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(std::string(c.key) + " page " + std::to_string(c.pageNumber));
        SqlitePageCodec codec = MakeCodec(c.key);
        ASSERT_TRUE(codec.SetGeometry(c.pageSize, c.reserve));
        const int usable = c.pageSize - c.reserve;
        std::vector<uint8_t> plain = SamplePage(c.pageSize, 3);
        std::vector<uint8_t> copy = plain;
        const uint8_t* out =
            codec.Transform(plain.data(), c.pageNumber, SqlitePageCodec::kEncryptForDatabase);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(plain, copy) << "encryption must not touch the cached page";
        std::vector<uint8_t> image(out, out + c.pageSize);
        // The codec picks the nonce itself, so the test reads it back from the image to rebuild
        // the same stream.
        const uint8_t* nonce = image.data() + usable;

        std::vector<uint8_t> stream;
        // KeptKey() still starts with the prefix, hence the offsets 7 for "aes128:" or "aes256:"
        // and 4 for "rc4:". AesStream reads a full 16 or 32 key bytes, so the AES rows need texts
        // long enough to fill the key without repetition.
        if (c.keyBits != 0) {
            stream =
                AesStream(codec.KeptKey() + 7, c.keyBits, c.pageNumber, nonce, c.reserve, usable);
        } else {
            // RC4 takes the whole reserve after the page number, not just 12 bytes at most: 8
            // bytes in all for a reserve of 4, and 16 for a reserve of 12.
            std::vector<uint8_t> iv = {uint8_t(c.pageNumber), uint8_t(c.pageNumber >> 8),
                                       uint8_t(c.pageNumber >> 16), uint8_t(c.pageNumber >> 24)};
            iv.insert(iv.end(), nonce, nonce + c.reserve);
            uint8_t material[256];
            const uint8_t* text = codec.KeptKey() + 4;
            int n = codec.KeptKeyLength() - 4;
            // The key text is repeated over all 256 bytes; the 16 digits used here go in 16 times.
            for (int i = 0; i < 256; ++i) material[i] = text[i % n];
            stream.resize(usable);
            SqlitePageCodec::Rc4VariantStream(material, iv.data(), int(iv.size()), stream.data(),
                                              usable);
        }
        for (int i = 0; i < usable; ++i) {
            // SQLite's header keeps the page size and the reserve size within these eight bytes,
            // so they can be read before anything is decrypted.
            bool plainByte = c.pageNumber == 1 && i >= 16 && i < 24;
            uint8_t expected = plainByte ? plain[i] : uint8_t(plain[i] ^ stream[i]);
            ASSERT_EQ(image[i], expected) << "byte " << i;
        }
        if (c.pageNumber == 1) {
            EXPECT_NE(std::memcmp(image.data(), "SQLite format 3", 15), 0);
        }

        std::vector<uint8_t> back = image;
        ASSERT_EQ(codec.Transform(back.data(), c.pageNumber, SqlitePageCodec::kDecrypt),
                  back.data());
        EXPECT_EQ(std::memcmp(back.data(), plain.data(), usable), 0);
        // Decryption leaves the nonce in the reserve; the sample bytes that stood there before
        // encryption do not return.
        EXPECT_EQ(std::memcmp(back.data() + usable, nonce, c.reserve), 0);
    }
}

// A repeated nonce would repeat the key stream for that page, and XOR of two stored versions would
// then give the XOR of their contents. Both images still decrypt, because each carries its own
// nonce.
TEST(SqlitePageCodecLayout, EveryWriteDrawsANewNonce) {
    for (const char* key : {"aes128:k", "aes256:k", "rc4:k"}) {
        SqlitePageCodec codec = MakeCodec(key);
        ASSERT_TRUE(codec.SetGeometry(4096, codec.RequestedReserve()));
        std::vector<uint8_t> plain = SamplePage(4096, 5);
        const uint8_t* once = codec.EncryptPage(plain.data(), 4);
        std::vector<uint8_t> first(once, once + 4096);
        const uint8_t* again =
            codec.Transform(plain.data(), 4, SqlitePageCodec::kEncryptForJournal);
        std::vector<uint8_t> second(again, again + 4096);
        EXPECT_NE(first, second) << key;
        int reserve = codec.Reserve();
        // Looks at the tails alone, so the difference must lie in the nonce itself.
        EXPECT_NE(
            std::memcmp(first.data() + 4096 - reserve, second.data() + 4096 - reserve, reserve), 0)
            << key;
        for (std::vector<uint8_t>* image : {&first, &second}) {
            ASSERT_TRUE(codec.DecryptPage(image->data(), 4));
            EXPECT_EQ(std::memcmp(image->data(), plain.data(), 4096 - reserve), 0) << key;
        }
    }
}

TEST(SqlitePageCodecLayout, WrongKeyOrPageNumberGivesGarbage) {
    SqlitePageCodec codec = MakeCodec("aes128:right"), wrong = MakeCodec("aes128:wrong");
    ASSERT_TRUE(codec.SetGeometry(4096, 12));
    ASSERT_TRUE(wrong.SetGeometry(4096, 12));
    std::vector<uint8_t> plain = SamplePage(4096, 7);
    const uint8_t* out = codec.EncryptPage(plain.data(), 1);
    std::vector<uint8_t> a(out, out + 4096), b = a;
    ASSERT_TRUE(wrong.DecryptPage(a.data(), 1));
    EXPECT_NE(std::memcmp(a.data(), "SQLite format 3", 16), 0);
    // The page number is part of the stream's starting value, so even the right key fails on an
    // image read back as another page.
    ASSERT_TRUE(codec.DecryptPage(b.data(), 2));
    EXPECT_NE(std::memcmp(b.data(), "SQLite format 3", 16), 0);
}

TEST(SqlitePageCodecLayout, GeometryAndOperationsAreChecked) {
    SqlitePageCodec codec = MakeCodec("aes128:k");
    std::vector<uint8_t> page = SamplePage(4096, 1);
    EXPECT_EQ(codec.EncryptPage(page.data(), 1), nullptr) << "no geometry yet";
    EXPECT_FALSE(codec.DecryptPage(page.data(), 1));
    // 1000 is not a power of two, 131072 is above SQLite's limit of 65536, 512 - 40 leaves only
    // 472 usable bytes, and a reserve of 256 does not fit the single header byte that stores it.
    EXPECT_FALSE(codec.SetGeometry(1000, 12));
    EXPECT_FALSE(codec.SetGeometry(131072, 12));
    EXPECT_FALSE(codec.SetGeometry(512, 40));  // usable size below SQLite's 480
    EXPECT_FALSE(codec.SetGeometry(4096, 256));
    EXPECT_FALSE(codec.HasGeometry());
    // The largest page size is accepted, and the geometry can be set again; the later call
    // decides, giving 4096 - 12 = 4084.
    ASSERT_TRUE(codec.SetGeometry(65536, 12));
    ASSERT_TRUE(codec.SetGeometry(4096, 12));
    EXPECT_EQ(codec.UsableSize(), 4084);
    // The geometry is valid by now, so the null result comes from the operation code.
    EXPECT_EQ(codec.Transform(page.data(), 1, 4), nullptr);
    EXPECT_EQ(codec.Transform(page.data(), 1, 0), nullptr);
}

}  // namespace
