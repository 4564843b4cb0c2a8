// SHA-1 in both forms and the two scrambles built on them. Standard SHA-1 comes from
// libcrypto; the little-endian-word variant exists nowhere else, so its compression function
// is ours.
#include "base/codec.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <cstring>

namespace {

// ---- the little-endian-word variant ---------------------------------------------------------

// SHA-1 state of the variant: identical to SHA-1 except that message words are read
// little-endian, which also applies to the padding block and its big-endian bit length.
class Sha1Le {
public:
    Sha1Le() : h_{0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u} {}

    void Update(const uint8_t* data, size_t length) {
        if (length == 0) return;
        total_ += length;
        if (used_ > 0) {
            size_t take = 64 - used_ < length ? 64 - used_ : length;
            memcpy(block_ + used_, data, take);
            used_ += take;
            data += take;
            length -= take;
            if (used_ < 64) return;
            Compress(block_);
            used_ = 0;
        }
        for (; length >= 64; data += 64, length -= 64) Compress(data);
        memcpy(block_, data, length);
        used_ = length;
    }

    void Final(uint8_t out[20]) {
        uint64_t bits = total_ * 8;
        uint8_t pad[72] = {0x80};
        size_t padLength = (used_ < 56 ? 56 : 120) - used_;
        for (int i = 0; i < 8; ++i) pad[padLength + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
        Update(pad, padLength + 8);
        for (int i = 0; i < 5; ++i) {
            out[4 * i] = static_cast<uint8_t>(h_[i] >> 24);
            out[4 * i + 1] = static_cast<uint8_t>(h_[i] >> 16);
            out[4 * i + 2] = static_cast<uint8_t>(h_[i] >> 8);
            out[4 * i + 3] = static_cast<uint8_t>(h_[i]);
        }
    }

private:
    static uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

    void Compress(const uint8_t* p) {
        uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = uint32_t(p[4 * i]) | uint32_t(p[4 * i + 1]) << 8 | uint32_t(p[4 * i + 2]) << 16 |
                   uint32_t(p[4 * i + 3]) << 24;
        for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4];
        for (int i = 0; i < 80; ++i) {
            uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999u;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1u;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDCu;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6u;
            }
            uint32_t t = Rotl(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = Rotl(b, 30);
            b = a;
            a = t;
        }
        h_[0] += a;
        h_[1] += b;
        h_[2] += c;
        h_[3] += d;
        h_[4] += e;
    }

    uint32_t h_[5];
    uint8_t block_[64] = {};
    size_t used_ = 0;
    uint64_t total_ = 0;
};

// ---- standard SHA-1 through libcrypto -------------------------------------------------------

// Fetched once: an implicit fetch on every digest would cost more than the 20-byte blocks of
// a scramble. The object lives until exit.
const EVP_MD* StandardSha1() {
    static EVP_MD* md = EVP_MD_fetch(nullptr, "SHA1", nullptr);
    return md;
}

// One digest context reused for the many small digests of one call.
class Sha1Hasher {
public:
    explicit Sha1Hasher(int variant) : variant_(variant) {
        if (variant_ == 1) {
            md_ = StandardSha1();
            ctx_ = md_ ? EVP_MD_CTX_new() : nullptr;
        }
    }
    ~Sha1Hasher() { EVP_MD_CTX_free(ctx_); }
    Sha1Hasher(const Sha1Hasher&) = delete;
    Sha1Hasher& operator=(const Sha1Hasher&) = delete;

    bool Ok() const { return variant_ == 0 || ctx_ != nullptr; }

    bool Digest(const uint8_t* data, size_t length, uint8_t out[20]) {
        if (variant_ == 0) {
            Sha1Le h;
            h.Update(data, length);
            h.Final(out);
            return true;
        }
        unsigned int size = 0;
        return EVP_DigestInit_ex2(ctx_, md_, nullptr) == 1 &&
               EVP_DigestUpdate(ctx_, data, length) == 1 &&
               EVP_DigestFinal_ex(ctx_, out, &size) == 1 && size == 20;
    }

private:
    int variant_;
    const EVP_MD* md_ = nullptr;
    EVP_MD_CTX* ctx_ = nullptr;
};

// The scramble: output length = input length. Encoding keys the next block with the digest
// of the plain block just written, decoding with the digest of the plain block just
// recovered, so both sides follow the same key sequence.
bool Scramble(const uint8_t* input, uint32_t length, const uint8_t seed[20], int variant,
              bool encode, uint8_t** output, uint32_t* outputLength) {
    *output = nullptr;
    *outputLength = 0;
    Sha1Hasher hasher(variant);
    if (!hasher.Ok()) return false;
    uint8_t* out = static_cast<uint8_t*>(malloc(length ? length : 1));
    if (!out) return false;
    uint8_t key[20];
    memcpy(key, seed, 20);
    uint32_t pos = 0;
    for (; length - pos >= 20; pos += 20) {
        const uint8_t* in = input + pos;
        uint8_t* o = out + pos;
        for (int i = 0; i < 20; ++i) o[i] = in[i] ^ key[i];
        // The next key is the digest of the plain block: the input when encoding, the
        // output when decoding.
        if (!hasher.Digest(encode ? in : o, 20, key)) {
            free(out);
            return false;
        }
    }
    for (uint32_t i = 0; pos + i < length; ++i) out[pos + i] = input[pos + i] ^ key[i];
    *output = out;
    *outputLength = length;
    return true;
}

}  // namespace

int Sha1Digest(const void* data, size_t length, uint8_t out[20], int variant) {
    if (variant != 0 && variant != 1) return kCodecBadVariant;
    Sha1Hasher hasher(variant);
    if (!hasher.Ok() || !hasher.Digest(static_cast<const uint8_t*>(data), length, out))
        return kCodecNoOutput;
    return kCodecOk;
}

bool ScrambleEncodeA(const uint8_t* input, uint32_t length, const uint8_t seed[20],
                     uint8_t** output, uint32_t* outputLength) {
    return Scramble(input, length, seed, 1, true, output, outputLength);
}

bool ScrambleDecodeA(const uint8_t* input, uint32_t length, const uint8_t seed[20],
                     uint8_t** output, uint32_t* outputLength) {
    return Scramble(input, length, seed, 1, false, output, outputLength);
}

bool ScrambleEncodeB(const uint8_t* input, uint32_t length, const uint8_t seed[20],
                     uint8_t** output, uint32_t* outputLength) {
    return Scramble(input, length, seed, 0, true, output, outputLength);
}

bool ScrambleDecodeB(const uint8_t* input, uint32_t length, const uint8_t seed[20],
                     uint8_t** output, uint32_t* outputLength) {
    return Scramble(input, length, seed, 0, false, output, outputLength);
}
