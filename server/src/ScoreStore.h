#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Clock.h"

namespace crow::server {

// Each list holds this many entries; a place beyond it is reported as kListLength + 1.
inline constexpr int kListLength = 100;

// The three lists: entries of the current UTC day, of the current UTC month, and of all time.
enum class Period { Daily, Monthly, AllTime };

// One row of a list, as stored: the name's bytes unchanged.
struct ScoreEntry {
    std::string name;
    std::int64_t score = 0;
};

// A finished game to store. `token` is the client's random number, kept with the entry;
// `address` is the client's, counted for the per-address limit and shown to moderators;
// `submissionId`, when not empty, names the submission so that a re-send is recognised.
struct NewScore {
    std::string name;
    std::int64_t score = 0;
    std::int64_t token = 0;
    Instant at;
    std::string address;
    std::string submissionId;
};

// A stored entry as moderators see it.
struct StoredScore {
    std::int64_t id = 0;
    std::string name;
    std::int64_t score = 0;
    std::string address;
    Instant at;
};

// What became of a submission.
enum class SubmitOutcome {
    Stored,
    Repeated,  // its submission id was seen before (kept or removed): nothing new is stored
    Limited,   // its address already made the limit's number of submissions in the last minute
    Failed,
};

// 1-based places of a new entry on the three lists; kListLength + 1 when it is not listed.
struct Placement {
    int daily = 0;
    int monthly = 0;
    int allTime = 0;
};

// Durable storage of scores. Lists are ordered by score, highest first; equal scores by earlier
// submission (then by order of arrival). Implementations are safe to call from many threads.
class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    // Stores `entry` durably and reports its places among the entries of its own day and month
    // and of all time, unless its address already made `perMinute` submissions in the 60 seconds
    // before it (0: no limit). The count is kept in the database, so every service instance on
    // it shares it; a refused submission is not counted. A submission whose id was stored before
    // (even if its entry was removed since) is Repeated: `placement` is what the first one was
    // answered, nothing is stored and the limit is neither applied nor charged. Failed leaves
    // `error` set and nothing stored.
    virtual SubmitOutcome Submit(const NewScore& entry, int perMinute, Placement& placement,
                                 std::string& error) = 0;

    // Fills `entries` with the best kListLength entries of the period that contains `now`, best
    // first. Returns false with `error` set on a storage failure.
    virtual bool Top(Period period, Instant now, std::vector<ScoreEntry>& entries,
                     std::string& error) = 0;

    // Fills `entries` with the `count` most recently stored entries, newest first.
    virtual bool Recent(int count, std::vector<StoredScore>& entries, std::string& error) = 0;

    // Removes the entry with `id` (RemoveId) or every entry under `name` (RemoveName) from all
    // lists at once, keeping a tombstone of each in the table of removed entries, and fills
    // `removed` with what was removed (empty when nothing matched).
    virtual bool RemoveId(std::int64_t id, Instant now, std::vector<StoredScore>& removed,
                          std::string& error) = 0;
    virtual bool RemoveName(const std::string& name, Instant now, std::vector<StoredScore>& removed,
                            std::string& error) = 0;

    // Says which storage this is, for the log (never contains a password).
    virtual std::string Describe() const = 0;
};

}  // namespace crow::server
