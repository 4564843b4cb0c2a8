/*
 * Encrypts and decrypts database pages by XOR with a key stream made from the key, the page number
 * and a nonce stored in the page. The static calls name a database slot and send a request struct
 * to its file through sqlite3_file_control. An object holds the state of one file: the constructor
 * parses the key text, and SetGeometry must succeed before a keyed codec can transform pages.
 * Transforms share the AES context and the work buffer, so calls on one object must not overlap.
 */
#include "storage/sqlite_page_codec.h"

#include <sqlite3.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>

#include "storage/sqlite_codec_vfs.h"

namespace {

// Each minimum is the prefix length plus one, so a match leaves at least one byte of material to
// repeat. A bare "rc4:" has 4 bytes, fails the minimum of 5 and is used whole as AES-128 key text.
struct KeyPrefix {
    const char* text;
    int length;
    int minimumKeyText;  // the prefix counts only when the key text is at least this long
    SqlitePageCodec::Cipher cipher;
    int keyLength;
};

// Tested in this order; no match means AES-128 over the whole text.
const KeyPrefix kPrefixes[] = {
    {"rc4:", 4, 5, SqlitePageCodec::kCipherRc4, SqlitePageCodec::kRc4KeyLength},
    {"aes128:", 7, 8, SqlitePageCodec::kCipherAes128, 16},
    {"aes256:", 7, 8, SqlitePageCodec::kCipherAes256, 32},
};

bool IsValidPageSize(int pageSize) {
    return pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
}

void PutPageNumber(uint8_t* out, uint32_t pageNumber) {
    out[0] = static_cast<uint8_t>(pageNumber);
    out[1] = static_cast<uint8_t>(pageNumber >> 8);
    out[2] = static_cast<uint8_t>(pageNumber >> 16);
    out[3] = static_cast<uint8_t>(pageNumber >> 24);
}

// Page 1 bytes 16-23 stay in plain; they are saved before the XOR and put back after it.
constexpr int kPlainHeaderOffset = 16;
constexpr int kPlainHeaderLength = 8;

int AttachSlot(sqlite3* db, const char* schema, const void* key, int length, bool replace) {
    CodecAttachRequest request = {key, length, replace ? 1 : 0, 0, 0};
    int rc = sqlite3_file_control(db, schema, kCodecFcntlAttach, &request);
    if (rc == SQLITE_NOMEM) return SQLITE_NOMEM;
    if (rc != SQLITE_OK) {
        // No file of this layer: an in-memory database or an unknown slot takes no codec. A
        // real file of another VFS cannot be encrypted; saying 0 there would let a key that
        // was asked for silently write plain pages.
        sqlite3_file* file = nullptr;
        bool hasKey = key != nullptr && length > 0;
        if (hasKey &&
            sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
            file != nullptr && file->pMethods != nullptr) {
            return SQLITE_MISUSE;
        }
        return SQLITE_OK;
    }
    // A codec kept because replace was 0 reports attached as 0, which leaves the reserve alone.
    if (request.attached && request.reserve > 0) {
        // Becomes byte 20 of page 1 of a new file; an existing file keeps its own reserve.
        int reserve = request.reserve;
        sqlite3_file_control(db, schema, SQLITE_FCNTL_RESERVE_BYTES, &reserve);
    }
    return SQLITE_OK;
}

}  // namespace

int SqlitePageCodec::SetKey(sqlite3* db, const void* key, int length) {
    if (db == nullptr) return SQLITE_MISUSE;
    if (sqlite3_txn_state(db, "main") > SQLITE_TXN_NONE) return SQLITE_BUSY;
    return AttachSlot(db, "main", key, length, false);
}

int SqlitePageCodec::Attach(sqlite3* db, int index, const void* key, int length) {
    if (db == nullptr) return SQLITE_MISUSE;
    const char* schema = sqlite3_db_name(db, index);
    if (schema == nullptr) return SQLITE_OK;
    return AttachSlot(db, schema, key, length, true);
}

void SqlitePageCodec::GetKey(sqlite3* db, int index, const void** key, int* length) {
    *key = nullptr;
    *length = 0;
    if (db == nullptr) return;
    const char* schema = sqlite3_db_name(db, index);
    if (schema == nullptr) return;
    CodecKeyReply reply = {nullptr, 0};
    if (sqlite3_file_control(db, schema, kCodecFcntlGetKey, &reply) == SQLITE_OK) {
        *key = reply.key;
        *length = reply.length;
    }
}

SqlitePageCodec::SqlitePageCodec(const void* key, int length) {
    ParseKey(static_cast<const uint8_t*>(key), length);
}

SqlitePageCodec::~SqlitePageCodec() {
    if (aes_ != nullptr) EVP_CIPHER_CTX_free(aes_);
    if (work_ != nullptr) {
        std::memset(work_, 0, 2 * static_cast<size_t>(pageSize_) + 8);
        std::free(work_);
    }
    std::memset(kept_, 0, sizeof kept_);
}

void SqlitePageCodec::ParseKey(const uint8_t* key, int length) {
    if (key == nullptr || length <= 0) return;  // no key: pages pass unchanged

    cipher_ = kCipherAes128;
    keyLength_ = 16;
    prefixLength_ = 0;
    for (const KeyPrefix& prefix : kPrefixes) {
        if (length >= prefix.minimumKeyText && std::memcmp(key, prefix.text, prefix.length) == 0) {
            cipher_ = prefix.cipher;
            keyLength_ = prefix.keyLength;
            prefixLength_ = prefix.length;
            break;
        }
    }
    noKey_ = false;

    // Kept: the prefix, then the material cut or repeated to the key length.
    const uint8_t* material = key + prefixLength_;
    // At least 1, thanks to the prefix minimums, so the modulo below is defined. For "aes256:abc"
    // n is 3 and the 32 key bytes repeat abc, ending in ab; 40 bytes of material after "aes128:"
    // are cut to 16.
    int n = length - prefixLength_;
    std::memcpy(kept_, key, prefixLength_);
    uint8_t* keyBytes = kept_ + prefixLength_;
    for (int i = 0; i < keyLength_; ++i) keyBytes[i] = material[i % n];
    // Parsing the kept text again gives the same cipher and key, since only unused material is
    // dropped: 7 + 3 = 10 bytes for "aes256:abc", 7 + 16 = 23 for the cut one.
    keptLength_ = prefixLength_ + (n < keyLength_ ? n : keyLength_);

    if (cipher_ == kCipherAes128 || cipher_ == kCipherAes256) {
        aes_ = EVP_CIPHER_CTX_new();
        const EVP_CIPHER* type = cipher_ == kCipherAes128 ? EVP_aes_128_ofb() : EVP_aes_256_ofb();
        uint8_t iv[16] = {};
        // The key is expanded once; this start value is a placeholder that KeyStreamXor replaces
        // for each page. The encrypt direction also serves decryption, because output feedback
        // only XORs.
        if (aes_ == nullptr || EVP_EncryptInit_ex(aes_, type, nullptr, keyBytes, iv) != 1) {
            valid_ = false;
        }
    }
}

// 12 bytes of nonce and 4 of page number fill one 16-byte AES block. This is only a request: the
// transforms use the reserve given to SetGeometry.
int SqlitePageCodec::RequestedReserve() const {
    switch (cipher_) {
        case kCipherRc4: return 4;
        case kCipherAes128:
        case kCipherAes256: return 12;
        default: return 0;
    }
}

bool SqlitePageCodec::SetGeometry(int pageSize, int reserve) {
    if (!IsValidPageSize(pageSize) || reserve < 0 || reserve > 255 || pageSize - reserve < 480) {
        return false;
    }
    if (pageSize != pageSize_) {
        // Key stream of P bytes, a gap of 4, the output page, then 4 bytes left over. With 4096
        // the output runs from 4100 to 8195 of 8200.
        size_t size = 2 * static_cast<size_t>(pageSize) + 8;
        uint8_t* work = static_cast<uint8_t*>(std::calloc(1, size));
        // The old buffer is released only after this point, so a failed allocation leaves the
        // previous geometry in working order.
        if (work == nullptr) return false;
        if (work_ != nullptr) {
            std::memset(work_, 0, 2 * static_cast<size_t>(pageSize_) + 8);
            std::free(work_);
        }
        work_ = work;
    }
    pageSize_ = pageSize;
    reserve_ = reserve;
    return true;
}

uint8_t* SqlitePageCodec::ScratchPage() {
    return work_ == nullptr ? nullptr : work_ + pageSize_ + 4;
}

void SqlitePageCodec::Rc4VariantStream(const uint8_t material[kRc4KeyLength], const uint8_t* iv,
                                       int ivLength, uint8_t* out, int outLength) {
    uint8_t k[kRc4KeyLength];
    for (int i = 0; i < kRc4KeyLength; ++i) k[i] = material[i] ^ iv[i % ivLength];

    uint8_t s[256];
    for (int i = 0; i < 256; ++i) s[i] = static_cast<uint8_t>(i);
    unsigned j = 0;
    for (int n = 0; n < 512; ++n) {
        int i = n & 0xFF;
        j = (j + s[i] + k[i]) & 0xFF;
        uint8_t t = s[i];
        s[i] = s[j];
        s[j] = t;
    }
    // Standard RC4 starts again with j = 0 and makes 256 schedule rounds, not 512. Changing either
    // here would change the stream, and pages already written could no longer be read.
    unsigned i = 0;  // j stays where the key schedule left it
    for (int n = 0; n < outLength; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        uint8_t t = s[i];
        s[i] = s[j];
        s[j] = t;
        out[n] = s[(s[i] + s[j]) & 0xFF];
    }
}

// The same call encrypts and decrypts, as a second XOR with the same stream restores the input. in
// and out may be the same page, which DecryptPage relies on.
bool SqlitePageCodec::KeyStreamXor(const uint8_t* in, uint8_t* out, uint32_t pageNumber,
                                   const uint8_t* nonce) {
    const int usable = UsableSize();
    if (cipher_ == kCipherRc4) {
        uint8_t iv[4 + 255];
        PutPageNumber(iv, pageNumber);
        std::memcpy(iv + 4, nonce, reserve_);
        uint8_t* stream = work_;
        Rc4VariantStream(kept_ + prefixLength_, iv, reserve_ + 4, stream, usable);
        for (int i = 0; i < usable; ++i) out[i] = in[i] ^ stream[i];
        return true;
    }
    // AES in output feedback: block 1 = E(page number | first 12 nonce bytes), block k + 1 =
    // E(block k). The missing nonce bytes of a smaller reserve are zeros.
    uint8_t start[16] = {};
    PutPageNumber(start, pageNumber);
    std::memcpy(start + 4, nonce, reserve_ < 12 ? reserve_ : 12);
    int produced = 0;
    // The null cipher and key keep those set by ParseKey; only the start value changes. Output
    // feedback needs no padding, so there is no final call.
    return EVP_EncryptInit_ex(aes_, nullptr, nullptr, nullptr, start) == 1 &&
           EVP_EncryptUpdate(aes_, out, &produced, in, usable) == 1 && produced == usable;
}

const uint8_t* SqlitePageCodec::EncryptPage(const uint8_t* data, uint32_t pageNumber) {
    if (noKey_) return data;
    if (work_ == nullptr || !valid_) return nullptr;
    const int usable = UsableSize();
    uint8_t* out = work_ + pageSize_ + 4;
    uint8_t header[kPlainHeaderLength];
    if (pageNumber == 1) std::memcpy(header, data + kPlainHeaderOffset, kPlainHeaderLength);

    uint8_t nonce[255];
    // A nonce is drawn per write because two images made with one key stream would, XORed
    // together, give the XOR of their plain bytes.
    if (reserve_ > 0 && RAND_bytes(nonce, reserve_) != 1) return nullptr;
    if (!KeyStreamXor(data, out, pageNumber, nonce)) return nullptr;
    // DecryptPage looks for the nonce at this same offset: 4084 for a 4096-byte page with a
    // reserve of 12.
    std::memcpy(out + usable, nonce, reserve_);
    if (pageNumber == 1) std::memcpy(out + kPlainHeaderOffset, header, kPlainHeaderLength);
    return out;
}

// True says that the transform ran, not that the key was right: a wrong key yields garbage here.
// Checking page 1 against SQLite's header text is left to the file layer.
bool SqlitePageCodec::DecryptPage(uint8_t* data, uint32_t pageNumber) {
    if (noKey_) return true;
    if (work_ == nullptr || !valid_) return false;
    uint8_t header[kPlainHeaderLength];
    if (pageNumber == 1) std::memcpy(header, data + kPlainHeaderOffset, kPlainHeaderLength);
    uint8_t nonce[255];
    std::memcpy(nonce, data + UsableSize(), reserve_);
    if (!KeyStreamXor(data, data, pageNumber, nonce)) return false;
    if (pageNumber == 1) std::memcpy(data + kPlainHeaderOffset, header, kPlainHeaderLength);
    return true;
}

// The operation is looked at before the key, so an unknown one gives null even without a key.
const uint8_t* SqlitePageCodec::Transform(uint8_t* data, uint32_t pageNumber, int operation) {
    switch (operation) {
        case kDecrypt: return DecryptPage(data, pageNumber) ? data : nullptr;
        case kEncryptForDatabase:
        case kEncryptForJournal: return EncryptPage(data, pageNumber);
        default: return nullptr;
    }
}
