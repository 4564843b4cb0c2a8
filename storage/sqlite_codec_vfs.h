// The file-system layer that carries SqlitePageCodec: a VFS over SQLite's default (unix) VFS.
//
// Every connection gets a VFS object of its own, so that a database attached to the connection
// without a key is opened with the key of the connection's main database. Files are exposed
// with io_methods version 1 (no WAL, no memory mapping). Main database files and their rollback
// journals are transformed page by page once a key has been handed over through the file
// control below; every other file passes through unchanged.
//
// Before SQLite may look at a hot journal, the first shared lock on a keyed database checks
// that page 1 decrypts to "SQLite format 3\0"; a wrong key fails that lock with SQLITE_NOTADB,
// so it can never replay or delete a journal. Journal checksums are kept over the encrypted
// page images, as SQLite's own page-codec builds write them: a journal replayed without the
// key copies the encrypted images back verbatim and still restores the database.
#ifndef ORV_STORAGE_SQLITE_CODEC_VFS_H
#define ORV_STORAGE_SQLITE_CODEC_VFS_H

struct sqlite3;

// Opens a UTF-8 path as sqlite3_open_v2 does, with SQLite's open flags, through the layer.
// *db is set as sqlite3_open_v2 sets it: also on failure, when it must still be closed.
int OpenCodecConnection(const char* path, int flags, sqlite3** db);

// File-control opcodes of the layer's main database files.
constexpr int kCodecFcntlAttach = 0x4f520101;  // argument: CodecAttachRequest
constexpr int kCodecFcntlGetKey = 0x4f520102;  // argument: CodecKeyReply

struct CodecAttachRequest {
    const void* key;
    int length;
    int replace;   // in: 0 keeps an existing codec
    int attached;  // out: 1 when a new codec was put on the file
    int reserve;   // out: the reserve the new codec asks for
};

struct CodecKeyReply {
    const void* key;  // null when the file has no codec
    int length;
};

#endif
