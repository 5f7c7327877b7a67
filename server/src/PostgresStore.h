#pragma once

#include <chrono>
#include <condition_variable>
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

    bool Submit(const NewScore& entry, Placement& placement, std::string& error) override;
    bool Top(Period period, Instant now, std::vector<ScoreEntry>& entries,
             std::string& error) override;
    std::string Describe() const override;

private:
    PostgresStore() = default;
    pg_conn* Take(std::string& error);
    void Give(pg_conn* connection);

    std::string description_;
    std::mutex lock_;
    std::condition_variable returned_;
    std::vector<pg_conn*> all_;
    std::vector<pg_conn*> idle_;
};

}  // namespace crow::server
