#include "storage/sqlite_codec_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "storage/sqlite_page_codec.h"

namespace {

const char kPageOneMagic[16] = "SQLite format 3";  // with its terminating zero: 16 bytes
constexpr int64_t kPendingByte = 0x40000000;       // SQLite's lock-byte offset
constexpr int kDefaultPageSize = 4096;

struct LayerFile;

// One per connection: SQLite keeps the pointer in the connection and opens every file of it,
// attached databases included, through it.
struct LayerVfs {
    sqlite3_vfs vfs;  // first, so that the sqlite3_vfs pointer is the LayerVfs pointer
    sqlite3_vfs* inner;
    std::atomic<int> references;  // the opener, plus one per open file
    LayerFile* mainFile;          // the connection's main database
    char name[48];
};

enum FileKind { kOtherFile, kDatabaseFile, kJournalFile };

// Lives in the memory SQLite gives for a file (szOsFile bytes); the inner file follows it.
struct LayerFile {
    sqlite3_file base;
    LayerVfs* owner;
    sqlite3_file* inner;
    FileKind kind;

    // Database files.
    const char* name;  // as SQLite passed it to xOpen (finds the journal's name)
    SqlitePageCodec* codec;
    bool verified;           // page 1 decrypted to the magic text under this key
    bool fakeHeaderPending;  // an attached file's open-time header read is still to come
    uint8_t* rmwPage;        // page buffer for reads and writes that are not whole pages

    // Journal files: the database they belong to, the last 4-byte word seen (the page number
    // before an image) and the checksum correction of the last image.
    LayerFile* database;
    int64_t wordOffset;
    uint32_t word;
    bool haveWord;
    int64_t imageEnd;
    uint32_t checksumDelta;
    bool haveDelta;
};

constexpr int RoundUp8(int n) { return (n + 7) & ~7; }

sqlite3_file* InnerOf(LayerFile* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) +
                                           RoundUp8(static_cast<int>(sizeof(LayerFile))));
}

LayerFile* AsLayer(sqlite3_file* file) { return reinterpret_cast<LayerFile*>(file); }
LayerVfs* AsLayer(sqlite3_vfs* vfs) { return reinterpret_cast<LayerVfs*>(vfs); }

// The VFS stays registered while files are open through it: ATTACH finds the connection's VFS
// by name. The last file closes after SQLite has no more use for the VFS.
void Release(LayerVfs* owner) {
    if (owner->references.fetch_sub(1) == 1) {
        sqlite3_vfs_unregister(&owner->vfs);
        delete owner;
    }
}

uint32_t Get32(const void* p) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

void Put32(void* p, uint32_t v) {
    uint8_t* b = static_cast<uint8_t*>(p);
    b[0] = uint8_t(v >> 24);
    b[1] = uint8_t(v >> 16);
    b[2] = uint8_t(v >> 8);
    b[3] = uint8_t(v);
}

// The bytes SQLite's journal checksum adds up (its init value aside).
uint32_t ChecksumSamples(const uint8_t* page, int pageSize) {
    uint32_t sum = 0;
    for (int i = pageSize - 200; i > 0; i -= 200) sum += page[i];
    return sum;
}

int InnerRead(LayerFile* f, void* buf, int amt, sqlite3_int64 off) {
    return f->inner->pMethods->xRead(f->inner, buf, amt, off);
}

int InnerWrite(LayerFile* f, const void* buf, int amt, sqlite3_int64 off) {
    return f->inner->pMethods->xWrite(f->inner, buf, amt, off);
}

SqlitePageCodec* KeyedCodec(LayerFile* database) {
    if (database == nullptr || database->codec == nullptr || !database->codec->HasKey()) {
        return nullptr;
    }
    return database->codec;
}

bool IsValidGeometry(int pageSize, int reserve) {
    return pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0 &&
           reserve <= 255 && pageSize - reserve >= 480;
}

// Bytes 16-23 of page 1 are plain, so the page size and reserve can be read from the file.
bool GeometryFromDisk(LayerFile* db) {
    uint8_t header[24];
    if (InnerRead(db, header, sizeof header, 0) != SQLITE_OK) return false;
    int pageSize = (header[16] << 8) | (header[17] << 16);
    return db->codec->SetGeometry(pageSize, header[20]);
}

bool EnsureGeometry(LayerFile* db) { return db->codec->HasGeometry() || GeometryFromDisk(db); }

bool PageOneHasMagic(SqlitePageCodec* codec, uint8_t* page) {
    return codec->DecryptPage(page, 1) &&
           std::memcmp(page, kPageOneMagic, sizeof kPageOneMagic) == 0;
}

bool FilePageOneVerifies(LayerFile* db, sqlite3_int64 size) {
    uint8_t header[24];
    if (InnerRead(db, header, sizeof header, 0) != SQLITE_OK) return false;
    int pageSize = (header[16] << 8) | (header[17] << 16);
    int reserve = header[20];
    if (!IsValidGeometry(pageSize, reserve) || size < pageSize) return false;
    if (!db->codec->SetGeometry(pageSize, reserve)) return false;
    uint8_t* page = db->codec->ScratchPage();
    return InnerRead(db, page, pageSize, 0) == SQLITE_OK && PageOneHasMagic(db->codec, page);
}

// Page 1 torn by a crash during its write: the journal then holds its image from before the
// transaction (a dirty page is journaled and synced before it is written).
bool JournalPageOneVerifies(LayerFile* db) {
    static const uint8_t kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    if (db->name == nullptr) return false;
    const char* journalName = sqlite3_filename_journal(db->name);
    sqlite3_vfs* vfs = db->owner->inner;
    sqlite3_file* journal = static_cast<sqlite3_file*>(std::calloc(1, vfs->szOsFile));
    if (journal == nullptr) return false;
    int outFlags = 0;
    bool found = false;
    if (journalName != nullptr && *journalName != 0 &&
        vfs->xOpen(vfs, journalName, journal, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_JOURNAL,
                   &outFlags) == SQLITE_OK) {
        const sqlite3_io_methods* io = journal->pMethods;
        sqlite3_int64 size = 0;
        uint8_t header[28];
        io->xFileSize(journal, &size);
        sqlite3_int64 headerOffset = 0;
        while (!found && headerOffset + 28 <= size &&
               io->xRead(journal, header, 28, headerOffset) == SQLITE_OK &&
               std::memcmp(header, kJournalMagic, 8) == 0) {
            uint32_t records = Get32(header + 8);
            int64_t sector = Get32(header + 20);
            int64_t pageSize = Get32(header + 24);
            if (sector < 32 || sector > 65536 || !IsValidGeometry(int(pageSize), 0)) break;
            sqlite3_int64 offset = headerOffset + sector;
            for (uint32_t k = 0; k < records && offset + pageSize + 8 <= size && !found; ++k) {
                uint8_t word[4];
                if (io->xRead(journal, word, 4, offset) != SQLITE_OK) break;
                if (Get32(word) == 1) {
                    uint8_t* page = static_cast<uint8_t*>(std::malloc(pageSize));
                    if (page != nullptr &&
                        io->xRead(journal, page, int(pageSize), offset + 4) == SQLITE_OK &&
                        IsValidGeometry(int(pageSize), page[20]) &&
                        db->codec->SetGeometry(int(pageSize), page[20])) {
                        found = PageOneHasMagic(db->codec, page);
                    }
                    std::free(page);
                    break;
                }
                offset += pageSize + 8;
            }
            if (records == 0) break;
            headerOffset = (offset + sector - 1) / sector * sector;
        }
        io->xClose(journal);
    }
    std::free(journal);
    return found;
}

// The key must turn page 1 back into a database header before SQLite may act on the file:
// with a wrong key a hot journal would be replayed as garbage and then deleted.
int VerifyKey(LayerFile* db) {
    sqlite3_int64 size = 0;
    int rc = db->inner->pMethods->xFileSize(db->inner, &size);
    if (rc != SQLITE_OK) return rc;
    if (size == 0) return SQLITE_OK;  // a new file: nothing to check yet
    if (!FilePageOneVerifies(db, size) && !JournalPageOneVerifies(db)) return SQLITE_NOTADB;
    db->verified = true;
    return SQLITE_OK;
}

// The header an empty attached file shows SQLite when it opens it, so that the new file is
// laid out with the page size of the main database and the reserve its key needs.
void FakeHeader(LayerFile* db, uint8_t* buf, int amt) {
    std::memset(buf, 0, amt);
    if (amt < 24) return;
    SqlitePageCodec* mainCodec = KeyedCodec(db->owner->mainFile);
    int pageSize =
        mainCodec != nullptr && mainCodec->HasGeometry() ? mainCodec->PageSize() : kDefaultPageSize;
    buf[16] = uint8_t(pageSize >> 8);
    buf[17] = uint8_t(pageSize >> 16);
    buf[18] = 1;
    buf[19] = 1;
    buf[20] = uint8_t(db->codec->RequestedReserve());
    buf[21] = 64;
    buf[22] = 32;
    buf[23] = 32;
}

// --- Database files ---

int DatabaseRead(LayerFile* f, void* buf, int amt, sqlite3_int64 off) {
    SqlitePageCodec* codec = KeyedCodec(f);
    if (codec == nullptr) return InnerRead(f, buf, amt, off);
    if (f->fakeHeaderPending) {
        f->fakeHeaderPending = false;
        sqlite3_int64 size = 0;
        if (off == 0 && f->inner->pMethods->xFileSize(f->inner, &size) == SQLITE_OK && size == 0) {
            FakeHeader(f, static_cast<uint8_t*>(buf), amt);
            return SQLITE_OK;
        }
    }
    if (!EnsureGeometry(f)) return InnerRead(f, buf, amt, off);  // empty or not a database

    const int pageSize = codec->PageSize();
    if (amt == pageSize && off % pageSize == 0) {
        int rc = InnerRead(f, buf, amt, off);
        if (rc == SQLITE_OK) {
            if (!codec->DecryptPage(static_cast<uint8_t*>(buf), uint32_t(off / pageSize + 1))) {
                return SQLITE_IOERR_READ;
            }
        } else if (rc == SQLITE_IOERR_SHORT_READ) {
            std::memset(buf, 0, amt);  // a torn last page reads as missing, not as garbage
        }
        return rc;
    }

    // Part of one or more pages (SQLite reads bytes 24-39 of page 1 this way).
    uint8_t* out = static_cast<uint8_t*>(buf);
    int result = SQLITE_OK;
    while (amt > 0) {
        uint32_t pageNumber = uint32_t(off / pageSize + 1);
        sqlite3_int64 pageStart = sqlite3_int64(pageNumber - 1) * pageSize;
        int within = int(off - pageStart);
        int n = pageSize - within < amt ? pageSize - within : amt;
        uint8_t* page = codec->ScratchPage();
        int rc = InnerRead(f, page, pageSize, pageStart);
        if (rc == SQLITE_OK) {
            if (!codec->DecryptPage(page, pageNumber)) return SQLITE_IOERR_READ;
            std::memcpy(out, page + within, n);
        } else if (rc == SQLITE_IOERR_SHORT_READ) {
            std::memset(out, 0, n);
            result = rc;
        } else {
            return rc;
        }
        out += n;
        off += n;
        amt -= n;
    }
    return result;
}

int DatabaseWrite(LayerFile* f, const void* buf, int amt, sqlite3_int64 off) {
    SqlitePageCodec* codec = KeyedCodec(f);
    if (codec == nullptr) return InnerWrite(f, buf, amt, off);
    const uint8_t* data = static_cast<const uint8_t*>(buf);
    if (!codec->HasGeometry()) {
        // A new file: its first page 1 carries the geometry SQLite chose.
        bool known = false;
        if (off == 0 && amt >= 24) {
            int pageSize = (data[16] << 8) | (data[17] << 16);
            known = pageSize == amt && codec->SetGeometry(pageSize, data[20]);
        }
        if (!known && !GeometryFromDisk(f)) return SQLITE_IOERR_WRITE;
    }

    const int pageSize = codec->PageSize();
    if (amt == pageSize && off % pageSize == 0) {
        const uint8_t* image = codec->EncryptPage(data, uint32_t(off / pageSize + 1));
        if (image == nullptr) return SQLITE_IOERR_WRITE;
        return InnerWrite(f, image, amt, off);
    }

    // Not whole pages: read, decrypt, patch, encrypt and write each page touched.
    if (f->rmwPage == nullptr) {
        f->rmwPage = static_cast<uint8_t*>(std::malloc(pageSize));
        if (f->rmwPage == nullptr) return SQLITE_IOERR_NOMEM;
    }
    while (amt > 0) {
        uint32_t pageNumber = uint32_t(off / pageSize + 1);
        sqlite3_int64 pageStart = sqlite3_int64(pageNumber - 1) * pageSize;
        int within = int(off - pageStart);
        int n = pageSize - within < amt ? pageSize - within : amt;
        uint8_t* page = f->rmwPage;
        int rc = InnerRead(f, page, pageSize, pageStart);
        if (rc == SQLITE_OK) {
            if (!codec->DecryptPage(page, pageNumber)) return SQLITE_IOERR_WRITE;
        } else if (rc == SQLITE_IOERR_SHORT_READ) {
            std::memset(page, 0, pageSize);
        } else {
            return rc;
        }
        std::memcpy(page + within, data, n);
        const uint8_t* image = codec->EncryptPage(page, pageNumber);
        if (image == nullptr) return SQLITE_IOERR_WRITE;
        rc = InnerWrite(f, image, pageSize, pageStart);
        if (rc != SQLITE_OK) return rc;
        data += n;
        off += n;
        amt -= n;
    }
    return SQLITE_OK;
}

// --- Journal files ---
//
// A journal record is the page number (4 bytes), the page image (page size bytes) and a
// checksum (4 bytes), written and read as three calls. Headers are sector-aligned and records
// follow them in steps of page size + 8, so images, and nothing else of that size but a
// super-journal name (whose page-number slot holds the lock-byte page), start at offsets that
// are 4 modulo 8.

SqlitePageCodec* JournalCodec(LayerFile* f) {
    SqlitePageCodec* codec = KeyedCodec(f->database);
    if (codec == nullptr || !EnsureGeometry(f->database)) return nullptr;
    return codec;
}

bool IsImageSlot(SqlitePageCodec* codec, int amt, sqlite3_int64 off) {
    return amt == codec->PageSize() && off >= 4 && off % 8 == 4;
}

// The page number stored before an image; 0 when it cannot be read.
uint32_t ImagePageNumber(LayerFile* f, sqlite3_int64 off) {
    if (f->haveWord && f->wordOffset == off - 4) return f->word;
    uint8_t word[4];
    if (InnerRead(f, word, 4, off - 4) != SQLITE_OK) return 0;
    return Get32(word);
}

bool IsDataPage(SqlitePageCodec* codec, uint32_t pageNumber) {
    return pageNumber != 0 && pageNumber != uint32_t(kPendingByte / codec->PageSize() + 1);
}

int JournalRead(LayerFile* f, void* buf, int amt, sqlite3_int64 off) {
    SqlitePageCodec* codec = JournalCodec(f);
    if (codec == nullptr) return InnerRead(f, buf, amt, off);
    if (amt == 4) {
        int rc = InnerRead(f, buf, amt, off);
        if (rc != SQLITE_OK) return rc;
        if (f->haveDelta && off == f->imageEnd) {
            // The stored checksum covers the encrypted image; SQLite checks the plain one.
            Put32(buf, Get32(buf) + f->checksumDelta);
            f->haveDelta = false;
        } else {
            f->word = Get32(buf);
            f->wordOffset = off;
            f->haveWord = true;
        }
        return SQLITE_OK;
    }
    f->haveDelta = false;
    if (!IsImageSlot(codec, amt, off)) return InnerRead(f, buf, amt, off);
    uint32_t pageNumber = ImagePageNumber(f, off);
    if (!IsDataPage(codec, pageNumber)) return InnerRead(f, buf, amt, off);

    int rc = InnerRead(f, buf, amt, off);
    if (rc != SQLITE_OK) return rc;  // a torn image fails its checksum
    uint8_t* page = static_cast<uint8_t*>(buf);
    uint32_t encrypted = ChecksumSamples(page, amt);
    if (!codec->DecryptPage(page, pageNumber)) return SQLITE_IOERR_READ;
    f->checksumDelta = ChecksumSamples(page, amt) - encrypted;
    f->imageEnd = off + amt;
    f->haveDelta = true;
    return SQLITE_OK;
}

int JournalWrite(LayerFile* f, const void* buf, int amt, sqlite3_int64 off) {
    SqlitePageCodec* codec = JournalCodec(f);
    if (codec == nullptr) return InnerWrite(f, buf, amt, off);
    if (amt == 4) {
        if (f->haveDelta && off == f->imageEnd) {
            uint8_t checksum[4];
            Put32(checksum, Get32(buf) + f->checksumDelta);
            f->haveDelta = false;
            return InnerWrite(f, checksum, 4, off);
        }
        f->word = Get32(buf);
        f->wordOffset = off;
        f->haveWord = true;
        return InnerWrite(f, buf, amt, off);
    }
    f->haveDelta = false;
    if (!IsImageSlot(codec, amt, off)) return InnerWrite(f, buf, amt, off);
    uint32_t pageNumber = ImagePageNumber(f, off);
    if (pageNumber == 0) return SQLITE_IOERR_WRITE;  // never let a plain image through
    if (!IsDataPage(codec, pageNumber)) return InnerWrite(f, buf, amt, off);

    const uint8_t* plain = static_cast<const uint8_t*>(buf);
    uint32_t plainSum = ChecksumSamples(plain, amt);
    const uint8_t* image = codec->EncryptPage(plain, pageNumber);
    if (image == nullptr) return SQLITE_IOERR_WRITE;
    f->checksumDelta = ChecksumSamples(image, amt) - plainSum;
    f->imageEnd = off + amt;
    f->haveDelta = true;
    return InnerWrite(f, image, amt, off);
}

// --- io_methods (version 1) ---

int FileClose(sqlite3_file* file) {
    LayerFile* f = AsLayer(file);
    int rc = SQLITE_OK;
    if (f->inner->pMethods != nullptr) rc = f->inner->pMethods->xClose(f->inner);
    if (f->owner->mainFile == f) f->owner->mainFile = nullptr;
    delete f->codec;
    std::free(f->rmwPage);
    LayerVfs* owner = f->owner;
    f->base.pMethods = nullptr;
    Release(owner);
    return rc;
}

int FileRead(sqlite3_file* file, void* buf, int amt, sqlite3_int64 off) {
    LayerFile* f = AsLayer(file);
    switch (f->kind) {
        case kDatabaseFile: return DatabaseRead(f, buf, amt, off);
        case kJournalFile: return JournalRead(f, buf, amt, off);
        default: return InnerRead(f, buf, amt, off);
    }
}

int FileWrite(sqlite3_file* file, const void* buf, int amt, sqlite3_int64 off) {
    LayerFile* f = AsLayer(file);
    switch (f->kind) {
        case kDatabaseFile: return DatabaseWrite(f, buf, amt, off);
        case kJournalFile: return JournalWrite(f, buf, amt, off);
        default: return InnerWrite(f, buf, amt, off);
    }
}

int FileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    LayerFile* f = AsLayer(file);
    return f->inner->pMethods->xTruncate(f->inner, size);
}

int FileSync(sqlite3_file* file, int flags) {
    LayerFile* f = AsLayer(file);
    return f->inner->pMethods->xSync(f->inner, flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    LayerFile* f = AsLayer(file);
    return f->inner->pMethods->xFileSize(f->inner, size);
}

int FileLock(sqlite3_file* file, int level) {
    LayerFile* f = AsLayer(file);
    int rc = f->inner->pMethods->xLock(f->inner, level);
    if (rc == SQLITE_OK && level == SQLITE_LOCK_SHARED && f->kind == kDatabaseFile &&
        !f->verified && KeyedCodec(f) != nullptr) {
        rc = VerifyKey(f);
        if (rc != SQLITE_OK) f->inner->pMethods->xUnlock(f->inner, SQLITE_LOCK_NONE);
    }
    return rc;
}

int FileUnlock(sqlite3_file* file, int level) {
    LayerFile* f = AsLayer(file);
    return f->inner->pMethods->xUnlock(f->inner, level);
}

int FileCheckReservedLock(sqlite3_file* file, int* result) {
    LayerFile* f = AsLayer(file);
    return f->inner->pMethods->xCheckReservedLock(f->inner, result);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    LayerFile* f = AsLayer(file);
    if (op == kCodecFcntlAttach) {
        if (f->kind != kDatabaseFile) return SQLITE_NOTFOUND;
        CodecAttachRequest* request = static_cast<CodecAttachRequest*>(arg);
        request->attached = 0;
        request->reserve = 0;
        if (f->codec != nullptr && !request->replace) return SQLITE_OK;
        SqlitePageCodec* codec = new (std::nothrow) SqlitePageCodec(request->key, request->length);
        if (codec == nullptr) return SQLITE_NOMEM;
        if (!codec->IsValid()) {
            delete codec;
            return SQLITE_NOMEM;
        }
        delete f->codec;
        f->codec = codec;
        f->verified = false;
        request->attached = 1;
        request->reserve = codec->RequestedReserve();
        return SQLITE_OK;
    }
    if (op == kCodecFcntlGetKey) {
        if (f->kind != kDatabaseFile) return SQLITE_NOTFOUND;
        CodecKeyReply* reply = static_cast<CodecKeyReply*>(arg);
        reply->key = f->codec != nullptr ? f->codec->KeptKey() : nullptr;
        reply->length = f->codec != nullptr ? f->codec->KeptKeyLength() : 0;
        return SQLITE_OK;
    }
    return f->inner->pMethods->xFileControl(f->inner, op, arg);
}

int FileSectorSize(sqlite3_file* file) {
    LayerFile* f = AsLayer(file);
    return f->inner->pMethods->xSectorSize(f->inner);
}

int FileDeviceCharacteristics(sqlite3_file* file) {
    LayerFile* f = AsLayer(file);
    return f->inner->pMethods->xDeviceCharacteristics(f->inner);
}

const sqlite3_io_methods kLayerMethods = {
    1,  // no shared memory (so no WAL) and no memory mapping
    FileClose,
    FileRead,
    FileWrite,
    FileTruncate,
    FileSync,
    FileSize,
    FileLock,
    FileUnlock,
    FileCheckReservedLock,
    FileControl,
    FileSectorSize,
    FileDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// --- The VFS ---

int VfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    LayerVfs* owner = AsLayer(vfs);
    LayerFile* f = AsLayer(file);
    std::memset(f, 0, sizeof *f);
    f->owner = owner;
    f->inner = InnerOf(f);
    int rc = owner->inner->xOpen(owner->inner, name, f->inner, flags, outFlags);
    if (rc != SQLITE_OK) {
        f->base.pMethods = nullptr;
        return rc;
    }

    if (flags & SQLITE_OPEN_MAIN_DB) {
        f->kind = kDatabaseFile;
        f->name = name;
        if (owner->mainFile == nullptr) {
            owner->mainFile = f;
        } else if (owner->mainFile->codec != nullptr) {
            // Attached without a key: the main database's key.
            SqlitePageCodec* mainCodec = owner->mainFile->codec;
            SqlitePageCodec* codec = new (std::nothrow)
                SqlitePageCodec(mainCodec->KeptKey(), mainCodec->KeptKeyLength());
            if (codec == nullptr || !codec->IsValid()) {
                delete codec;
                f->inner->pMethods->xClose(f->inner);
                f->base.pMethods = nullptr;
                return SQLITE_NOMEM;
            }
            f->codec = codec;
            f->fakeHeaderPending = codec->HasKey();
        }
    } else if (flags & SQLITE_OPEN_MAIN_JOURNAL) {
        f->kind = kJournalFile;
        sqlite3_file* database = sqlite3_database_file_object(name);
        if (database != nullptr && database->pMethods == &kLayerMethods) {
            f->database = AsLayer(database);
        }
    } else {
        f->kind = kOtherFile;
    }
    owner->references.fetch_add(1);
    f->base.pMethods = &kLayerMethods;
    return SQLITE_OK;
}

sqlite3_vfs* Inner(sqlite3_vfs* vfs) { return AsLayer(vfs)->inner; }

int VfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return Inner(vfs)->xDelete(Inner(vfs), name, syncDir);
}
int VfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* result) {
    return Inner(vfs)->xAccess(Inner(vfs), name, flags, result);
}
int VfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Inner(vfs)->xFullPathname(Inner(vfs), name, size, out);
}
void* VfsDlOpen(sqlite3_vfs* vfs, const char* name) {
    return Inner(vfs)->xDlOpen(Inner(vfs), name);
}
void VfsDlError(sqlite3_vfs* vfs, int size, char* out) {
    Inner(vfs)->xDlError(Inner(vfs), size, out);
}
void (*VfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return Inner(vfs)->xDlSym(Inner(vfs), handle, symbol);
}
void VfsDlClose(sqlite3_vfs* vfs, void* handle) { Inner(vfs)->xDlClose(Inner(vfs), handle); }
int VfsRandomness(sqlite3_vfs* vfs, int size, char* out) {
    return Inner(vfs)->xRandomness(Inner(vfs), size, out);
}
int VfsSleep(sqlite3_vfs* vfs, int micros) { return Inner(vfs)->xSleep(Inner(vfs), micros); }
int VfsCurrentTime(sqlite3_vfs* vfs, double* now) {
    return Inner(vfs)->xCurrentTime(Inner(vfs), now);
}
int VfsGetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return Inner(vfs)->xGetLastError(Inner(vfs), size, out);
}
int VfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* now) {
    sqlite3_vfs* inner = Inner(vfs);
    if (inner->iVersion >= 2 && inner->xCurrentTimeInt64 != nullptr) {
        return inner->xCurrentTimeInt64(inner, now);
    }
    double days = 0;
    int rc = inner->xCurrentTime(inner, &days);
    *now = sqlite3_int64(days * 86400000.0);
    return rc;
}

std::atomic<unsigned long long> g_vfsCounter{0};

}  // namespace

int OpenCodecConnection(const char* path, int flags, sqlite3** db) {
    *db = nullptr;
    int rc = sqlite3_initialize();
    if (rc != SQLITE_OK) return rc;
    sqlite3_vfs* inner = sqlite3_vfs_find(nullptr);
    if (inner == nullptr) return SQLITE_ERROR;

    LayerVfs* owner = new (std::nothrow) LayerVfs();
    if (owner == nullptr) return SQLITE_NOMEM;
    owner->inner = inner;
    owner->references = 1;
    owner->mainFile = nullptr;
    std::snprintf(owner->name, sizeof owner->name, "orv-codec-%llu", ++g_vfsCounter);

    sqlite3_vfs& vfs = owner->vfs;
    std::memset(&vfs, 0, sizeof vfs);
    vfs.iVersion = 2;
    vfs.szOsFile = RoundUp8(static_cast<int>(sizeof(LayerFile))) + inner->szOsFile;
    vfs.mxPathname = inner->mxPathname;
    vfs.zName = owner->name;
    vfs.pAppData = owner;
    vfs.xOpen = VfsOpen;
    vfs.xDelete = VfsDelete;
    vfs.xAccess = VfsAccess;
    vfs.xFullPathname = VfsFullPathname;
    vfs.xDlOpen = VfsDlOpen;
    vfs.xDlError = VfsDlError;
    vfs.xDlSym = VfsDlSym;
    vfs.xDlClose = VfsDlClose;
    vfs.xRandomness = VfsRandomness;
    vfs.xSleep = VfsSleep;
    vfs.xCurrentTime = VfsCurrentTime;
    vfs.xGetLastError = VfsGetLastError;
    vfs.xCurrentTimeInt64 = VfsCurrentTimeInt64;

    rc = sqlite3_vfs_register(&vfs, 0);
    if (rc != SQLITE_OK) {
        delete owner;
        return rc;
    }
    rc = sqlite3_open_v2(path, db, flags, owner->name);
    Release(owner);  // from now on the open files hold it
    return rc;
}
