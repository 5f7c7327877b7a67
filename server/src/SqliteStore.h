#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ScoreStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace crow::server {

// Scores in one SQLite file, in WAL mode with synchronous=FULL so that a submission is on disk
// before it is answered. One connection writes (submissions are serialised by a lock); list
// fetches use a pool of reader connections, which WAL lets run beside the writer.
class SqliteStore : public ScoreStore {
public:
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    // Opens (creating when missing) the database file at `path` and its table. Returns null with
    // `error` set when the file cannot be opened or set up.
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string& error);

    SubmitOutcome Submit(const NewScore& entry, int perMinute, Placement& placement,
                         std::string& error) override;
    bool Top(Period period, Instant now, std::vector<ScoreEntry>& entries,
             std::string& error) override;
    bool Recent(int count, std::vector<StoredScore>& entries, std::string& error) override;
    bool RemoveId(std::int64_t id, Instant now, std::vector<StoredScore>& removed,
                  std::string& error) override;
    bool RemoveName(const std::string& name, Instant now, std::vector<StoredScore>& removed,
                    std::string& error) override;
    std::string Describe() const override;

private:
    // One database connection with the statements it runs, prepared once.
    struct Connection;

    explicit SqliteStore(std::string path);
    std::unique_ptr<Connection> Connect(bool writer, std::string& error) const;
    std::unique_ptr<Connection> TakeReader(std::string& error);
    void ReturnReader(std::unique_ptr<Connection> reader);
    // Moves the entries that `where` (?1, bound by `bind`) picks into the
    // tombstones.
    bool Remove(const char* where, const std::function<void(sqlite3_stmt*)>& bind, Instant now,
                std::vector<StoredScore>& removed, std::string& error);
    // With the write lock held: runs `sql` on the writer and reads rows of stored entries.
    bool Select(const std::string& sql, const std::function<void(sqlite3_stmt*)>& bind,
                std::vector<StoredScore>& entries, std::string& error);

    std::string path_;
    std::mutex writeLock_;
    std::unique_ptr<Connection> writer_;
    std::int64_t nextPrune_ = 0;  // with the write lock: when old counts are next deleted
    std::mutex readersLock_;
    std::vector<std::unique_ptr<Connection>> idleReaders_;
};

}  // namespace crow::server
