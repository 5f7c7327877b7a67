#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ScoreStore.h"
#include "ServerSettings.h"

namespace crow::server::test {

// The two storage backends every protocol test runs against.
enum class Backend { Sqlite, Postgres };

// For test names: "Sqlite" or "Postgres".
std::string BackendName(Backend backend);

// Lets GoogleTest print a backend by its name.
inline void PrintTo(Backend backend, std::ostream* out) {
    *out << BackendName(backend);
}

// A fresh, empty database for one test: a SQLite file in a new temporary folder, or a new
// database in the PostgreSQL test cluster that CTest starts (its connection string is read from
// the file named by CROW_TEST_PG_STATE). Removed again on destruction.
class TestDatabase {
public:
    // Null with `error` set when the database cannot be made (for PostgreSQL: no test cluster).
    static std::unique_ptr<TestDatabase> Create(Backend backend, std::string& error);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Backend backend() const { return backend_; }

    // Points `settings` at this database.
    void Apply(ServerSettings& settings) const;

    // The command-line flag and value that point the server program at this database.
    std::vector<std::string> Flags() const;

    // Every name in `table` (the entries, or "removed_scores": the tombstones), in order of
    // arrival, read straight from the database (not through the service), bytes unchanged.
    // Empty (with a test failure recorded) when the read fails.
    std::vector<std::string> StoredNames(const std::string& table = "highscores") const;

private:
    TestDatabase() = default;

    Backend backend_ = Backend::Sqlite;
    std::string folder_;         // SQLite: the temporary folder
    std::string path_;           // SQLite: the database file
    std::string adminConninfo_;  // PostgreSQL: the cluster's maintenance database
    std::string conninfo_;       // PostgreSQL: this test's database
    std::string databaseName_;
};

}  // namespace crow::server::test
