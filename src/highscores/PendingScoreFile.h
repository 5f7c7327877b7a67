#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// One finished game that has not reached the online lists yet: what its submission sends.
struct PendingScore {
    std::string submissionId;  // the game's id (NewSubmissionId), the same at every re-send
    std::string name;          // the name as sent: the low byte of each typed UTF-16 unit
    std::int32_t score = 0;
    std::int32_t randomNumber = 0;  // the "randomfield" drawn when the game ended

    bool operator==(const PendingScore&) const = default;
};

// The queue of games waiting to be sent, kept in a small text file in the player's data folder:
//
//     # Crow of Tarnvik: finished games not yet on the online high-score lists
//     version=1
//     0f3a...e1 905000 1234 Ann Smith
//
// After the version line, one game a line: the submission id (32 hex digits), the score and the
// random number in decimal, and the name's bytes to the end of the line, with '%' and every byte
// outside printable ASCII written as %XX. Lines starting with '#' are skipped. The oldest game
// comes first. Main thread only: each operation reads or replaces the whole file within the call.
class PendingScoreFile {
public:
    static constexpr const char* kFileName = "pending-scores";
    static constexpr int kVersion = 1;
    // A queue file is a few hundred bytes a game; anything larger is not one.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // ${XDG_DATA_HOME}/crow-of-tarnvik/pending-scores, or
    // ${HOME}/.local/share/crow-of-tarnvik/pending-scores when XDG_DATA_HOME is unset, empty or
    // not an absolute path. Empty when neither gives a folder.
    static std::filesystem::path DefaultPath();

    explicit PendingScoreFile(std::filesystem::path path);

    // The games in the queue, oldest first; none when the file is missing. A damaged file (a
    // line that is not a game, another version, too large) or one that cannot be read (a folder,
    // a named pipe) is moved aside as "pending-scores.damaged-YYYYMMDD-HHMMSS" with a log line,
    // and the games of its good lines are written back. A game whose id came earlier is dropped.
    std::vector<PendingScore> Load() const;
    // Adds the game at the end, or, when a game with its id is queued already, puts it in that
    // one's place. False (logged) when the file could not be written; it is then left as it was.
    bool Add(const PendingScore& score) const;
    // Takes the game with that id out of the queue; the file goes when the queue is empty. False
    // (logged) when the file could not be changed.
    bool Remove(const std::string& submissionId) const;

    const std::filesystem::path& Path() const { return path; }

    // Whether text is a submission id: exactly 32 hex digits.
    static bool IsSubmissionId(const std::string& text);

    // Test hook: the clock that dates damaged files (std::time by default; null restores it).
    static void SetClockForTesting(std::function<std::time_t()> clock);

private:
    // The games of the file and, when it cannot be used as it is, why (empty: it can).
    std::vector<PendingScore> Read(std::string& damage) const;
    // Replaces the file with these games (removes it when there are none).
    bool Save(const std::vector<PendingScore>& scores) const;

    std::filesystem::path path;
};
