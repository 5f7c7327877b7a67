// The SQLite store's write-ahead log over a long run: readers that hold it open make it grow, and
// once they let go it must shrink again rather than keep its largest size on disk for good.
#include "SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace crow::server {
namespace {

std::uintmax_t FileSize(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

TEST(SqliteStoreTest, WriteAheadLogIsCutBackOnceAHeldReaderLetsGo) {
    char folder[] = "/tmp/crow-hsserver-wal.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path path = std::filesystem::path(folder) / "highscores.sqlite";
    {
        std::string error;
        const auto store = SqliteStore::Open(path.string(), error);
        ASSERT_TRUE(store) << error;
        const auto submit = [&](int i) {
            Placement placement;
            const NewScore entry{"player-" + std::to_string(i),
                                 i * 7919 % 100000,
                                 i,
                                 Instant(std::chrono::microseconds(1'700'000'000'000'000 + i)),
                                 "127.0.0.1",
                                 ""};
            // No per-address limit (0): the test makes hundreds of entries from one address.
            ASSERT_EQ(store->Submit(entry, 0, placement, error), SubmitOutcome::Stored) << error;
        };

        // A reader in the middle of a transaction keeps every later commit in the log.
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM highscores;", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        for (int i = 0; i < 600; ++i) {
            submit(i);
        }
        const std::filesystem::path wal = path.string() + "-wal";
        const std::uintmax_t grown = FileSize(wal);
        ASSERT_GT(grown, 6u * 1024 * 1024) << "the held reader did not make the log grow";

        ASSERT_EQ(sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(reader);
        for (int i = 600; i < 620; ++i) {
            submit(i);
        }
        EXPECT_LE(FileSize(wal), 4u * 1024 * 1024) << "grown to " << grown << " bytes";
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace crow::server
