// Crash recovery through the codec layer: a child process is killed with SIGKILL in the middle
// of a 1,000-row transaction, leaving a hot journal and a half-written database. Reopening must
// give the old content, also after a first attempt with a wrong key, which must not touch the
// journal.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "storage/psql.h"
#include "storage/sqlite_page_codec.h"
#include "tests/storage/storage_fixture.h"

namespace {

using namespace storagetest;

const char kJournalPhrase[] = "crash test phrase";
const char kJournalRowsQuery[] = "SELECT id, name, payload FROM t ORDER BY id";
const uint8_t kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

uint32_t JournalGet32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The child: updates every old row and inserts 1,000 new ones in one transaction, with a page
// cache so small that pages reach the file long before the end; after row 500 it tells the
// parent, goes on, and waits before the commit until it is killed.
[[noreturn]] void RunDoomedTransaction(const std::string& path, int type, int readyFd, int holdFd) {
    try {
        PSqlDatabase db;
        db.Open(path.c_str(), 6, type, kJournalPhrase);
        db.ExecuteUpdate("PRAGMA cache_size=10;");
        db.Begin(1);
        db.ExecuteUpdate("UPDATE t SET payload = hex(randomblob(200)) || payload;");
        PSqlStatement insert = db.PrepareStatement("INSERT INTO t(name, payload) VALUES(?, ?);");
        for (int i = 1; i <= 1000; ++i) {
            insert.BindString(1, BaseString::Formatted("new %d", i));
            insert.BindString(2, BaseString::Formatted("%0400d", i));
            insert.ExecuteUpdate();
            if (i == 500 && write(readyFd, "r", 1) != 1) _exit(3);
        }
        char byte;
        (void)!read(holdFd, &byte, 1);  // never answered: the parent kills us first
        db.Commit();
    } catch (const PSqlException&) {
        _exit(2);
    }
    _exit(4);
}

class CrashRecoveryTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override {
        PSqlDatabase db;
        db.Open(path_.c_str(), 6, GetParam(), kJournalPhrase);
        CreateSampleTable(db, 200);
        oldRows_ = QueryRows(db, kJournalRowsQuery);
        db.Close();
        before_ = ReadFileBytes(path_);
        CrashChild();
    }

    void CrashChild() {
        int ready[2], hold[2];
        ASSERT_EQ(pipe(ready), 0);
        ASSERT_EQ(pipe(hold), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            close(hold[1]);
            RunDoomedTransaction(path_, GetParam(), ready[1], hold[0]);
        }
        close(ready[1]);
        close(hold[0]);
        pollfd wait = {ready[0], POLLIN, 0};
        bool signalled = poll(&wait, 1, 120000) == 1;
        char byte = 0;
        signalled = signalled && read(ready[0], &byte, 1) == 1;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(ready[0]);
        close(hold[1]);
        ASSERT_TRUE(signalled) << "the child never reached row 500, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        // The crash left what it should: a hot journal and a changed database file.
        ASSERT_TRUE(FileExists(journal_));
        crashedDb_ = ReadFileBytes(path_);
        crashedJournal_ = ReadFileBytes(journal_);
        ASSERT_GT(crashedJournal_.size(), 4096u);
        ASSERT_NE(crashedDb_, before_) << "no page reached the file: nothing to roll back";
    }

    void ExpectOldContent(int type) {
        PSqlDatabase db;
        db.Open(path_.c_str(), 6, type, kJournalPhrase);
        EXPECT_EQ(IntegrityCheck(db), "ok");
        EXPECT_EQ(QueryRows(db, kJournalRowsQuery), oldRows_);
        EXPECT_FALSE(FileExists(journal_));
    }

    void ExpectWrongKeyRefusedAndFilesUntouched(int type, const char* phrase) {
        PSqlDatabase db;
        try {
            db.Open(path_.c_str(), 6, type, phrase);
            ADD_FAILURE() << "opened with type " << type;
        } catch (const PSqlException& e) {
            EXPECT_EQ(e.GetCode(), 26) << e.GetText().c_str();
        }
        EXPECT_EQ(ReadFileBytes(path_), crashedDb_);
        EXPECT_EQ(ReadFileBytes(journal_), crashedJournal_);
    }

    TempFolder folder_;
    std::string path_ = folder_.Path("fleet.db");
    std::string journal_ = path_ + "-journal";
    std::vector<std::string> oldRows_;
    std::vector<uint8_t> before_, crashedDb_, crashedJournal_;
};

TEST_P(CrashRecoveryTest, ReopeningRollsBackToTheOldContent) { ExpectOldContent(GetParam()); }

TEST_P(CrashRecoveryTest, WrongKeyFirstNeitherReplaysNorDeletesTheJournal) {
    ExpectWrongKeyRefusedAndFilesUntouched(GetParam(), "wrong phrase");
    ExpectWrongKeyRefusedAndFilesUntouched(PSqlDatabase::kEncryptionAny, "wrong phrase");
    ExpectOldContent(GetParam());
}

// Type 1 tries the AES-128 key first: on an RC4 file that is a wrong key.
TEST_P(CrashRecoveryTest, TypeOneTriesAesThenRc4WithoutHarm) {
    ExpectOldContent(PSqlDatabase::kEncryptionAny);
}

// Power loss can tear the page being written. Page 1 of the file then no longer proves the
// key, but its journal image does.
TEST_P(CrashRecoveryTest, TornFirstPageIsRecoveredFromTheJournal) {
    // The last sector, which holds the nonce, comes from another write than the first ones.
    std::vector<uint8_t> torn = crashedDb_;
    std::memset(torn.data() + 4096 - 512, 0xA5, 512);
    FILE* f = std::fopen(path_.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(torn.data(), 1, torn.size(), f), torn.size());
    std::fclose(f);
    crashedDb_ = torn;
    ExpectWrongKeyRefusedAndFilesUntouched(GetParam(), "wrong phrase");
    ExpectOldContent(GetParam());
}

// Journal checksums cover the encrypted images, so a program without the key replays the
// journal verbatim and the file is whole again.
TEST_P(CrashRecoveryTest, ReplayWithoutKeyRestoresTheEncryptedFile) {
    PSqlDatabase db;
    EXPECT_THROW(db.Open(path_.c_str(), 6, PSqlDatabase::kEncryptionNone, ""), PSqlException);
    EXPECT_FALSE(FileExists(journal_));
    EXPECT_EQ(ReadFileBytes(path_).size(), before_.size());
    ExpectOldContent(GetParam());
}

TEST_P(CrashRecoveryTest, JournalHoldsEncryptedImagesWithChecksumsOverThem) {
    const std::vector<uint8_t>& j = crashedJournal_;
    ASSERT_EQ(std::memcmp(j.data(), kJournalMagic, 8), 0);
    const uint32_t sector = JournalGet32(&j[20]);
    const uint32_t pageSize = JournalGet32(&j[24]);
    ASSERT_EQ(pageSize, 4096u);
    const int reserve = before_[20];
    std::string key = KeyTextFor(GetParam(), kJournalPhrase);
    SqlitePageCodec codec(key.data(), int(key.size()));
    ASSERT_TRUE(codec.SetGeometry(int(pageSize), reserve));

    size_t header = 0;
    int records = 0;
    bool sawPageOne = false;
    while (header + 28 <= j.size() && std::memcmp(&j[header], kJournalMagic, 8) == 0) {
        uint32_t count = JournalGet32(&j[header + 8]);
        const uint32_t init = JournalGet32(&j[header + 12]);
        size_t offset = header + sector;
        for (uint32_t k = 0; k < count && offset + pageSize + 8 <= j.size(); ++k) {
            uint32_t pageNumber = JournalGet32(&j[offset]);
            const uint8_t* image = &j[offset + 4];
            uint32_t checksum = init;
            for (int i = int(pageSize) - 200; i > 0; i -= 200) checksum += image[i];
            EXPECT_EQ(JournalGet32(&j[offset + 4 + pageSize]), checksum) << "record " << records;

            std::vector<uint8_t> plain(image, image + pageSize);
            ASSERT_TRUE(codec.DecryptPage(plain.data(), pageNumber));
            // The image is the page as it was before the transaction (bytes after the nonce
            // of the file's own image differ: each write draws a new one).
            const uint8_t* original = before_.data() + size_t(pageNumber - 1) * pageSize;
            std::vector<uint8_t> originalPlain(original, original + pageSize);
            ASSERT_TRUE(codec.DecryptPage(originalPlain.data(), pageNumber));
            EXPECT_EQ(std::memcmp(plain.data(), originalPlain.data(), pageSize - reserve), 0)
                << "page " << pageNumber;
            EXPECT_NE(std::memcmp(plain.data(), image, pageSize - reserve), 0);
            sawPageOne = sawPageOne || pageNumber == 1;
            ++records;
            offset += pageSize + 8;
        }
        header = (offset + sector - 1) / sector * sector;
        if (count == 0) break;
    }
    EXPECT_GE(records, 3);  // the synced records; the old file had only a few pages
    EXPECT_TRUE(sawPageOne);
}

std::string TypeName(const testing::TestParamInfo<int>& info) {
    return info.param == PSqlDatabase::kEncryptionRc4 ? "Rc4" : "Aes128";
}

INSTANTIATE_TEST_SUITE_P(Ciphers, CrashRecoveryTest,
                         testing::Values(int(PSqlDatabase::kEncryptionRc4),
                                         int(PSqlDatabase::kEncryptionAes128)),
                         TypeName);

}  // namespace
