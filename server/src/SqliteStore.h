#pragma once

#include <condition_variable>
#include <cstddef>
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

class SqliteCheckpointer;

// Scores in one SQLite file, in WAL mode with synchronous=FULL so that a submission is on disk
// before it is answered. One connection writes: submissions that arrive while it writes queue up
// and are then written together, each in a savepoint of its own, in one transaction with one sync
// (a group commit), each answered its own places as if it had been written alone. List fetches
// use a pool of reader connections, which WAL lets run beside the writer. The log is copied back
// into the file on a thread of its own (SqliteCheckpointer).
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

    // Returns once the log copies that earlier submissions asked for are done.
    void WaitForCheckpoints();

    // How many Submit() calls have not returned yet (queued or being written).
    std::size_t Submitting();

private:
    // One database connection with the statements it runs, prepared once.
    struct Connection;
    // A submission waiting for its batch to be written, and what became of it.
    struct Pending {
        const NewScore* entry = nullptr;
        int perMinute = 0;
        Placement placement;
        SubmitOutcome outcome = SubmitOutcome::Failed;
        std::string error;
        bool done = false;  // under queueLock_
    };

    explicit SqliteStore(std::string path);
    std::unique_ptr<Connection> Connect(bool writer, std::string& error) const;
    // Writes the batch in one transaction and sets each submission's outcome.
    void WriteBatch(const std::vector<Pending*>& batch);
    // With the write lock held, in the batch's transaction: one submission.
    SubmitOutcome StoreOne(const NewScore& entry, int perMinute, Placement& placement,
                           std::string& error);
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
    std::mutex queueLock_;
    std::condition_variable written_;  // a batch was written
    std::vector<Pending*> queue_;      // under queueLock_: waiting for the next batch
    bool writing_ = false;             // under queueLock_: a batch is being written
    std::size_t submitting_ = 0;       // under queueLock_
    std::mutex writeLock_;
    // Before the writer, whose commits report to it, so that it outlives the writer.
    std::unique_ptr<SqliteCheckpointer> checkpointer_;
    std::unique_ptr<Connection> writer_;
    std::int64_t nextPrune_ = 0;  // with the write lock: when old counts are next deleted
    std::mutex readersLock_;
    std::vector<std::unique_ptr<Connection>> idleReaders_;
};

}  // namespace crow::server
