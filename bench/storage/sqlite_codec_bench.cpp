// Inserting and reading 100,000 rows: stock SQLite on a plain file against the page-codec
// layer with each cipher. Same statements, same settings; only the file layer differs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "storage/psql.h"
#include "storage/sqlite_codec_vfs.h"
#include "storage/sqlite_page_codec.h"

namespace {

// Times filling a table with rows and reading them back, for one storage type per run, where
// kStock stands for the plain file. OpenFor hides the difference between the types, so Insert and
// the read loop work the same on either kind of connection. The type is also part of the file
// name, so the types never share a database. Both benchmarks delete their file before they fill it
// and again when they finish.
constexpr int kRows = 100000;
constexpr int kStock = -1;  // plain file through SQLite's own VFS

std::string BenchPath(int type) {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. Process 4242 with type 11 gets /tmp/orv-bench-4242-11.db,
    // so two runs at once keep apart.
    return std::string(base != nullptr && *base != 0 ? base : "/tmp") + "/orv-bench-" +
           std::to_string(getpid()) + "-" + std::to_string(type) + ".db";
}

sqlite3* OpenFor(const std::string& path, int type) {
    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (type == kStock) {
        if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) std::abort();
        return db;
    }
    if (OpenCodecConnection(path.c_str(), flags, &db) != SQLITE_OK) std::abort();
    BaseString key = PSqlDatabase::MakeKeyText(type, "benchmark pass phrase");
    // The key has to be in place before the first statement touches the file, because pages pass
    // through the codec from then on.
    if (SqlitePageCodec::SetKey(db, key.c_str(), key.Length()) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "PRAGMA temp_store=MEMORY;", nullptr, nullptr, nullptr);
    return db;
}

void RemoveFiles(const std::string& path) {
    std::remove(path.c_str());
    // A journal left beside a new database of the same name could be rolled back into it.
    std::remove((path + "-journal").c_str());
}

void Insert(sqlite3* db) {
    // One transaction holds all the inserts; without BEGIN each row would be a commit of its own.
    sqlite3_exec(db,
                 "CREATE TABLE samples(id INTEGER PRIMARY KEY, pid TEXT, value REAL, t INTEGER);"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO samples(pid, value, t) VALUES(?, ?, ?);", -1, &insert,
                       nullptr);
    char pid[32];
    for (int i = 0; i < kRows; ++i) {
        int n = std::snprintf(pid, sizeof pid, "SAE.RPM.%d", i % 64);
        // SQLITE_STATIC makes SQLite read pid in place, so the buffer may change only after the
        // step; the next round rewrites and binds it again before stepping.
        sqlite3_bind_text(insert, 1, pid, n, SQLITE_STATIC);
        sqlite3_bind_double(insert, 2, i * 0.25);
        sqlite3_bind_int64(insert, 3, 1700000000000LL + i * 10);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

void BM_Insert(benchmark::State& state) {
    const int type = int(state.range(0));
    const std::string path = BenchPath(type);
    for (auto _ : state) {
        state.PauseTiming();
        // With the old file still there, CREATE TABLE would fail, BEGIN would not run and the
        // final COMMIT would abort the program.
        RemoveFiles(path);
        state.ResumeTiming();
        sqlite3* db = OpenFor(path, type);
        Insert(db);
        sqlite3_close(db);
    }
    RemoveFiles(path);
    state.SetItemsProcessed(state.iterations() * kRows);
}

// A fresh connection each time, so every page comes from the file (and through the codec).
void BM_Read(benchmark::State& state) {
    const int type = int(state.range(0));
    const std::string path = BenchPath(type);
    RemoveFiles(path);
    sqlite3* setup = OpenFor(path, type);
    Insert(setup);
    sqlite3_close(setup);
    double sum = 0;
    for (auto _ : state) {
        sqlite3* db = OpenFor(path, type);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT pid, value, t FROM samples ORDER BY id;", -1, &select,
                           nullptr);
        int rows = 0;
        while (sqlite3_step(select) == SQLITE_ROW) {
            sum += sqlite3_column_double(select, 1) + double(sqlite3_column_bytes(select, 0));
            ++rows;
        }
        sqlite3_finalize(select);
        sqlite3_close(db);
        // A read error also ends the loop above, so the row count is what tells a full read from a
        // broken one.
        if (rows != kRows) std::abort();
    }
    benchmark::DoNotOptimize(sum);
    RemoveFiles(path);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void Ciphers(benchmark::internal::Benchmark* b) {
    b->ArgName("type");
    for (int type : {kStock, 0, 10, 11, 12}) b->Arg(type);  // stock, layer without key, RC4, AES
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Insert)->Apply(Ciphers);
BENCHMARK(BM_Read)->Apply(Ciphers);

}  // namespace

BENCHMARK_MAIN();
