#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ScoreStore.h"

struct pg_conn;

namespace crow::server {

// Scores in a PostgreSQL database, for a service shared by several machines. A fixed pool of
// connections serves the request threads; a submission is one statement (insert and ranking
// together), committed before it is answered. A connection found broken is re-established on
// its next use.
class PostgresStore : public ScoreStore {
public:
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    // Connects `poolSize` times with the libpq connection string `conninfo` and creates the table
    // when missing. Returns null with `error` set when the database cannot be reached or set up.
    static std::unique_ptr<PostgresStore> Open(const std::string& conninfo, int poolSize,
                                               std::string& error);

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
    PostgresStore() = default;
    // Inserts and ranks `entry` in one statement (committed by itself outside a transaction).
    bool Insert(pg_conn* connection, const NewScore& entry, Placement& placement,
                std::string& error);
    // In one transaction: looks for the submission id, counts the address's last minute and
    // inserts.
    SubmitOutcome CheckedInsert(pg_conn* connection, const NewScore& entry, int perMinute,
                                Placement& placement, std::string& error);
    // Runs `sql`, which returns rows of stored entries, on a pooled connection.
    bool Query(const std::string& sql, const std::vector<unsigned>& types,
               const std::vector<const char*>& values, const std::vector<int>& lengths,
               const std::vector<int>& formats, std::vector<StoredScore>& entries,
               std::string& error);
    pg_conn* Take(std::string& error);
    void Give(pg_conn* connection);

    std::string description_;
    std::mutex lock_;
    std::condition_variable returned_;
    std::vector<pg_conn*> all_;
    std::vector<pg_conn*> idle_;
    // When (microseconds since 1970) counts older than the limit's window are next deleted.
    std::atomic<std::int64_t> nextPrune_{0};
};

}  // namespace crow::server
