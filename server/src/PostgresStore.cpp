#include "PostgresStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "CalendarKeys.h"

namespace crow::server {

namespace {

// Type ids of PostgreSQL's built-in types (fixed by its catalogue; the server headers that name
// them are not part of the client library's package).
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt4Oid = 23;

// Bounded waits: for a connection to be set up, and for a free connection in the pool.
constexpr const char* kConnectTimeoutSeconds = "10";
constexpr auto kPoolWait = std::chrono::seconds(5);

// Serialises schema creation between service instances starting at the same moment (CREATE ...
// IF NOT EXISTS alone can race on the catalogue). Any constant the database does not use
// otherwise.
const char* const kSchema =
    "BEGIN;"
    "SELECT pg_advisory_xact_lock(86420001);"
    "CREATE TABLE IF NOT EXISTS highscores ("
    " id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " name BYTEA NOT NULL,"
    " score BIGINT NOT NULL,"
    " token BIGINT NOT NULL,"
    " created_us BIGINT NOT NULL,"
    " day_key INTEGER NOT NULL,"
    " month_key INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS highscores_daily"
    " ON highscores (day_key, score DESC, created_us, id);"
    "CREATE INDEX IF NOT EXISTS highscores_monthly"
    " ON highscores (month_key, score DESC, created_us, id);"
    "CREATE INDEX IF NOT EXISTS highscores_alltime"
    " ON highscores (score DESC, created_us, id);"
    "COMMIT;";

// Inserts the entry and counts, per list, the current top entries that rank before it. The
// counting subqueries see the table as it was when the statement began, without the new row, and
// every row they see arrived before it; so equal scores made at the same moment or earlier rank
// first. Reading only the top rows keeps the work bounded.
std::string SubmitSql() {
    const std::string limit = std::to_string(kListLength);
    const std::string before = " t WHERE t.score > $2 OR (t.score = $2 AND t.created_us <= $4))";
    const std::string order = " ORDER BY score DESC, created_us, id LIMIT " + limit + ")";
    return "WITH added AS (INSERT INTO highscores"
           " (name, score, token, created_us, day_key, month_key)"
           " VALUES ($1, $2, $3, $4, $5, $6) RETURNING id)"
           " SELECT"
           " (SELECT count(*) FROM (SELECT score, created_us FROM highscores WHERE day_key = $5" +
           order + before +
           ", (SELECT count(*) FROM (SELECT score, created_us FROM highscores WHERE month_key = "
           "$6" +
           order + before + ", (SELECT count(*) FROM (SELECT score, created_us FROM highscores" +
           order + before + ", (SELECT id FROM added)";
}

std::string TopSql(const char* where) {
    return std::string("SELECT name, score FROM highscores") + where +
           " ORDER BY score DESC, created_us, id LIMIT " + std::to_string(kListLength);
}

const std::array<const char*, 3> kTopStatement = {"top_daily", "top_monthly", "top_alltime"};

// CREATE ... IF NOT EXISTS reports notices; they would otherwise go to standard error.
void IgnoreNotice(void*, const char*) {}

std::string ConnectionError(PGconn* connection) {
    std::string message = PQerrorMessage(connection);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
        message.pop_back();
    }
    return "PostgreSQL: " + message;
}

// Owns a query result for the scope that reads it.
class Result {
public:
    explicit Result(PGresult* result) : result_(result) {}
    ~Result() { PQclear(result_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* get() const { return result_; }
    bool Is(ExecStatusType status) const { return PQresultStatus(result_) == status; }

private:
    PGresult* result_;
};

bool Prepare(PGconn* connection, std::string& error) {
    const std::array<Oid, 6> submitTypes = {kByteaOid, kInt8Oid, kInt8Oid,
                                            kInt8Oid,  kInt4Oid, kInt4Oid};
    const std::array<Oid, 1> topTypes = {kInt4Oid};
    struct Statement {
        const char* name;
        std::string sql;
        int count;
        const Oid* types;
    };
    const std::array<Statement, 4> statements = {{
        {"submit", SubmitSql(), 6, submitTypes.data()},
        {kTopStatement[0], TopSql(" WHERE day_key = $1"), 1, topTypes.data()},
        {kTopStatement[1], TopSql(" WHERE month_key = $1"), 1, topTypes.data()},
        {kTopStatement[2], TopSql(""), 0, nullptr},
    }};
    for (const Statement& statement : statements) {
        Result prepared(PQprepare(connection, statement.name, statement.sql.c_str(),
                                  statement.count, statement.types));
        if (!prepared.Is(PGRES_COMMAND_OK)) {
            error = ConnectionError(connection);
            return false;
        }
    }
    return true;
}

PGconn* Connect(const std::string& conninfo, std::string& error) {
    // The connection string is expanded in place of "dbname", after the default time limit, so
    // a connect_timeout it names itself wins.
    const std::array<const char*, 3> keywords = {"connect_timeout", "dbname", nullptr};
    const std::array<const char*, 3> values = {kConnectTimeoutSeconds, conninfo.c_str(), nullptr};
    PGconn* connection = PQconnectdbParams(keywords.data(), values.data(), 1);
    if (connection == nullptr) {
        error = "PostgreSQL: out of memory";
        return nullptr;
    }
    if (PQstatus(connection) != CONNECTION_OK) {
        error = ConnectionError(connection);
        PQfinish(connection);
        return nullptr;
    }
    PQsetNoticeProcessor(connection, IgnoreNotice, nullptr);
    return connection;
}

// A connection that was lost (server restart, network) is re-established and its statements
// prepared again before it is used.
bool EnsureConnected(PGconn* connection, std::string& error) {
    if (PQstatus(connection) == CONNECTION_OK) {
        return true;
    }
    PQreset(connection);
    if (PQstatus(connection) != CONNECTION_OK) {
        error = ConnectionError(connection);
        return false;
    }
    return Prepare(connection, error);
}

std::int64_t ReadInt64(const char* bigEndian) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bigEndian[i]);
    }
    return static_cast<std::int64_t>(value);
}

int ReadCount(const PGresult* result, int column) {
    const char* text = PQgetvalue(result, 0, column);
    int value = 0;
    std::from_chars(text, text + PQgetlength(result, 0, column), value);
    return value;
}

}  // namespace

PostgresStore::~PostgresStore() {
    for (PGconn* connection : all_) {
        PQfinish(connection);
    }
}

std::unique_ptr<PostgresStore> PostgresStore::Open(const std::string& conninfo, int poolSize,
                                                   std::string& error) {
    std::unique_ptr<PostgresStore> store(new PostgresStore());
    for (int i = 0; i < std::max(poolSize, 1); ++i) {
        PGconn* connection = Connect(conninfo, error);
        if (connection == nullptr) {
            return nullptr;
        }
        store->all_.push_back(connection);
        if (i == 0) {
            Result schema(PQexec(connection, kSchema));
            if (!schema.Is(PGRES_COMMAND_OK)) {
                error = ConnectionError(connection);
                return nullptr;
            }
            const char* host = PQhost(connection);
            store->description_ = std::string("PostgreSQL database ") + PQdb(connection) + " on " +
                                  (host ? host : "?") + ":" + PQport(connection);
        }
        if (!Prepare(connection, error)) {
            return nullptr;
        }
    }
    store->idle_ = store->all_;
    return store;
}

bool PostgresStore::Submit(const NewScore& entry, Placement& placement, std::string& error) {
    PGconn* connection = Take(error);
    if (connection == nullptr) {
        return false;
    }
    const CalendarKeys keys = CalendarKeys::At(entry.at);
    const std::string score = std::to_string(entry.score);
    const std::string token = std::to_string(entry.token);
    const std::string created = std::to_string(entry.at.time_since_epoch().count());
    const std::string day = std::to_string(keys.day);
    const std::string month = std::to_string(keys.month);
    // The name goes in binary form: its bytes exactly, whatever they are.
    const std::array<const char*, 6> values = {entry.name.data(), score.c_str(), token.c_str(),
                                               created.c_str(),   day.c_str(),   month.c_str()};
    const std::array<int, 6> lengths = {static_cast<int>(entry.name.size()), 0, 0, 0, 0, 0};
    const std::array<int, 6> formats = {1, 0, 0, 0, 0, 0};
    bool ok = false;
    {
        Result result(PQexecPrepared(connection, "submit", 6, values.data(), lengths.data(),
                                     formats.data(), 0));
        if (result.Is(PGRES_TUPLES_OK) && PQntuples(result.get()) == 1) {
            placement.daily = ReadCount(result.get(), 0) + 1;
            placement.monthly = ReadCount(result.get(), 1) + 1;
            placement.allTime = ReadCount(result.get(), 2) + 1;
            ok = true;
        } else {
            error = ConnectionError(connection);
        }
    }
    Give(connection);
    return ok;
}

bool PostgresStore::Top(Period period, Instant now, std::vector<ScoreEntry>& entries,
                        std::string& error) {
    PGconn* connection = Take(error);
    if (connection == nullptr) {
        return false;
    }
    const CalendarKeys keys = CalendarKeys::At(now);
    const std::string key = std::to_string(period == Period::Daily ? keys.day : keys.month);
    const char* value = key.c_str();
    const int count = period == Period::AllTime ? 0 : 1;
    entries.clear();
    bool ok = false;
    {
        // Binary results: the name's raw bytes and the score as a big-endian 64-bit integer.
        Result result(PQexecPrepared(connection, kTopStatement[static_cast<int>(period)], count,
                                     count ? &value : nullptr, nullptr, nullptr, 1));
        if (result.Is(PGRES_TUPLES_OK) && PQnfields(result.get()) == 2) {
            ok = true;
            const int rows = PQntuples(result.get());
            for (int row = 0; row < rows && ok; ++row) {
                if (PQgetlength(result.get(), row, 1) != 8) {
                    error = "PostgreSQL: unexpected score format";
                    ok = false;
                    break;
                }
                ScoreEntry entry;
                entry.name.assign(PQgetvalue(result.get(), row, 0),
                                  static_cast<std::size_t>(PQgetlength(result.get(), row, 0)));
                entry.score = ReadInt64(PQgetvalue(result.get(), row, 1));
                entries.push_back(std::move(entry));
            }
            if (!ok) {
                entries.clear();
            }
        } else {
            error = ConnectionError(connection);
        }
    }
    Give(connection);
    return ok;
}

std::string PostgresStore::Describe() const {
    return description_;
}

PGconn* PostgresStore::Take(std::string& error) {
    PGconn* connection = nullptr;
    {
        std::unique_lock lock(lock_);
        if (!returned_.wait_for(lock, kPoolWait, [this] { return !idle_.empty(); })) {
            error = "PostgreSQL: no free connection within the time limit";
            return nullptr;
        }
        connection = idle_.back();
        idle_.pop_back();
    }
    if (!EnsureConnected(connection, error)) {
        Give(connection);
        return nullptr;
    }
    return connection;
}

void PostgresStore::Give(PGconn* connection) {
    {
        std::lock_guard lock(lock_);
        idle_.push_back(connection);
    }
    returned_.notify_one();
}

}  // namespace crow::server
