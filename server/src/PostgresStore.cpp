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
constexpr Oid kTextOid = 25;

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
    // Tables made by earlier versions gain the newer columns. ALTER TABLE locks the table
    // exclusively even when it changes nothing, which would deadlock with another instance
    // already serving (its submission statement reads the table, then inserts); so it runs only
    // when a column is missing.
    "DO $$ BEGIN"
    " IF NOT EXISTS (SELECT 1 FROM information_schema.columns WHERE table_schema ="
    " current_schema() AND table_name = 'highscores' AND column_name = 'placed_alltime') THEN"
    " ALTER TABLE highscores"
    " ADD COLUMN IF NOT EXISTS address TEXT NOT NULL DEFAULT '',"
    " ADD COLUMN IF NOT EXISTS submission_id TEXT,"
    " ADD COLUMN IF NOT EXISTS placed_daily INTEGER NOT NULL DEFAULT 0,"
    " ADD COLUMN IF NOT EXISTS placed_monthly INTEGER NOT NULL DEFAULT 0,"
    " ADD COLUMN IF NOT EXISTS placed_alltime INTEGER NOT NULL DEFAULT 0;"
    " END IF;"
    " END $$;"
    "CREATE UNIQUE INDEX IF NOT EXISTS highscores_submission ON highscores (submission_id);"
    // Tombstones of removed entries, so that a removal is remembered.
    "CREATE TABLE IF NOT EXISTS removed_scores ("
    " id BIGINT PRIMARY KEY,"
    " name BYTEA NOT NULL,"
    " score BIGINT NOT NULL,"
    " token BIGINT NOT NULL,"
    " created_us BIGINT NOT NULL,"
    " address TEXT NOT NULL,"
    " submission_id TEXT UNIQUE,"
    " placed_daily INTEGER NOT NULL,"
    " placed_monthly INTEGER NOT NULL,"
    " placed_alltime INTEGER NOT NULL,"
    " removed_us BIGINT NOT NULL);"
    // The last minute's accepted submissions per client address, shared by every instance.
    "CREATE TABLE IF NOT EXISTS recent_submissions ("
    " address TEXT NOT NULL,"
    " created_us BIGINT NOT NULL);"
    "CREATE INDEX IF NOT EXISTS recent_submissions_address"
    " ON recent_submissions (address, created_us);"
    "CREATE INDEX IF NOT EXISTS recent_submissions_age ON recent_submissions (created_us);"
    "COMMIT;";

// The per-address count: one address's submissions take turns (across every instance, through a
// transaction-scoped advisory lock), so that two of them cannot both see room for one more.
const char* const kLimitLockSql = "SELECT pg_advisory_xact_lock(86420002, hashtext($1))";
const char* const kLimitCountSql =
    "SELECT count(*) FROM recent_submissions WHERE address = $1 AND created_us > $2";
const char* const kLimitNoteSql =
    "INSERT INTO recent_submissions (address, created_us) VALUES ($1, $2)";
// A submission id is looked up, under a lock on it, among the kept entries and the tombstones.
const char* const kRepeatLockSql = "SELECT pg_advisory_xact_lock(86420003, hashtext($1))";
const char* const kRepeatSql =
    "SELECT placed_daily, placed_monthly, placed_alltime FROM highscores WHERE submission_id = $1"
    " UNION ALL SELECT placed_daily, placed_monthly, placed_alltime FROM removed_scores"
    " WHERE submission_id = $1 LIMIT 1";
const char* const kLimitPruneSql = "DELETE FROM recent_submissions WHERE created_us <= $1";

constexpr std::int64_t kLimitWindowUs = 60'000'000;

const char* const kStoredColumns = "id, name, score, address, created_us";

// Counts, per list, the current top entries that rank before the entry and inserts it with the
// places it is answered (kept for a re-send of the same submission). The
// counting subqueries see the table as it was when the statement began, without the new row, and
// every row they see arrived before it; so equal scores made at the same moment or earlier rank
// first. Reading only the top rows keeps the work bounded.
std::string SubmitSql() {
    const std::string limit = std::to_string(kListLength);
    const std::string before =
        " t WHERE t.score > $2 OR (t.score = $2 AND t.created_us <= $4)) + 1";
    const std::string order = " ORDER BY score DESC, created_us, id LIMIT " + limit + ")";
    return "WITH ranks AS (SELECT"
           " (SELECT count(*) FROM (SELECT score, created_us FROM highscores WHERE day_key = $5" +
           order + before +
           " AS d, (SELECT count(*) FROM (SELECT score, created_us FROM highscores WHERE"
           " month_key = $6" +
           order + before +
           " AS m, (SELECT count(*) FROM (SELECT score, created_us FROM highscores" + order +
           before +
           " AS a),"
           " added AS (INSERT INTO highscores"
           " (name, score, token, created_us, day_key, month_key, address, submission_id,"
           " placed_daily, placed_monthly, placed_alltime)"
           " SELECT $1, $2, $3, $4, $5, $6, $7, $8, d, m, a FROM ranks RETURNING id)"
           " SELECT d, m, a, (SELECT id FROM added) FROM ranks";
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
    const std::array<Oid, 8> submitTypes = {kByteaOid, kInt8Oid, kInt8Oid, kInt8Oid,
                                            kInt4Oid,  kInt4Oid, kTextOid, kTextOid};
    const std::array<Oid, 1> topTypes = {kInt4Oid};
    const std::array<Oid, 2> limitTypes = {kTextOid, kInt8Oid};
    const std::array<Oid, 1> pruneTypes = {kInt8Oid};
    struct Statement {
        const char* name;
        std::string sql;
        int count;
        const Oid* types;
    };
    const std::array<Statement, 10> statements = {{
        {"submit", SubmitSql(), 8, submitTypes.data()},
        {"repeat_lock", kRepeatLockSql, 1, limitTypes.data()},
        {"repeat", kRepeatSql, 1, limitTypes.data()},
        {"limit_lock", kLimitLockSql, 1, limitTypes.data()},
        {"limit_count", kLimitCountSql, 2, limitTypes.data()},
        {"limit_note", kLimitNoteSql, 2, limitTypes.data()},
        {"limit_prune", kLimitPruneSql, 1, pruneTypes.data()},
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

// Runs prepared statement `name` with text parameters; results in text form.
Result RunPrepared(PGconn* connection, const char* name,
                   std::initializer_list<std::string> params) {
    std::vector<const char*> values;
    for (const std::string& param : params) {
        values.push_back(param.c_str());
    }
    return Result(PQexecPrepared(connection, name, static_cast<int>(values.size()), values.data(),
                                 nullptr, nullptr, 0));
}

bool RunCommand(PGconn* connection, const char* sql, std::string& error) {
    Result result(PQexec(connection, sql));
    if (!result.Is(PGRES_COMMAND_OK)) {
        error = ConnectionError(connection);
        return false;
    }
    return true;
}

// Reads rows of kStoredColumns in binary form.
bool ReadStored(const PGresult* result, std::vector<StoredScore>& entries, std::string& error) {
    entries.clear();
    for (int row = 0; row < PQntuples(result); ++row) {
        for (int column : {0, 2, 4}) {
            if (PQgetlength(result, row, column) != 8) {
                error = "PostgreSQL: unexpected number format";
                entries.clear();
                return false;
            }
        }
        StoredScore entry;
        entry.id = ReadInt64(PQgetvalue(result, row, 0));
        entry.name.assign(PQgetvalue(result, row, 1),
                          static_cast<std::size_t>(PQgetlength(result, row, 1)));
        entry.score = ReadInt64(PQgetvalue(result, row, 2));
        entry.address.assign(PQgetvalue(result, row, 3),
                             static_cast<std::size_t>(PQgetlength(result, row, 3)));
        entry.at = Instant(std::chrono::microseconds(ReadInt64(PQgetvalue(result, row, 4))));
        entries.push_back(std::move(entry));
    }
    return true;
}

// Moves the entries that `where` ($1) picks into the tombstones, marked removed at $2.
std::string RemoveSql(const char* where) {
    return std::string("WITH gone AS (DELETE FROM highscores WHERE ") + where +
           " RETURNING id, name, score, token, created_us, address, submission_id, placed_daily,"
           " placed_monthly, placed_alltime)"
           " INSERT INTO removed_scores (id, name, score, token, created_us, address,"
           " submission_id, placed_daily, placed_monthly, placed_alltime, removed_us)"
           " SELECT id, name, score, token, created_us, address, submission_id, placed_daily,"
           " placed_monthly, placed_alltime, $2 FROM gone RETURNING " +
           kStoredColumns;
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

SubmitOutcome PostgresStore::Submit(const NewScore& entry, int perMinute, Placement& placement,
                                    std::string& error) {
    PGconn* connection = Take(error);
    if (connection == nullptr) {
        return SubmitOutcome::Failed;
    }
    SubmitOutcome outcome = SubmitOutcome::Failed;
    if (perMinute > 0 || !entry.submissionId.empty()) {
        outcome = CheckedInsert(connection, entry, perMinute, placement, error);
    } else if (Insert(connection, entry, placement, error)) {
        outcome = SubmitOutcome::Stored;
    }
    const std::int64_t now = entry.at.time_since_epoch().count();
    std::int64_t due = nextPrune_.load();
    if (perMinute > 0 && outcome == SubmitOutcome::Stored && now >= due &&
        nextPrune_.compare_exchange_strong(due, now + kLimitWindowUs)) {
        // Counts older than the window no longer matter; a failure here costs only space.
        Result pruned(
            RunPrepared(connection, "limit_prune", {std::to_string(now - kLimitWindowUs)}));
    }
    Give(connection);
    return outcome;
}

SubmitOutcome PostgresStore::CheckedInsert(pg_conn* connection, const NewScore& entry,
                                           int perMinute, Placement& placement,
                                           std::string& error) {
    const std::int64_t now = entry.at.time_since_epoch().count();
    if (!RunCommand(connection, "BEGIN", error)) {
        return SubmitOutcome::Failed;
    }
    // Every transaction takes the id's lock before the address's, so none waits in a circle.
    const SubmitOutcome outcome = [&] {
        if (!entry.submissionId.empty()) {
            Result locked(RunPrepared(connection, "repeat_lock", {entry.submissionId}));
            Result seen(RunPrepared(connection, "repeat", {entry.submissionId}));
            if (!locked.Is(PGRES_TUPLES_OK) || !seen.Is(PGRES_TUPLES_OK)) {
                error = ConnectionError(connection);
                return SubmitOutcome::Failed;
            }
            if (PQntuples(seen.get()) == 1) {
                placement = {ReadCount(seen.get(), 0), ReadCount(seen.get(), 1),
                             ReadCount(seen.get(), 2)};
                return SubmitOutcome::Repeated;
            }
        }
        if (perMinute > 0) {
            Result locked(RunPrepared(connection, "limit_lock", {entry.address}));
            Result counted(RunPrepared(connection, "limit_count",
                                       {entry.address, std::to_string(now - kLimitWindowUs)}));
            if (!locked.Is(PGRES_TUPLES_OK) || !counted.Is(PGRES_TUPLES_OK) ||
                PQntuples(counted.get()) != 1) {
                error = ConnectionError(connection);
                return SubmitOutcome::Failed;
            }
            if (ReadCount(counted.get(), 0) >= perMinute) {
                return SubmitOutcome::Limited;
            }
            Result noted(
                RunPrepared(connection, "limit_note", {entry.address, std::to_string(now)}));
            if (!noted.Is(PGRES_COMMAND_OK)) {
                error = ConnectionError(connection);
                return SubmitOutcome::Failed;
            }
        }
        return Insert(connection, entry, placement, error) &&
                       RunCommand(connection, "COMMIT", error)
                   ? SubmitOutcome::Stored
                   : SubmitOutcome::Failed;
    }();
    if (outcome != SubmitOutcome::Stored) {
        std::string ignored;
        RunCommand(connection, "ROLLBACK", ignored);
    }
    return outcome;
}

bool PostgresStore::Insert(pg_conn* connection, const NewScore& entry, Placement& placement,
                           std::string& error) {
    const CalendarKeys keys = CalendarKeys::At(entry.at);
    const std::string score = std::to_string(entry.score);
    const std::string token = std::to_string(entry.token);
    const std::string created = std::to_string(entry.at.time_since_epoch().count());
    const std::string day = std::to_string(keys.day);
    const std::string month = std::to_string(keys.month);
    // The name goes in binary form: its bytes exactly, whatever they are. No submission id is
    // NULL, which the unique index lets any number of entries have.
    const std::array<const char*, 8> values = {
        entry.name.data(),     score.c_str(),
        token.c_str(),         created.c_str(),
        day.c_str(),           month.c_str(),
        entry.address.c_str(), entry.submissionId.empty() ? nullptr : entry.submissionId.c_str()};
    const std::array<int, 8> lengths = {static_cast<int>(entry.name.size()), 0, 0, 0, 0, 0, 0, 0};
    const std::array<int, 8> formats = {1, 0, 0, 0, 0, 0, 0, 0};
    Result result(
        PQexecPrepared(connection, "submit", 8, values.data(), lengths.data(), formats.data(), 0));
    if (!result.Is(PGRES_TUPLES_OK) || PQntuples(result.get()) != 1) {
        error = ConnectionError(connection);
        return false;
    }
    placement.daily = ReadCount(result.get(), 0);
    placement.monthly = ReadCount(result.get(), 1);
    placement.allTime = ReadCount(result.get(), 2);
    return true;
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

bool PostgresStore::Recent(int count, std::vector<StoredScore>& entries, std::string& error) {
    const std::string limit = std::to_string(std::max(count, 0));
    const std::string sql =
        std::string("SELECT ") + kStoredColumns + " FROM highscores ORDER BY id DESC LIMIT $1";
    const char* value = limit.c_str();
    return Query(sql, {kInt8Oid}, {value}, {0}, {0}, entries, error);
}

bool PostgresStore::RemoveId(std::int64_t id, Instant now, std::vector<StoredScore>& removed,
                             std::string& error) {
    const std::string key = std::to_string(id);
    const std::string at = std::to_string(now.time_since_epoch().count());
    return Query(RemoveSql("id = $1"), {kInt8Oid, kInt8Oid}, {key.c_str(), at.c_str()}, {0, 0},
                 {0, 0}, removed, error);
}

bool PostgresStore::RemoveName(const std::string& name, Instant now,
                               std::vector<StoredScore>& removed, std::string& error) {
    const std::string at = std::to_string(now.time_since_epoch().count());
    return Query(RemoveSql("name = $1"), {kByteaOid, kInt8Oid}, {name.data(), at.c_str()},
                 {static_cast<int>(name.size()), 0}, {1, 0}, removed, error);
}

bool PostgresStore::Query(const std::string& sql, const std::vector<unsigned>& types,
                          const std::vector<const char*>& values, const std::vector<int>& lengths,
                          const std::vector<int>& formats, std::vector<StoredScore>& entries,
                          std::string& error) {
    PGconn* connection = Take(error);
    if (connection == nullptr) {
        return false;
    }
    bool ok = false;
    {
        Result result(PQexecParams(connection, sql.c_str(), static_cast<int>(values.size()),
                                   types.data(), values.data(), lengths.data(), formats.data(), 1));
        if (result.Is(PGRES_TUPLES_OK) && PQnfields(result.get()) == 5) {
            ok = ReadStored(result.get(), entries, error);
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
