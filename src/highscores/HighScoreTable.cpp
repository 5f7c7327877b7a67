#include "highscores/HighScoreTable.h"

#include <cstdio>
#include <filesystem>

#include "app/AtomicFile.h"
#include "app/DataFile.h"
#include "app/DataPath.h"
#include "app/ErrorLog.h"
#include "app/WideString.h"

namespace {

// The platform path of a file in the data folder, as the data-file stream opens it.
std::string PathOf(const std::string& name) {
    return DataPath("Source\\" + name);
}

std::function<std::time_t()>& Clock() {
    static std::function<std::time_t()> clock;
    return clock;
}

// A name for the damaged list that no entry of the data folder has yet: the base name, the local
// time and, when that is taken too, a counter.
std::string FreeDamagedFileName() {
    const std::time_t now = Clock() ? Clock()() : std::time(nullptr);
    return FreeDamagedPath(PathOf(HighScoreTable::kFileName), now).filename().string();
}

// How a list that cannot be used is described in the log.
std::string Problem(bool damaged) {
    return std::string(HighScoreTable::kFileName) +
           (damaged ? " is damaged" : " is not a readable regular file");
}

}  // namespace

void HighScoreTable::SetClockForTesting(std::function<std::time_t()> clock) {
    Clock() = std::move(clock);
}

HighScoreTable::ReadOutcome HighScoreTable::Read(std::vector<Entry>& entries,
                                                 std::vector<std::int32_t>* ranks) {
    entries.clear();
    // Looked at before opening: only a regular file is a list, and a named pipe in its place
    // must not be waited on.
    std::error_code error;
    const auto type = std::filesystem::status(PathOf(kFileName), error).type();
    if (type == std::filesystem::file_type::not_found) {
        return ReadOutcome::Missing;
    }
    if (type != std::filesystem::file_type::regular ||
        !OpenDataFile(kFileName, DataFileMode::Read)) {
        CloseDataFile();
        return ReadOutcome::Unreadable;
    }
    std::int32_t count = 0;
    ReadInt32(count);
    if (!DataFileGood() || count < 0) {
        CloseDataFile();
        return ReadOutcome::Damaged;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t rank = 0;
        Entry entry;
        ReadInt32(rank);
        ReadString(entry.name);
        ReadInt32(entry.score);
        // A record counts only when all three fields were there; a file cut inside a record
        // keeps the records before it.
        if (!DataFileGood()) {
            CloseDataFile();
            return ReadOutcome::Damaged;
        }
        entries.push_back(std::move(entry));
        if (ranks != nullptr) {
            ranks->push_back(rank);
        }
    }
    CloseDataFile();
    return ReadOutcome::Complete;
}

bool HighScoreTable::WriteTemporary(const std::vector<Entry>& entries) {
    const auto count = static_cast<std::int32_t>(entries.size());
    OpenDataFile(kTemporaryFileName, DataFileMode::Write);
    WriteInt32(count);
    for (std::int32_t i = 0; i < count; ++i) {
        WriteInt32(i + 1);
        WriteString(entries[static_cast<std::size_t>(i)].name);
        WriteInt32(entries[static_cast<std::size_t>(i)].score);
    }
    // The list may only replace the old one once every byte is on disk.
    const bool written = SyncDataFile();
    CloseDataFile();
    if (!written) {
        std::remove(PathOf(kTemporaryFileName).c_str());
    }
    return written;
}

bool HighScoreTable::AddScore(const std::u16string& name, std::int32_t score) {
    std::vector<Entry> old;
    const ReadOutcome outcome = Read(old, nullptr);

    std::vector<Entry> merged;
    merged.reserve(old.size() + 1);
    bool inserted = false;
    for (Entry& entry : old) {
        // Strictly greater: an equal score keeps its older entries ahead of it.
        if (!inserted && score > entry.score) {
            merged.push_back({name, score});
            inserted = true;
        }
        merged.push_back(std::move(entry));
    }
    if (!inserted) {
        merged.push_back({name, score});
    }
    if (merged.size() > static_cast<std::size_t>(kMaxEntries)) {
        merged.resize(static_cast<std::size_t>(kMaxEntries));
    }

    if (!WriteTemporary(merged)) {
        ErrorLog::Log(std::string("High Score Table - Couldn't write ") + kTemporaryFileName +
                      "; the old list is kept");
        return false;
    }
    const std::string listPath = PathOf(kFileName);
    if (outcome == ReadOutcome::Damaged || outcome == ReadOutcome::Unreadable) {
        // Keep what was there for inspection instead of overwriting the only copy.
        const std::string aside = FreeDamagedFileName();
        const bool damaged = outcome == ReadOutcome::Damaged;
        if (std::rename(listPath.c_str(), PathOf(aside).c_str()) != 0) {
            std::remove(PathOf(kTemporaryFileName).c_str());
            ErrorLog::Log("High Score Table - " + Problem(damaged) +
                          "; couldn't move it aside, the score was not saved");
            return false;
        }
        ErrorLog::Log("High Score Table - " + Problem(damaged) + "; moved to " + aside + ", kept " +
                      std::to_string(old.size()) + " records");
    }
    if (std::rename(PathOf(kTemporaryFileName).c_str(), listPath.c_str()) != 0) {
        std::remove(PathOf(kTemporaryFileName).c_str());
        ErrorLog::Log(std::string("High Score Table - Couldn't replace ") + kFileName);
        return false;
    }
    return true;
}

bool HighScoreTable::LoadForDisplay(std::vector<std::u16string>& ranks,
                                    std::vector<std::u16string>& names,
                                    std::vector<std::u16string>& scores) {
    ranks.clear();
    names.clear();
    scores.clear();
    std::vector<Entry> entries;
    std::vector<std::int32_t> storedRanks;
    const ReadOutcome outcome = Read(entries, &storedRanks);
    if (outcome == ReadOutcome::Damaged || outcome == ReadOutcome::Unreadable) {
        ErrorLog::Log("High Score Table - " + Problem(outcome == ReadOutcome::Damaged) +
                      "; the local list is not shown");
    }
    if (outcome != ReadOutcome::Complete) {
        return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The rank shown is the stored one, not the position in the file.
        ranks.push_back(Widen(std::to_string(storedRanks[i])));
        names.push_back(std::move(entries[i].name));
        scores.push_back(Widen(std::to_string(entries[i].score)));
    }
    return true;
}
