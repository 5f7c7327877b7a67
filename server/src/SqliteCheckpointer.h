#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace crow::server {

// Copies a SQLite file's write-ahead log back into the file on a thread and connection of its
// own, so that a committing writer does not wait for that copy and the sync of the file. The
// writer reports each commit's log length (Committed); once the log holds kCheckpointPages pages,
// a pass copies it and syncs the file beside the writer, which goes on appending, then holds the
// writer off (its lock, `writeLock`) just long enough to copy and sync the few frames appended
// meanwhile. The log has then been copied whole, so the writer's next transaction starts it over
// from the beginning. Readers that hold old snapshots keep frames from being copied.
class SqliteCheckpointer {
public:
    // 2 MiB of 4 KiB pages: with the frames appended during a pass, the log stays within the
    // size it is cut back to, so that the writer keeps overwriting the same file.
    static constexpr int kCheckpointPages = 500;

    // Opens its own connection to the file at `path` (in WAL mode already) and starts the
    // thread. Returns null with `error` set when the file cannot be opened.
    static std::unique_ptr<SqliteCheckpointer> Start(const std::string& path, std::mutex& writeLock,
                                                     std::string& error);
    // Finishes the pass under way and stops the thread.
    ~SqliteCheckpointer();
    SqliteCheckpointer(const SqliteCheckpointer&) = delete;
    SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

    // Called by the writer, with `writeLock` held, after each commit with the log's length in
    // pages.
    void Committed(int logPages);

    // Returns once the passes asked for by earlier commits have finished.
    void WaitIdle();

private:
    SqliteCheckpointer(sqlite3* db, std::mutex& writeLock);
    void Run();
    // Returns the value of asked_ that the pass covers.
    std::uint64_t Pass();

    sqlite3* db_;
    std::mutex& writeLock_;
    std::mutex lock_;  // taken after writeLock_ when both are held
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::uint64_t asked_ = 0;  // under lock_: commits that asked for a pass
    std::uint64_t done_ = 0;   // under lock_: the value of asked_ that the last pass covered
    bool stopping_ = false;    // under lock_
    std::thread thread_;
};

}  // namespace crow::server
