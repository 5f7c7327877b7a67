#include "SqliteCheckpointer.h"

#include <sqlite3.h>

namespace crow::server {

namespace {

// Bounded wait, when opening, for another process's lock on the file (the copies themselves
// never wait: a reader or writer in the way leaves the frames it needs for a later pass).
constexpr int kBusyTimeoutMs = 5000;

}  // namespace

std::unique_ptr<SqliteCheckpointer> SqliteCheckpointer::Start(const std::string& path,
                                                              std::mutex& writeLock,
                                                              std::string& error) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    // synchronous=FULL: a copy syncs the log before reading it and the file before the log may
    // start over. Reading the schema opens the log.
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK ||
        sqlite3_busy_timeout(db, kBusyTimeoutMs) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_master;", nullptr,
                     nullptr, nullptr) != SQLITE_OK) {
        error = "SQLite: cannot open " + path +
                " for checkpoints: " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteCheckpointer> checkpointer(new SqliteCheckpointer(db, writeLock));
    checkpointer->thread_ = std::thread([raw = checkpointer.get()] { raw->Run(); });
    return checkpointer;
}

SqliteCheckpointer::SqliteCheckpointer(sqlite3* db, std::mutex& writeLock)
    : db_(db), writeLock_(writeLock) {}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(lock_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(db_);
}

void SqliteCheckpointer::Committed(int logPages) {
    if (logPages < kCheckpointPages) {
        return;
    }
    {
        std::lock_guard lock(lock_);
        ++asked_;
    }
    wake_.notify_one();
}

void SqliteCheckpointer::WaitIdle() {
    std::unique_lock lock(lock_);
    const std::uint64_t asked = asked_;
    idle_.wait(lock, [&] { return done_ >= asked || stopping_; });
}

void SqliteCheckpointer::Run() {
    std::unique_lock lock(lock_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || done_ < asked_; });
        if (stopping_) {
            break;
        }
        lock.unlock();
        const std::uint64_t covered = Pass();
        lock.lock();
        done_ = covered;
        idle_.notify_all();
    }
    idle_.notify_all();
}

std::uint64_t SqliteCheckpointer::Pass() {
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // SQLite syncs the file only when a copy reaches the end of the log, which under a stream
    // of commits only the second copy below does. Syncing here, beside the writer, leaves that
    // one only the few pages it copies to sync.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK &&
        file != nullptr && file->pMethods != nullptr) {
        file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
    }
    std::lock_guard hold(writeLock_);
    // With the writer held off, this copy covers every commit so far, also those that asked for
    // a pass while the first copy ran.
    std::uint64_t covered = 0;
    {
        std::lock_guard lock(lock_);
        covered = asked_;
    }
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return covered;
}

}  // namespace crow::server
