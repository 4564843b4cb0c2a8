// IDEA and its 64-bit cipher-feedback mode. Written here because libcrypto's default
// provider does not offer IDEA.
#include "base/codec.h"

#include <cstdlib>
#include <cstring>

namespace {

// Multiplication modulo 2^16 + 1, with 0 standing for 2^16.
inline uint16_t Mul(uint32_t a, uint32_t b) {
    // 2^16 is -1 modulo 2^16 + 1, so multiplying by it negates the other factor. Two zeros give
    // 0x10001, cut to 1, which is (-1) * (-1).
    if (a == 0) return static_cast<uint16_t>(0x10001u - b);
    if (b == 0) return static_cast<uint16_t>(0x10001u - a);
    uint32_t p = a * b;
    uint32_t lo = p & 0xFFFFu, hi = p >> 16;
    // As 2^16 counts as -1, the product hi * 2^16 + lo reduces to lo - hi; a negative result gets
    // the modulus added, which is +1 in 16 bits. 256 * 256 has lo 0 and hi 1 and gives 0, standing
    // for 2^16.
    return static_cast<uint16_t>(lo - hi + (lo < hi ? 1u : 0u));
}

// The 52 encryption subkeys: eight 16-bit words at a time from the 128-bit key, which is
// rotated left by 25 bits between groups.
void ExpandKey(const uint8_t key[16], uint16_t sub[52]) {
    uint64_t hi = 0, lo = 0;
    for (int i = 0; i < 8; ++i) {
        hi = hi << 8 | key[i];
        lo = lo << 8 | key[8 + i];
    }
    for (int n = 0; n < 52;) {
        // Six groups of eight give 48 subkeys and the seventh only four, so the inner loop tests n
        // as well.
        for (int i = 0; i < 8 && n < 52; ++i, ++n)
            sub[n] = static_cast<uint16_t>(i < 4 ? hi >> (48 - 16 * i) : lo >> (48 - 16 * (i - 4)));
        // Both halves are computed from the old values before either is replaced; 39 is 64 - 25,
        // the bits crossing over.
        uint64_t newHi = hi << 25 | lo >> 39;
        uint64_t newLo = lo << 25 | hi >> 39;
        hi = newHi;
        lo = newLo;
    }
}

// The input is read completely before out is written, so both may be the same buffer, as Cfb
// needs.
void EncryptBlock(const uint16_t sub[52], const uint8_t in[8], uint8_t out[8]) {
    uint16_t x1 = static_cast<uint16_t>(in[0] << 8 | in[1]);
    uint16_t x2 = static_cast<uint16_t>(in[2] << 8 | in[3]);
    uint16_t x3 = static_cast<uint16_t>(in[4] << 8 | in[5]);
    uint16_t x4 = static_cast<uint16_t>(in[6] << 8 | in[7]);
    const uint16_t* z = sub;
    // Each round uses six subkeys, which leaves z at the last four for the output transformation.
    for (int round = 0; round < 8; ++round, z += 6) {
        x1 = Mul(x1, z[0]);
        x2 = static_cast<uint16_t>(x2 + z[1]);
        x3 = static_cast<uint16_t>(x3 + z[2]);
        x4 = Mul(x4, z[3]);
        uint16_t t0 = Mul(x1 ^ x3, z[4]);
        uint16_t t1 = Mul(static_cast<uint16_t>((x2 ^ x4) + t0), z[5]);
        t0 = static_cast<uint16_t>(t0 + t1);
        x1 ^= t1;
        x4 ^= t0;
        uint16_t swap = static_cast<uint16_t>(x2 ^ t0);
        x2 = static_cast<uint16_t>(x3 ^ t1);
        x3 = swap;
    }
    // Output transformation; it undoes the swap of the last round.
    uint16_t y[4] = {Mul(x1, z[0]), static_cast<uint16_t>(x3 + z[1]),
                     static_cast<uint16_t>(x2 + z[2]), Mul(x4, z[3])};
    for (int i = 0; i < 4; ++i) {
        out[2 * i] = static_cast<uint8_t>(y[i] >> 8);
        out[2 * i + 1] = static_cast<uint8_t>(y[i]);
    }
}

bool Cfb(const uint8_t* input, uint32_t length, const uint8_t key[16], bool encrypt,
         uint8_t** output, uint32_t* outputLength) {
    *output = nullptr;
    *outputLength = 0;
    uint8_t* out = static_cast<uint8_t*>(malloc(length ? length : 1));
    if (!out) return false;
    uint16_t sub[52];
    ExpandKey(key, sub);
    uint8_t reg[8] = {};
    // Starting at 8 makes the first byte encrypt the register before it is used.
    unsigned used = 8;
    for (uint32_t i = 0; i < length; ++i) {
        if (used == 8) {
            EncryptBlock(sub, reg, reg);
            used = 0;
        }
        // Kept because decryption feeds back the input byte, encryption the output byte.
        uint8_t in = input[i];
        out[i] = in ^ reg[used];
        reg[used++] = encrypt ? out[i] : in;  // the ciphertext byte feeds back
    }
    *output = out;
    *outputLength = length;
    return true;
}

}  // namespace

void IdeaEncryptBlock(const uint8_t key[16], const uint8_t input[8], uint8_t output[8]) {
    uint16_t sub[52];
    ExpandKey(key, sub);
    EncryptBlock(sub, input, output);
}

bool IdeaCfbEncrypt(const uint8_t* input, uint32_t length, const uint8_t key[16], uint8_t** output,
                    uint32_t* outputLength) {
    return Cfb(input, length, key, true, output, outputLength);
}

// Decryption also runs the cipher forwards, since it needs the same key stream; inverse subkeys
// are not needed.
bool IdeaCfbDecrypt(const uint8_t* input, uint32_t length, const uint8_t key[16], uint8_t** output,
                    uint32_t* outputLength) {
    return Cfb(input, length, key, false, output, outputLength);
}
