#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

// The local list of the 100 best games, kept in "Source/HighScores.bin" and read and written
// through the shared data-file stream. Layout: a 32-bit count, then per record the 32-bit rank
// (1-based position when written), the name as a wide string and the 32-bit score; records best
// first. Main thread only: every operation opens, works and closes the stream within the call.
class HighScoreTable {
public:
    static constexpr int kMaxEntries = 100;
    static constexpr const char* kFileName = "HighScores.bin";
    // A damaged list is kept for inspection under this name followed by the local time it was
    // moved aside, "-YYYYMMDD-HHMMSS", and "-2", "-3", ... when that name is taken: no earlier
    // damaged file is ever replaced.
    static constexpr const char* kDamagedFileName = "HighScores.bin.damaged";
    // The new list is written here first and then renamed over the list.
    static constexpr const char* kTemporaryFileName = "HighScores.bin.tmp";

    struct Entry {
        std::u16string name;
        std::int32_t score = 0;
    };

    // Merges one game into the file: it goes after every entry with a higher or equal score, and
    // the list is cut to 100. The file is replaced atomically, so a failed write leaves the old
    // list intact. A missing file counts as an empty list; a damaged one (shorter than its count,
    // or a negative count) is moved aside and the records read before the damage are kept; one
    // that cannot be read at all (not a regular file, no permission) is moved aside too and
    // counts as an empty list. Returns whether the new list was written; failures are logged.
    static bool AddScore(const std::u16string& name, std::int32_t score);

    // Reads the whole file into three display columns: the stored rank and the score as decimal
    // texts, and the name. Returns false (with the columns empty) when the file is missing,
    // damaged or unreadable; the last two are logged. Only a regular file is opened, so a named
    // pipe in its place never makes this wait.
    static bool LoadForDisplay(std::vector<std::u16string>& ranks,
                               std::vector<std::u16string>& names,
                               std::vector<std::u16string>& scores);

    // Test hook: the clock that dates damaged files (std::time by default; null restores it).
    static void SetClockForTesting(std::function<std::time_t()> clock);

private:
    // Unreadable: something is there but it is not a regular file that can be opened.
    enum class ReadOutcome { Missing, Complete, Damaged, Unreadable };

    // Reads the file into entries; on damage, entries holds the complete records before it.
    static ReadOutcome Read(std::vector<Entry>& entries, std::vector<std::int32_t>* ranks);
    // Writes entries to the temporary file and syncs it; false (temporary file removed) on any
    // failure.
    static bool WriteTemporary(const std::vector<Entry>& entries);
};
