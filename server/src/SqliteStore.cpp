/*
 * Keeps the scores in one SQLite file, written through a single connection and listed through a
 * pool of others. A submission queues itself, and one of the waiting threads writes the whole
 * queue in one transaction, so that many submissions share one commit; the others sleep until
 * their outcome is filled in. List requests borrow a pooled connection and do not wait for the
 * write lock, while moderation runs on the writer connection under that lock. The submitting
 * thread lets go of the queue lock before a batch takes the write lock, so new submissions can
 * queue up during the disk work.
 */
#include "SqliteStore.h"

#include <sqlite3.h>

#include <array>
#include <cstdlib>

#include "CalendarKeys.h"
#include "SqliteCheckpointer.h"

namespace crow::server {

namespace {

// Bounded wait for a lock held by another connection (or another process on the same file).
constexpr int kBusyTimeoutMs = 5000;

// The write-ahead log is cut back to this many bytes whenever it starts over. When readers hold
// it back until it reaches kWalRestartPages pages (16 MiB), the writer itself waits for them to
// move on (within the busy timeout), so that it can start over instead of growing.
constexpr sqlite3_int64 kWalSizeLimit = 4 * 1024 * 1024;
// Eight times SqliteCheckpointer::kCheckpointPages, so the writer steps in only after the
// background passes have failed to let the log start over.
constexpr int kWalRestartPages = 4000;

// Runs at every start, hence IF NOT EXISTS throughout. Each list index begins with the list's key,
// if it has one, and goes on in list order, so the best rows can be read from it without sorting
// the table. Names are blobs, which compare byte by byte. The columns that highscores lacks here
// come from kAddedColumns, in a new file as well.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS highscores ("
    " id INTEGER PRIMARY KEY,"
    " name BLOB NOT NULL,"
    " score INTEGER NOT NULL,"
    " token INTEGER NOT NULL,"
    " created_us INTEGER NOT NULL,"
    " day_key INTEGER NOT NULL,"
    " month_key INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS highscores_daily"
    " ON highscores (day_key, score DESC, created_us, id);"
    "CREATE INDEX IF NOT EXISTS highscores_monthly"
    " ON highscores (month_key, score DESC, created_us, id);"
    "CREATE INDEX IF NOT EXISTS highscores_alltime"
    " ON highscores (score DESC, created_us, id);"
    // Tombstones of removed entries, so that a removal is remembered.
    "CREATE TABLE IF NOT EXISTS removed_scores ("
    " id INTEGER PRIMARY KEY,"
    " name BLOB NOT NULL,"
    " score INTEGER NOT NULL,"
    " token INTEGER NOT NULL,"
    " created_us INTEGER NOT NULL,"
    " address TEXT NOT NULL,"
    " submission_id TEXT UNIQUE,"
    " placed_daily INTEGER NOT NULL,"
    " placed_monthly INTEGER NOT NULL,"
    " placed_alltime INTEGER NOT NULL,"
    " removed_us INTEGER NOT NULL);"
    // The last minute's accepted submissions per client address, shared by every process on
    // the file.
    "CREATE TABLE IF NOT EXISTS recent_submissions ("
    " address TEXT NOT NULL,"
    " created_us INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS recent_submissions_address"
    " ON recent_submissions (address, created_us);"
    "CREATE INDEX IF NOT EXISTS recent_submissions_age ON recent_submissions (created_us);";

// Columns that files made by earlier versions gain (SQLite has no ADD COLUMN IF NOT EXISTS).
const char* const kAddedColumns[][2] = {
    {"address", "TEXT NOT NULL DEFAULT ''"},
    {"submission_id", "TEXT"},
    {"placed_daily", "INTEGER NOT NULL DEFAULT 0"},
    {"placed_monthly", "INTEGER NOT NULL DEFAULT 0"},
    {"placed_alltime", "INTEGER NOT NULL DEFAULT 0"},
};
// Has to run after AddColumns, because submission_id does not exist in the table before that.
const char* const kAfterColumnsSql =
    "CREATE UNIQUE INDEX IF NOT EXISTS highscores_submission ON highscores (submission_id)";

// A submission id among the kept entries and the tombstones.
const char* const kRepeatSql =
    "SELECT placed_daily, placed_monthly, placed_alltime FROM highscores WHERE submission_id = ?1"
    " UNION ALL SELECT placed_daily, placed_monthly, placed_alltime FROM removed_scores"
    " WHERE submission_id = ?1 LIMIT 1";

// One minute in microseconds, the unit of created_us.
constexpr sqlite3_int64 kLimitWindowUs = 60'000'000;

// Select reads these columns by position, so a change of order here needs the same change there.
const char* const kStoredColumns = "id, name, score, address, created_us";

// Counts, per list, the entries among the current top ones that rank before a new entry with
// score ?1 made at ?2: higher scores, and equal scores made earlier or at the same moment (those
// arrived first). Reading only the top rows keeps the work bounded however large the table grows;
// when all of them rank before the new entry it is not listed.
std::string PlacesSql() {
    // The answer is one row with the daily, monthly and all-time counts. With scores 900, 500, 500
    // on a list, a later 500 counts 3 and gets place 4. A full list that ranks wholly before the
    // entry counts 100, which becomes 101, the value for not listed.
    const std::string limit = std::to_string(kListLength);
    const std::string before = " WHERE score > ?1 OR (score = ?1 AND created_us <= ?2))";
    // Must be the same order as in TopSql and the indexes, or the places reported would disagree
    // with the lists shown. The last parenthesis closes the inner query; the one in `before`
    // closes the count around it.
    const std::string order = " ORDER BY score DESC, created_us, id LIMIT " + limit + ")";
    return "SELECT"
           " (SELECT count(*) FROM (SELECT score, created_us FROM highscores WHERE day_key = ?3" +
           order + before +
           ", (SELECT count(*) FROM (SELECT score, created_us FROM highscores WHERE month_key = "
           "?4" +
           order + before + ", (SELECT count(*) FROM (SELECT score, created_us FROM highscores" +
           order + before;
}

// `where` goes into the SQL as it stands, so it has to be fixed text of this file, with values
// left to bound parameters.
std::string TopSql(const char* where) {
    return std::string("SELECT name, score FROM highscores") + where +
           " ORDER BY score DESC, created_us, id LIMIT " + std::to_string(kListLength);
}

// Adds the kAddedColumns that the highscores table lacks.
bool AddColumns(sqlite3* db, char*& message) {
    // Checking column by column lets a file that has some of them already gain just the rest. The
    // NOT NULL definitions carry a default because SQLite demands one when such a column is added.
    for (const auto& [column, definition] : kAddedColumns) {
        int present = 0;
        // Without captures the lambda converts to the plain function pointer that SQLite takes, so
        // the count travels through `out`. Returning anything but 0 would abort the query.
        const auto readCount = [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : 0;
            return 0;
        };
        const std::string has =
            std::string("SELECT count(*) FROM pragma_table_info('highscores') WHERE name = '") +
            column + "'";
        const std::string add =
            std::string("ALTER TABLE highscores ADD COLUMN ") + column + " " + definition;
        // SQLite allocates `message` on failure; Connect reports it and frees it.
        if (sqlite3_exec(db, has.c_str(), readCount, &present, &message) != SQLITE_OK ||
            (present == 0 &&
             sqlite3_exec(db, add.c_str(), nullptr, nullptr, &message) != SQLITE_OK)) {
            return false;
        }
    }
    return true;
}

// The length is passed along, so the text needs no terminator, and an empty string is bound as
// empty text, not NULL, as the NOT NULL address columns require.
void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

// Resets a statement when leaving the scope that used it, so the next use starts clean.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        // A statement left in the middle of its rows would keep its read snapshot open, and old
        // snapshots hold back the copying of the log.
        sqlite3_reset(statement_);
        // Resetting alone keeps the bound values. The insert leaves its submission id unbound when
        // there is none and counts on NULL there; without this line it would store the previous
        // submission's id again.
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

// Runs after every commit of the writer with the log's length in pages, in place of SQLite's
// automatic checkpoint, which would copy the log in the committing request's time: the
// checkpointer's thread copies it.
int AfterCommit(void* checkpointer, sqlite3* db, const char* schema, int pages) {
    // Commits run under writeLock_, as Committed requires. At 499 pages Committed returns without
    // asking for a pass, from 500 to 3999 it asks for one, and from 4000 on the checkpoint runs
    // here, in the committing thread.
    if (pages >= kWalRestartPages) {
        sqlite3_wal_checkpoint_v2(db, schema, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    } else {
        static_cast<SqliteCheckpointer*>(checkpointer)->Committed(pages);
    }
    // The commit has already taken effect, yet an error returned here would make COMMIT report
    // failure. So a checkpoint that did not succeed is left to a later commit.
    return SQLITE_OK;
}

}  // namespace

// A database handle with its prepared statements. The writer prepares everything but `top`, a
// reader nothing but `top`; the rest stay null.
struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* savepoint = nullptr;
    sqlite3_stmt* release = nullptr;
    sqlite3_stmt* rollbackTo = nullptr;
    sqlite3_stmt* places = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* repeat = nullptr;
    sqlite3_stmt* limitCount = nullptr;
    sqlite3_stmt* limitNote = nullptr;
    sqlite3_stmt* limitPrune = nullptr;
    std::array<sqlite3_stmt*, 3> top{};  // indexed by Period

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        // Statements go first, since sqlite3_close refuses to close a handle that still has any.
        // Finalizing null does nothing, so a connection whose setup failed halfway is cleaned up
        // in the same way.
        for (sqlite3_stmt* statement :
             {begin, commit, rollback, savepoint, release, rollbackTo, places, insert, repeat,
              limitCount, limitNote, limitPrune, top[0], top[1], top[2]}) {
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
    }

    // The persistent flag tells SQLite that the statement will be kept for long and reused. On
    // failure `statement` is left null.
    bool Prepare(const std::string& sql, sqlite3_stmt*& statement, std::string& error) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                               nullptr) != SQLITE_OK) {
            error = Error("prepare");
            return false;
        }
        return true;
    }

    // Runs a statement that returns no rows.
    bool Run(sqlite3_stmt* statement, std::string& error) {
        StatementUse use(statement);
        if (sqlite3_step(statement) != SQLITE_DONE) {
            // The statement's own SQL says which step failed, so the text begins like "SQLite:
            // COMMIT: ".
            error = Error(sqlite3_sql(statement));
            return false;
        }
        return true;
    }

    // sqlite3_errmsg speaks of the latest call on the connection, so this has to come before any
    // other call on it.
    std::string Error(const char* what) const {
        return std::string("SQLite: ") + what + ": " + sqlite3_errmsg(db);
    }
};

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {}

// Defined here because destroying the owned connections needs the complete Connection type, which
// only this file has.
SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string& error) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(path));
    // The writer comes first: it creates the file, turns on write-ahead logging and makes the
    // tables, and the checkpointer expects to find a file in that mode.
    store->writer_ = store->Connect(true, error);
    if (!store->writer_) {
        return nullptr;
    }
    store->checkpointer_ = SqliteCheckpointer::Start(path, store->writeLock_, error);
    if (!store->checkpointer_) {
        return nullptr;
    }
    // Installed last, as it hands SQLite a bare pointer to the checkpointer; no commit may run on
    // the writer after that object is gone. Setting a hook also replaces SQLite's automatic
    // checkpoint.
    sqlite3_wal_hook(store->writer_->db, AfterCommit, store->checkpointer_.get());
    return store;
}

// Opens a connection and prepares its statements. A reader makes no tables and depends on the
// writer having been connected before. On failure the unique_ptr closes whatever was opened.
std::unique_ptr<SqliteStore::Connection> SqliteStore::Connect(bool writer,
                                                              std::string& error) const {
    auto connection = std::make_unique<Connection>();
    // Each connection is used by one thread at a time (the store's locks see to it), so SQLite's
    // own per-connection mutex is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // A failed open usually still yields a handle, which holds the message and must be closed; it
    // is null when memory ran out.
    if (sqlite3_open_v2(path_.c_str(), &connection->db, flags, nullptr) != SQLITE_OK) {
        error = "SQLite: cannot open " + path_ + ": " +
                (connection->db ? sqlite3_errmsg(connection->db) : "out of memory");
        return nullptr;
    }
    sqlite3_busy_timeout(connection->db, kBusyTimeoutMs);
    if (writer) {
        sqlite3_stmt* mode = nullptr;
        if (!connection->Prepare("PRAGMA journal_mode=WAL", mode, error)) {
            return nullptr;
        }
        const unsigned char* text =
            sqlite3_step(mode) == SQLITE_ROW ? sqlite3_column_text(mode, 0) : nullptr;
        const std::string journal = text ? reinterpret_cast<const char*>(text) : "";
        sqlite3_finalize(mode);
        if (journal != "wal") {
            error = "SQLite: " + path_ + " cannot use write-ahead logging (journal mode \"" +
                    journal + "\")";
            return nullptr;
        }
        char* message = nullptr;
        // Both settings belong to the connection, not the file, so they are made at each start.
        // FULL syncs the log at every commit, so that an entry reported as stored survives a power
        // cut.
        const std::string pragmas =
            "PRAGMA synchronous=FULL; PRAGMA journal_size_limit=" + std::to_string(kWalSizeLimit) +
            ";";
        if (sqlite3_exec(connection->db, pragmas.c_str(), nullptr, nullptr, &message) !=
                SQLITE_OK ||
            sqlite3_exec(connection->db, kSchema, nullptr, nullptr, &message) != SQLITE_OK ||
            !AddColumns(connection->db, message) ||
            sqlite3_exec(connection->db, kAfterColumnsSql, nullptr, nullptr, &message) !=
                SQLITE_OK) {
            error = std::string("SQLite: cannot set up ") + path_ + ": " +
                    (message ? message : sqlite3_errmsg(connection->db));
            sqlite3_free(message);
            return nullptr;
        }
        // Preparing looks up tables and columns, so it has to follow the setup above. BEGIN
        // IMMEDIATE takes the write lock at once: the wait for another process happens there, not
        // halfway through a batch.
        if (!connection->Prepare("BEGIN IMMEDIATE", connection->begin, error) ||
            !connection->Prepare("COMMIT", connection->commit, error) ||
            !connection->Prepare("ROLLBACK", connection->rollback, error) ||
            !connection->Prepare("SAVEPOINT submission", connection->savepoint, error) ||
            !connection->Prepare("RELEASE submission", connection->release, error) ||
            !connection->Prepare("ROLLBACK TO submission", connection->rollbackTo, error) ||
            !connection->Prepare(PlacesSql(), connection->places, error) ||
            !connection->Prepare("INSERT INTO highscores"
                                 " (name, score, token, created_us, day_key, month_key, address,"
                                 " submission_id, placed_daily, placed_monthly, placed_alltime)"
                                 " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                                 connection->insert, error) ||
            !connection->Prepare(kRepeatSql, connection->repeat, error) ||
            !connection->Prepare("SELECT count(*) FROM recent_submissions"
                                 " WHERE address = ?1 AND created_us > ?2",
                                 connection->limitCount, error) ||
            !connection->Prepare("INSERT INTO recent_submissions (address, created_us)"
                                 " VALUES (?1, ?2)",
                                 connection->limitNote, error) ||
            !connection->Prepare("DELETE FROM recent_submissions WHERE created_us <= ?1",
                                 connection->limitPrune, error)) {
            return nullptr;
        }
    } else {
        if (!connection->Prepare(TopSql(" WHERE day_key = ?1"),
                                 connection->top[static_cast<int>(Period::Daily)], error) ||
            !connection->Prepare(TopSql(" WHERE month_key = ?1"),
                                 connection->top[static_cast<int>(Period::Monthly)], error) ||
            !connection->Prepare(TopSql(""), connection->top[static_cast<int>(Period::AllTime)],
                                 error)) {
            return nullptr;
        }
    }
    return connection;
}

SubmitOutcome SqliteStore::Submit(const NewScore& entry, int perMinute, Placement& placement,
                                  std::string& error) {
    // Lives on this thread's stack while the queue and a batch point to it. That holds because the
    // function does not return before `done` is set, after which nobody uses the pointer.
    Pending mine;
    mine.entry = &entry;
    mine.perMinute = perMinute;
    std::unique_lock lock(queueLock_);
    ++submitting_;
    queue_.push_back(&mine);
    // Submissions that arrive while a batch is written wait for it; the first of them to see
    // the writer free then writes all that have queued up, its own among them.
    while (!mine.done) {
        if (writing_) {
            written_.wait(lock);
            continue;
        }
        // While nobody writes, a submission that is not done is still in queue_, so the swap below
        // is sure to take this thread's own. If B, C and D queue up while A writes, the first of
        // them to wake writes all three with one commit.
        writing_ = true;
        std::vector<Pending*> batch;
        batch.swap(queue_);
        // Released for the disk work, so that other threads can queue up meanwhile.
        lock.unlock();
        WriteBatch(batch);
        lock.lock();
        for (Pending* pending : batch) {
            pending->done = true;
        }
        writing_ = false;
        // All are woken: those of the batch return, and one of those that queued up since becomes
        // the next writer. Waking a single thread might pick one that merely returns and leave the
        // others asleep.
        written_.notify_all();
    }
    --submitting_;
    placement = mine.placement;
    error = std::move(mine.error);
    return mine.outcome;
}

// Writes the batch in one transaction and fills in outcome, placement and error of each
// submission. Holding the lock throughout keeps out removals and the checkpointer's final copy. If
// the transaction cannot begin, the loop is skipped and the whole batch fails.
void SqliteStore::WriteBatch(const std::vector<Pending*>& batch) {
    std::lock_guard lock(writeLock_);
    Connection& db = *writer_;
    std::string error;
    bool ok = db.Run(db.begin, error);
    for (std::size_t i = 0; ok && i < batch.size(); ++i) {
        Pending& pending = *batch[i];
        // Each submission in a savepoint of its own, so that one that fails or is refused
        // leaves nothing behind while the others of the batch are kept.
        ok = db.Run(db.savepoint, error);
        if (ok) {
            pending.outcome =
                StoreOne(*pending.entry, pending.perMinute, pending.placement, pending.error);
            // A stored entry just has its savepoint released. Any other outcome is rolled back
            // first and then released too, because ROLLBACK TO leaves the savepoint open. Stored,
            // Limited, Stored thus commits two entries. If SQLite has already ended the
            // transaction there is no savepoint left, so the rollback is not tried.
            ok = (pending.outcome == SubmitOutcome::Stored ||
                  (!sqlite3_get_autocommit(db.db) && db.Run(db.rollbackTo, error))) &&
                 db.Run(db.release, error);
        }
        // SQLite may have rolled the whole transaction back after a failure.
        ok = ok && !sqlite3_get_autocommit(db.db);
    }
    // The waiting threads see their outcome only after this function returns, so Stored is not
    // answered before the commit has succeeded.
    if (ok && db.Run(db.commit, error)) {
        return;
    }
    // Empty when no statement of the batch itself failed but the transaction was found to have
    // ended.
    if (error.empty()) {
        error = db.Error("batch");
    }
    // Nothing of the batch is kept, and a repeat or a refusal may have been judged by entries
    // that are now gone: each submission fails.
    if (!sqlite3_get_autocommit(db.db)) {
        // A string of its own, so that a failing rollback does not overwrite the first cause.
        std::string ignored;
        db.Run(db.rollback, ignored);
    }
    for (Pending* pending : batch) {
        pending->outcome = SubmitOutcome::Failed;
        // A submission that failed by itself keeps its own message; the others get the batch's.
        if (pending->error.empty()) {
            pending->error = error;
        }
    }
}

// Handles one submission inside the transaction and savepoint of WriteBatch, with the write lock
// held. The repeat check comes first, so a re-send is neither counted nor limited. The places are
// worked out before the insert, or the entry would count itself. Whatever was written before a
// failure is undone by the caller's rollback.
SubmitOutcome SqliteStore::StoreOne(const NewScore& entry, int perMinute, Placement& placement,
                                    std::string& error) {
    const CalendarKeys keys = CalendarKeys::At(entry.at);
    const sqlite3_int64 created = entry.at.time_since_epoch().count();
    Connection& db = *writer_;
    bool ok = true;
    bool limited = false;
    if (!entry.submissionId.empty()) {
        StatementUse use(db.repeat);
        BindText(db.repeat, 1, entry.submissionId);
        const int step = sqlite3_step(db.repeat);
        if (step == SQLITE_ROW) {
            // The places saved with the first submission, not worked out anew, though the lists
            // may have changed since.
            placement = {sqlite3_column_int(db.repeat, 0), sqlite3_column_int(db.repeat, 1),
                         sqlite3_column_int(db.repeat, 2)};
            return SubmitOutcome::Repeated;
        }
        if (step != SQLITE_DONE) {
            error = db.Error("repeat");
            return SubmitOutcome::Failed;
        }
    }
    if (perMinute > 0) {
        // BEGIN IMMEDIATE holds the file's write lock, so the count cannot change under us.
        ok = false;
        {
            StatementUse use(db.limitCount);
            BindText(db.limitCount, 1, entry.address);
            sqlite3_bind_int64(db.limitCount, 2, created - kLimitWindowUs);
            if (sqlite3_step(db.limitCount) == SQLITE_ROW) {
                // With a limit of 30, 29 earlier submissions let this one through as the
                // thirtieth, and 30 refuse it. One made exactly 60 seconds before is no longer
                // counted, since the query asks for later times only.
                limited = sqlite3_column_int64(db.limitCount, 0) >= perMinute;
                ok = !limited;
            } else {
                error = db.Error("limit");
            }
        }
        if (ok) {
            // Noted in the same savepoint as the entry, so a submission that fails later on is not
            // charged.
            StatementUse use(db.limitNote);
            BindText(db.limitNote, 1, entry.address);
            sqlite3_bind_int64(db.limitNote, 2, created);
            ok = sqlite3_step(db.limitNote) == SQLITE_DONE;
            if (!ok) {
                error = db.Error("limit");
            }
        }
        // Clears old rows about once a minute instead of with every submission. The write lock
        // guards nextPrune_.
        if (ok && created >= nextPrune_) {
            // Counts older than the window no longer matter.
            StatementUse use(db.limitPrune);
            // The delete takes times up to this bound and the count takes those after it, so no
            // row that counts for this submission is removed.
            sqlite3_bind_int64(db.limitPrune, 1, created - kLimitWindowUs);
            ok = sqlite3_step(db.limitPrune) == SQLITE_DONE;
            nextPrune_ = created + kLimitWindowUs;
            if (!ok) {
                error = db.Error("limit");
            }
        }
    }
    if (ok) {
        ok = false;
        StatementUse use(db.places);
        sqlite3_bind_int64(db.places, 1, entry.score);
        sqlite3_bind_int64(db.places, 2, created);
        sqlite3_bind_int(db.places, 3, keys.day);
        sqlite3_bind_int(db.places, 4, keys.month);
        if (sqlite3_step(db.places) == SQLITE_ROW) {
            // The query counts the entries ahead, so an empty list gives place 1.
            placement.daily = sqlite3_column_int(db.places, 0) + 1;
            placement.monthly = sqlite3_column_int(db.places, 1) + 1;
            placement.allTime = sqlite3_column_int(db.places, 2) + 1;
            ok = true;
        } else {
            error = db.Error("ranking");
        }
    }
    if (ok) {
        StatementUse use(db.insert);
        // SQLITE_TRANSIENT: SQLite copies the bytes. A non-null pointer keeps an empty name an
        // empty blob rather than NULL.
        sqlite3_bind_blob(db.insert, 1, entry.name.data(), static_cast<int>(entry.name.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(db.insert, 2, entry.score);
        sqlite3_bind_int64(db.insert, 3, entry.token);
        sqlite3_bind_int64(db.insert, 4, created);
        sqlite3_bind_int(db.insert, 5, keys.day);
        sqlite3_bind_int(db.insert, 6, keys.month);
        BindText(db.insert, 7, entry.address);
        // No submission id is NULL, which the unique index lets any number of entries have.
        if (!entry.submissionId.empty()) {
            BindText(db.insert, 8, entry.submissionId);
        }
        // Kept with the entry, and copied to its tombstone on removal, so that a re-send can be
        // given the same answer later.
        sqlite3_bind_int(db.insert, 9, placement.daily);
        sqlite3_bind_int(db.insert, 10, placement.monthly);
        sqlite3_bind_int(db.insert, 11, placement.allTime);
        ok = sqlite3_step(db.insert) == SQLITE_DONE;
        if (!ok) {
            error = db.Error("insert");
        }
    }
    if (ok) {
        return SubmitOutcome::Stored;
    }
    // A refusal by the limit also leaves `ok` false; `limited` tells it from a storage error.
    return limited ? SubmitOutcome::Limited : SubmitOutcome::Failed;
}

bool SqliteStore::Top(Period period, Instant now, std::vector<ScoreEntry>& entries,
                      std::string& error) {
    // A connection of its own gives the query a steady snapshot under write-ahead logging, so it
    // need not wait for a batch being written.
    std::unique_ptr<Connection> reader = TakeReader(error);
    if (!reader) {
        return false;
    }
    const CalendarKeys keys = CalendarKeys::At(now);
    // Connect fills the array by the same cast, so the enum's values are the indexes.
    sqlite3_stmt* statement = reader->top[static_cast<int>(period)];
    entries.clear();
    bool ok = true;
    {
        // The inner scope ends before the connection goes back to the pool, so the statement is
        // reset before another thread can take it.
        StatementUse use(statement);
        if (period == Period::Daily) {
            sqlite3_bind_int(statement, 1, keys.day);
        } else if (period == Period::Monthly) {
            sqlite3_bind_int(statement, 1, keys.month);
        }
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            ScoreEntry row;
            const void* bytes = sqlite3_column_blob(statement, 0);
            const int length = sqlite3_column_bytes(statement, 0);
            // SQLite returns null for a blob of no bytes; the name then stays empty.
            if (bytes != nullptr) {
                row.name.assign(static_cast<const char*>(bytes), static_cast<std::size_t>(length));
            }
            row.score = sqlite3_column_int64(statement, 1);
            entries.push_back(std::move(row));
        }
        if (step != SQLITE_DONE) {
            error = reader->Error("list");
            // A list broken off by an error is emptied, so the caller does not get part of one.
            entries.clear();
            ok = false;
        }
    }
    ReturnReader(std::move(reader));
    return ok;
}

bool SqliteStore::Recent(int count, std::vector<StoredScore>& entries, std::string& error) {
    const std::string sql =
        std::string("SELECT ") + kStoredColumns + " FROM highscores ORDER BY id DESC LIMIT ?1";
    // Uses the writer connection, so it waits for a batch under way. The order is by id, that is
    // by arrival, and not by the time of the game. SQLite reads a negative limit as no limit.
    std::lock_guard lock(writeLock_);
    return Select(
        sql, [count](sqlite3_stmt* s) { sqlite3_bind_int(s, 1, count); }, entries, error);
}

bool SqliteStore::RemoveId(std::int64_t id, Instant now, std::vector<StoredScore>& removed,
                           std::string& error) {
    return Remove(
        "id = ?1", [id](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, id); }, now, removed, error);
}

bool SqliteStore::RemoveName(const std::string& name, Instant now,
                             std::vector<StoredScore>& removed, std::string& error) {
    return Remove(
        "name = ?1",
        [&name](sqlite3_stmt* s) {
            // Bound as a blob because SQLite treats a text and a blob as different even when their
            // bytes agree; a text here would match no name.
            sqlite3_bind_blob(s, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        },
        now, removed, error);
}

// `where` becomes part of both statements, so they pick the same rows; its value is ?1, bound by
// `bind`, and ?2 is the time of removal. When nothing matches, both do nothing, the commit
// succeeds and the result is true with `removed` empty.
bool SqliteStore::Remove(const char* where, const std::function<void(sqlite3_stmt*)>& bind,
                         Instant now, std::vector<StoredScore>& removed, std::string& error) {
    const sqlite3_int64 at = now.time_since_epoch().count();
    const auto bindBoth = [&](sqlite3_stmt* s) {
        bind(s);
        sqlite3_bind_int64(s, 2, at);
    };
    // The tombstones first, then the entries they copy, in one transaction.
    const std::string copy = std::string(
                                 "INSERT INTO removed_scores (id, name, score, token, created_us,"
                                 " address, submission_id, placed_daily, placed_monthly,"
                                 " placed_alltime, removed_us)"
                                 " SELECT id, name, score, token, created_us, address,"
                                 " submission_id, placed_daily, placed_monthly, placed_alltime, ?2"
                                 " FROM highscores WHERE ") +
                             where + " RETURNING " + kStoredColumns;
    // Has no ?2, so it is run with `bind` alone. The rows in recent_submissions stay, and a
    // removed entry still counts towards its address's limit.
    const std::string erase = std::string("DELETE FROM highscores WHERE ") + where;
    std::lock_guard lock(writeLock_);
    Connection& db = *writer_;
    if (!db.Run(db.begin, error)) {
        return false;
    }
    // Select wants a list to fill, but this DELETE returns no rows.
    std::vector<StoredScore> none;
    if (Select(copy, bindBoth, removed, error) && Select(erase, bind, none, error) &&
        db.Run(db.commit, error)) {
        return true;
    }
    // The copy may have filled the list already, while the rollback leaves the entries where they
    // are.
    removed.clear();
    if (!sqlite3_get_autocommit(db.db)) {
        std::string ignored;
        db.Run(db.rollback, ignored);
    }
    return false;
}

// Prepares, runs and drops a statement on the writer connection, so the caller must hold
// writeLock_. It serves changes as well as queries: stepping to the end completes an INSERT with
// RETURNING and collects its rows.
bool SqliteStore::Select(const std::string& sql, const std::function<void(sqlite3_stmt*)>& bind,
                         std::vector<StoredScore>& entries, std::string& error) {
    Connection& db = *writer_;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        error = db.Error("prepare");
        return false;
    }
    bind(statement);
    entries.clear();
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        StoredScore entry;
        entry.id = sqlite3_column_int64(statement, 0);
        const void* bytes = sqlite3_column_blob(statement, 1);
        if (bytes != nullptr) {
            entry.name.assign(static_cast<const char*>(bytes),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
        }
        entry.score = sqlite3_column_int64(statement, 2);
        const unsigned char* address = sqlite3_column_text(statement, 3);
        entry.address = address ? reinterpret_cast<const char*>(address) : "";
        entry.at = Instant(std::chrono::microseconds(sqlite3_column_int64(statement, 4)));
        entries.push_back(std::move(entry));
    }
    const bool ok = step == SQLITE_DONE;
    if (!ok) {
        // Read before sqlite3_finalize, while the message is still that of the failed step.
        error = db.Error("query");
        entries.clear();
    }
    sqlite3_finalize(statement);
    return ok;
}

// Waits for passes requested before the call; those requested during the wait are not waited for.
void SqliteStore::WaitForCheckpoints() {
    checkpointer_->WaitIdle();
}

// Counts the threads inside Submit, whether waiting, writing or about to return.
std::size_t SqliteStore::Submitting() {
    std::lock_guard lock(queueLock_);
    return submitting_;
}

std::string SqliteStore::Describe() const {
    return "SQLite " + path_;
}

std::unique_ptr<SqliteStore::Connection> SqliteStore::TakeReader(std::string& error) {
    {
        // The lock covers just the look into the pool. Opening a connection may take a while and
        // is done without it, so it does not hold up other readers.
        std::lock_guard lock(readersLock_);
        if (!idleReaders_.empty()) {
            std::unique_ptr<Connection> reader = std::move(idleReaders_.back());
            idleReaders_.pop_back();
            return reader;
        }
    }
    // The pool grows to the number of threads that fetch at once, which the HTTP server bounds.
    return Connect(false, error);
}

// Takes the connection back, also after a failed query, and keeps it open for a later TakeReader.
void SqliteStore::ReturnReader(std::unique_ptr<Connection> reader) {
    std::lock_guard lock(readersLock_);
    idleReaders_.push_back(std::move(reader));
}

}  // namespace crow::server
