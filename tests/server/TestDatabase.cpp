/*
 * Sets up and tears down the database behind a server test, with one path for SQLite and one for
 * PostgreSQL, chosen by backend_. Create is the way in: for SQLite it makes just a folder and a
 * path, leaving the file to whoever opens it for writing first, while for PostgreSQL it finds the
 * cluster and creates a database there. Apply and Flags then pass that location on, and
 * StoredNames opens its own connection to read what was written. The destructor removes the
 * storage, so the object has to outlive whatever uses the database.
 */
#include "TestDatabase.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace crow::server::test {

namespace {

// Scans the state file for the first line that starts with the key and returns the rest of that
// line. An empty result is how Create recognises failure.
std::string ClusterConninfo(std::string& error) {
    const char* state = std::getenv("CROW_TEST_PG_STATE");
    if (state == nullptr) {
        error =
            "CROW_TEST_PG_STATE is not set; run the server tests through ctest, which starts "
            "the PostgreSQL test cluster";
        return "";
    }
    std::ifstream in(state);
    std::string line;
    const std::string key = "CROW_TEST_PG=";
    while (std::getline(in, line)) {
        // Searching backwards from position 0 can match at position 0 alone, so this is a prefix
        // test; the key further along a line does not count.
        if (line.rfind(key, 0) == 0) {
            return line.substr(key.size());
        }
    }
    error = std::string("no running PostgreSQL test cluster (state file ") + state + ")";
    return "";
}

bool RunSql(const std::string& conninfo, const std::string& sql, std::string& error) {
    PGconn* connection = PQconnectdb(conninfo.c_str());
    bool ok = PQstatus(connection) == CONNECTION_OK;
    if (ok) {
        PGresult* result = PQexec(connection, sql.c_str());
        // This status means success without rows, so RunSql suits statements such as CREATE and
        // DROP; a SELECT would be reported as a failure.
        ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    if (!ok) {
        // The message belongs to the connection, so it is copied before PQfinish frees it. It
        // covers a failed connect as well as a failed statement.
        error = PQerrorMessage(connection);
    }
    PQfinish(connection);
    return ok;
}

}  // namespace

std::string BackendName(Backend backend) {
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

std::unique_ptr<TestDatabase> TestDatabase::Create(Backend backend, std::string& error) {
    std::unique_ptr<TestDatabase> database(new TestDatabase());
    database->backend_ = backend;
    static std::atomic<int> counter{0};
    if (backend == Backend::Sqlite) {
        // mkdtemp replaces the X characters in place, so this must be a writable array, not a
        // pointer to a literal.
        char folder[] = "/tmp/crow-hsserver-test.XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            error = "cannot make a temporary folder";
            return nullptr;
        }
        database->folder_ = folder;
        database->path_ = database->folder_ + "/highscores.sqlite";
        return database;
    }
    database->adminConninfo_ = ClusterConninfo(error);
    if (database->adminConninfo_.empty()) {
        return nullptr;
    }
    // The process id separates test programs running at the same time, the counter separates
    // databases within one process: process 4242 makes test_4242_0, then test_4242_1.
    database->databaseName_ = "test_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    if (!RunSql(database->adminConninfo_, "CREATE DATABASE " + database->databaseName_, error)) {
        return nullptr;
    }
    // In a connection string the last setting of a keyword wins.
    database->conninfo_ = database->adminConninfo_ + " dbname=" + database->databaseName_;
    return database;
}

TestDatabase::~TestDatabase() {
    if (backend_ == Backend::Sqlite) {
        // With an error code, remove_all reports file system errors there instead of throwing out
        // of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    } else {
        std::string ignored;
        // Runs over the admin connection because PostgreSQL refuses to drop the database a session
        // is connected to. FORCE ends sessions that are still open on it, and IF EXISTS covers a
        // database whose creation failed.
        RunSql(adminConninfo_, "DROP DATABASE IF EXISTS " + databaseName_ + " WITH (FORCE)",
               ignored);
    }
}

void TestDatabase::Apply(ServerSettings& settings) const {
    if (backend_ == Backend::Sqlite) {
        settings.database = path_;
        // Cleared so that settings which named a PostgreSQL database before do not keep it; the
        // other branch leaves settings.database as it was.
        settings.postgres.clear();
    } else {
        settings.postgres = conninfo_;
    }
}

std::vector<std::string> TestDatabase::Flags() const {
    if (backend_ == Backend::Sqlite) {
        return {"--database", path_};
    }
    return {"--postgres", conninfo_};
}

std::vector<std::string> TestDatabase::StoredNames(const std::string& table) const {
    // A table name cannot be a bound parameter, so it is pasted in and must be a plain identifier.
    const std::string sql = "SELECT name FROM " + table + " ORDER BY id";
    std::vector<std::string> names;
    if (backend_ == Backend::Sqlite) {
        sqlite3* db = nullptr;
        // Without the create flag a missing file is an error, not a new empty database. SQLite
        // usually hands back a handle even when opening fails, hence the close below.
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path_;
            sqlite3_close(db);
            return names;
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db);
        } else {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const void* bytes = sqlite3_column_blob(statement, 0);
                const int length = sqlite3_column_bytes(statement, 0);
                // Taking the length from SQLite keeps zero bytes inside a name. A zero-length
                // value comes back as a null pointer, which becomes an empty string.
                names.emplace_back(bytes ? static_cast<const char*>(bytes) : "",
                                   static_cast<std::size_t>(length));
            }
        }
        // Finalizing comes first, since sqlite3_close refuses to close a connection that still has
        // statements. After a failed prepare the statement is null, which finalize accepts.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return names;
    }
    PGconn* connection = PQconnectdb(conninfo_.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        ADD_FAILURE() << PQerrorMessage(connection);
        PQfinish(connection);
        return names;
    }
    // Binary results: the names' raw bytes.
    PGresult* result =
        PQexecParams(connection, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 1);
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        ADD_FAILURE() << PQerrorMessage(connection);
    } else {
        for (int row = 0; row < PQntuples(result); ++row) {
            names.emplace_back(PQgetvalue(result, row, 0),
                               static_cast<std::size_t>(PQgetlength(result, row, 0)));
        }
    }
    PQclear(result);
    PQfinish(connection);
    return names;
}

}  // namespace crow::server::test
