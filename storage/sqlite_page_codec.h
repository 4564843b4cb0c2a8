// SqlitePageCodec: encryption of the pages of SQLite database files and of the page images in
// their rollback journals.
//
// A key text selects the cipher and carries the key material:
//   "rc4:" + material   (at least 5 bytes)  RC4 variant, 256-byte key, 4 reserved bytes a page
//   "aes128:" + material (at least 8 bytes) AES-128, 16-byte key, 12 reserved bytes
//   "aes256:" + material (at least 8 bytes) AES-256, 32-byte key, 12 reserved bytes
//   anything else                           AES-128 over the whole text
//   empty                                   no encryption: pages pass unchanged
// The material is cut to the key length, or repeated cyclically to fill it.
//
// Encrypted page: bytes [0, usable) are the plain bytes XORed with the page's key stream; the
// reserved area [usable, page size) holds the page's nonce in plain, drawn anew on every write.
// On page 1, bytes 16-23 (page size, format versions, reserve, payload fractions) stay plain so
// that SQLite can size its pages before any key is known. The initialisation vector of a page
// is its page number (4 bytes, least significant first) followed by the nonce.
//
// Stock SQLite has no codec hook, so the transform runs inside a file-system layer between the
// pager and the unix VFS (storage/sqlite_codec_vfs.h); the connection-level calls below reach
// the layer's files through sqlite3_file_control.
#ifndef ORV_STORAGE_SQLITE_PAGE_CODEC_H
#define ORV_STORAGE_SQLITE_PAGE_CODEC_H

#include <cstdint>

struct sqlite3;
struct evp_cipher_ctx_st;

class SqlitePageCodec {
public:
    enum Cipher { kCipherNone = 0, kCipherRc4 = 1, kCipherAes128 = 2, kCipherAes256 = 3 };
    enum Operation { kDecrypt = 3, kEncryptForDatabase = 6, kEncryptForJournal = 7 };
    static constexpr int kRc4KeyLength = 256;
    static constexpr int kMaxKeptKey = 7 + kRc4KeyLength;

    // --- Connection level (the connection's set-key call and its companions) ---

    // Gives the connection's main database its key: 5 while that database is in a
    // transaction; 0 without any change when it has a codec already; otherwise Attach(0, ...).
    static int SetKey(sqlite3* db, const void* key, int length);
    // Puts a new codec (freeing any previous one) on database slot index and asks SQLite to keep
    // the cipher's reserved bytes on each page of a new file. 0, or 7 when no state could be
    // allocated; 0 and nothing done when the slot has no file of this layer.
    static int Attach(sqlite3* db, int index, const void* key, int length);
    // The kept key text of slot index, or null and 0 when the slot has no codec. The text
    // stays valid while the codec lives.
    static void GetKey(sqlite3* db, int index, const void** key, int* length);

    // --- The codec state of one database file ---

    // Parses the key text. Check IsValid() afterwards: false only when memory ran out.
    SqlitePageCodec(const void* key, int length);
    ~SqlitePageCodec();
    SqlitePageCodec(const SqlitePageCodec&) = delete;
    SqlitePageCodec& operator=(const SqlitePageCodec&) = delete;

    bool IsValid() const { return valid_; }
    bool HasKey() const { return !noKey_; }
    Cipher GetCipher() const { return cipher_; }
    // The reserve the cipher asks for on a new file (4 or 12; 0 without key).
    int RequestedReserve() const;
    // Prefix plus the material bytes used (at most the key length).
    const uint8_t* KeptKey() const { return kept_; }
    int KeptKeyLength() const { return keptLength_; }

    // Page geometry, taken from the database on the first page operation and kept. False when
    // the values are not a valid SQLite geometry or the work buffer cannot be allocated.
    bool SetGeometry(int pageSize, int reserve);
    bool HasGeometry() const { return pageSize_ != 0; }
    int PageSize() const { return pageSize_; }
    int Reserve() const { return reserve_; }
    int UsableSize() const { return pageSize_ - reserve_; }

    // The page transform. kDecrypt decrypts data in place and returns it; kEncryptForDatabase
    // and kEncryptForJournal return the encrypted image in the work buffer (valid until the
    // next call), leaving data unchanged. Null when the geometry is unknown, the operation is
    // not one of these, or no nonce could be drawn. Without a key data itself is returned.
    const uint8_t* Transform(uint8_t* data, uint32_t pageNumber, int operation);
    const uint8_t* EncryptPage(const uint8_t* data, uint32_t pageNumber);
    bool DecryptPage(uint8_t* data, uint32_t pageNumber);

    // A scratch page in the work buffer (page size bytes) for callers that must decrypt a copy;
    // it is the area EncryptPage returns, so its content is lost on the next encryption.
    uint8_t* ScratchPage();

    // The RC4 variant's key stream: per-page key K[k] = material[k] ^ iv[k mod ivLength],
    // a 512-round key schedule, and an output phase that keeps the schedule's j.
    static void Rc4VariantStream(const uint8_t material[kRc4KeyLength], const uint8_t* iv,
                                 int ivLength, uint8_t* out, int outLength);

private:
    void ParseKey(const uint8_t* key, int length);
    bool KeyStreamXor(const uint8_t* in, uint8_t* out, uint32_t pageNumber, const uint8_t* nonce);

    bool valid_ = true;
    bool noKey_ = true;
    Cipher cipher_ = kCipherNone;
    int prefixLength_ = 0;
    int keyLength_ = 0;
    uint8_t kept_[kMaxKeptKey] = {};
    int keptLength_ = 0;
    evp_cipher_ctx_st* aes_ = nullptr;  // key schedule expanded once
    int pageSize_ = 0;
    int reserve_ = 0;
    uint8_t* work_ = nullptr;  // key stream [0, P), output page at P + 4; 2P + 8 bytes
};

#endif
