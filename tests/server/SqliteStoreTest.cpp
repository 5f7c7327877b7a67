// The SQLite store's own machinery: submissions that arrive while one is written are written
// together in one transaction, and the write-ahead log is copied back into the file on a thread
// of its own, over a long run and while readers hold it open.
#include "SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "ManualClock.h"

namespace crow::server {
namespace {

constexpr std::uintmax_t kLogSizeLimit = 4u * 1024 * 1024;

std::uintmax_t FileSize(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// A store on a new file in a temporary folder, removed afterwards.
class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/crow-hsserver-sqlite.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        path_ = folder_ / "highscores.sqlite";
        std::string error;
        store_ = SqliteStore::Open(path_.string(), error);
        ASSERT_TRUE(store_) << error;
    }

    void TearDown() override {
        store_.reset();
        std::filesystem::remove_all(folder_);
    }

    // Stores entry `i` (no per-address limit: hundreds come from one address).
    void Submit(int i) {
        Placement placement;
        std::string error;
        const NewScore entry{"player-" + std::to_string(i),
                             i * 7919 % 100000,
                             i,
                             Instant(std::chrono::microseconds(1'700'000'000'000'000 + i)),
                             "127.0.0.1",
                             ""};
        ASSERT_EQ(store_->Submit(entry, 0, placement, error), SubmitOutcome::Stored) << error;
    }

    std::filesystem::path Log() const { return path_.string() + "-wal"; }

    std::filesystem::path folder_;
    std::filesystem::path path_;
    std::unique_ptr<SqliteStore> store_;
};

TEST_F(SqliteStoreTest, LogIsCopiedBackAndStartsOverWithinItsSizeOverALongRun) {
    // 2000 entries write some ten times the size limit of log. The copies the submissions ask
    // for are awaited every 40 entries, fewer than the log holds between two copies.
    std::uintmax_t largest = 0;
    for (int i = 0; i < 2000; ++i) {
        Submit(i);
        largest = std::max(largest, FileSize(Log()));
        if (i % 40 == 39) {
            store_->WaitForCheckpoints();
        }
    }
    EXPECT_LE(largest, kLogSizeLimit);
    // The entries are in the database file itself, not only in the log.
    EXPECT_GT(FileSize(path_), 100u * 1024);
}

TEST_F(SqliteStoreTest, WriteAheadLogIsCutBackOnceAHeldReaderLetsGo) {
    // A reader in the middle of a transaction keeps every later commit in the log.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM highscores;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    for (int i = 0; i < 600; ++i) {
        Submit(i);
    }
    const std::uintmax_t grown = FileSize(Log());
    ASSERT_GT(grown, 6u * 1024 * 1024) << "the held reader did not make the log grow";

    ASSERT_EQ(sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(reader);
    for (int i = 600; i < 620; ++i) {
        Submit(i);
    }
    // Once the copies asked for have been made, the next commit starts the log over.
    store_->WaitForCheckpoints();
    Submit(620);
    EXPECT_LE(FileSize(Log()), kLogSizeLimit) << "grown to " << grown << " bytes";
}

TEST_F(SqliteStoreTest, QueuedSubmissionsAreWrittenTogetherEachRankedAndStoredOnce) {
    using test::Utc;
    const Instant today = Utc(2024, 5, 17, 12);
    // Earlier entries: one of today, one of the month, one of another month.
    const NewScore earlier[] = {{"today", 500, 0, today, "198.51.100.1", ""},
                                {"this-month", 700, 0, Utc(2024, 5, 2), "198.51.100.1", ""},
                                {"last-year", 900, 0, Utc(2023, 11, 5), "198.51.100.1", ""}};
    for (const NewScore& entry : earlier) {
        Placement placement;
        std::string error;
        ASSERT_EQ(store_->Submit(entry, 0, placement, error), SubmitOutcome::Stored) << error;
    }

    // The first submission is written alone and waits on another connection's write lock; the
    // others queue up behind it meanwhile and are then written in one transaction. Four come from
    // one address, whose limit is three; two are one game sent twice; the database refuses one.
    const std::string resent = "0123456789abcdef0123456789abcdef";
    const auto at = [&](int micros) { return today + std::chrono::microseconds(micros); };
    const NewScore sent[] = {{"first", 600, 1, at(1), "192.0.2.1", ""},
                             {"a", 800, 2, at(2), "192.0.2.2", ""},
                             {"b", 400, 3, at(3), "192.0.2.3", ""},
                             {"c", 1000, 4, at(4), "192.0.2.4", ""},
                             {"d", 650, 5, at(5), "192.0.2.5", ""},
                             {"e", 650, 6, at(6), "192.0.2.6", ""},
                             {"same0", 300, 7, at(7), "203.0.113.7", ""},
                             {"same1", 750, 8, at(8), "203.0.113.7", ""},
                             {"same2", 550, 9, at(9), "203.0.113.7", ""},
                             {"same3", 950, 10, at(10), "203.0.113.7", ""},
                             {"twice", 720, 11, at(11), "192.0.2.8", resent},
                             {"twice", 720, 11, at(12), "192.0.2.8", resent},
                             {"refused", 100, 12, at(13), "192.0.2.9", ""}};
    constexpr int kSent = static_cast<int>(std::size(sent));
    constexpr int kLimit = 3;

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TRIGGER refuse BEFORE INSERT ON highscores"
                           " WHEN NEW.name = CAST('refused' AS BLOB)"
                           " BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                           "BEGIN IMMEDIATE;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    SubmitOutcome outcomes[kSent];
    Placement placements[kSent];
    std::string errors[kSent];
    std::vector<std::thread> senders;
    const auto send = [&](int i) {
        senders.emplace_back(
            [&, i] { outcomes[i] = store_->Submit(sent[i], kLimit, placements[i], errors[i]); });
    };
    const auto waitForSubmitting = [&](std::size_t count) {
        while (store_->Submitting() < count) {
            std::this_thread::yield();
        }
    };
    send(0);
    waitForSubmitting(1);
    for (int i = 1; i < kSent; ++i) {
        send(i);
    }
    waitForSubmitting(kSent);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    for (std::thread& sender : senders) {
        sender.join();
    }

    // Every submission but one of the limited address's, the re-sent one and the refused one is
    // stored, once. The refused one left nothing behind, not even a count toward its limit.
    EXPECT_EQ(outcomes[kSent - 1], SubmitOutcome::Failed);
    int counted = -1;
    ASSERT_EQ(sqlite3_exec(
                  other, "SELECT count(*) FROM recent_submissions WHERE address = '192.0.2.9'",
                  [](void* out, int, char** values, char**) {
                      *static_cast<int*>(out) = std::atoi(values[0]);
                      return 0;
                  },
                  &counted, nullptr),
              SQLITE_OK);
    EXPECT_EQ(counted, 0);
    sqlite3_close(other);
    std::map<std::string, std::vector<SubmitOutcome>> outcomesByName;
    for (int i = 0; i < kSent - 1; ++i) {
        EXPECT_NE(outcomes[i], SubmitOutcome::Failed) << errors[i];
        outcomesByName[sent[i].name].push_back(outcomes[i]);
    }
    int limited = 0;
    for (int i = 6; i < 10; ++i) {
        limited += outcomes[i] == SubmitOutcome::Limited ? 1 : 0;
    }
    EXPECT_EQ(limited, 1);
    std::vector<SubmitOutcome> twice = outcomesByName["twice"];
    std::sort(twice.begin(), twice.end());
    EXPECT_EQ(twice, (std::vector<SubmitOutcome>{SubmitOutcome::Stored, SubmitOutcome::Repeated}));
    EXPECT_EQ(
        (std::vector<int>{placements[10].daily, placements[10].monthly, placements[10].allTime}),
        (std::vector<int>{placements[11].daily, placements[11].monthly, placements[11].allTime}));

    std::vector<StoredScore> stored;
    std::string error;
    ASSERT_TRUE(store_->Recent(100, stored, error)) << error;
    ASSERT_EQ(stored.size(), std::size(earlier) + kSent - 3);
    std::map<std::string, int> timesStored;
    for (const StoredScore& entry : stored) {
        ++timesStored[entry.name];
    }
    for (int i = 0; i < kSent; ++i) {
        const bool kept =
            outcomes[i] == SubmitOutcome::Stored || outcomes[i] == SubmitOutcome::Repeated;
        EXPECT_EQ(timesStored[sent[i].name], kept ? 1 : 0) << sent[i].name;
    }

    // Each stored submission was answered its places among the entries stored before it (lower
    // ids), as if it had been written alone.
    std::reverse(stored.begin(), stored.end());
    std::map<std::string, Placement> answered;
    for (int i = 0; i < kSent; ++i) {
        if (outcomes[i] == SubmitOutcome::Stored) {
            answered[sent[i].name] = placements[i];
        }
    }
    for (std::size_t n = std::size(earlier); n < stored.size(); ++n) {
        const StoredScore& entry = stored[n];
        const auto before = [&](const StoredScore& other) {
            return other.score > entry.score ||
                   (other.score == entry.score && other.at <= entry.at);
        };
        int daily = 1;
        int monthly = 1;
        int allTime = 1;
        for (std::size_t m = 0; m < n; ++m) {
            if (before(stored[m])) {
                daily += stored[m].at >= Utc(2024, 5, 17) ? 1 : 0;
                monthly += stored[m].at >= Utc(2024, 5, 1) ? 1 : 0;
                ++allTime;
            }
        }
        const Placement& places = answered[entry.name];
        EXPECT_EQ((std::vector<int>{places.daily, places.monthly, places.allTime}),
                  (std::vector<int>{daily, monthly, allTime}))
            << entry.name;
    }
}

}  // namespace
}  // namespace crow::server
