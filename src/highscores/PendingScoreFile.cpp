/*
 * Keeps the waiting games as text that is read, changed in memory and written back whole. Add and
 * Remove both start with Load and finish with Save, so no list is held between calls. Load gets
 * its games from Read, which passes the bytes through Parse, and a non-empty damage string is the
 * signal that the file must be moved aside before it is used again. Format and Parse are the two
 * halves of the file format and have to change together. The clock that dates damaged files is the
 * one piece of state shared by all instances.
 */
#include "highscores/PendingScoreFile.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <utility>

#include "app/AtomicFile.h"
#include "app/ErrorLog.h"
#include "app/RegularFile.h"
#include "app/UserFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader =
    "# Crow of Tarnvik: finished games not yet on the online high-score lists\n";
constexpr std::string_view kVersionKey = "version=";
constexpr const char* kLog = "Pending Scores - ";

// An empty function means std::time, which is why Load tests it before calling it.
std::function<std::time_t()>& Clock() {
    static std::function<std::time_t()> clock;
    return clock;
}

// The space counts as printable, so names keep theirs readable. '%' does not, because it marks an
// escape and would be ambiguous if written as it is.
bool Printable(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F && byte != '%';
}

// For example, the bytes 'A', '%', 0xE9 become "A%25%E9". A newline turns into %0A, so a name can
// never break its line in two.
std::string EscapeName(const std::string& name) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : name) {
        // The cast matters where char is signed: a byte such as 0xE9 would otherwise be negative
        // and index outside kDigits.
        const auto byte = static_cast<unsigned char>(c);
        if (Printable(byte)) {
            text.push_back(c);
        } else {
            text.push_back('%');
            text.push_back(kDigits[byte >> 4]);
            text.push_back(kDigits[byte & 0xF]);
        }
    }
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Strict inverse of EscapeName: a raw byte that should have been escaped fails the whole name. On
// false, name may hold the part decoded so far.
bool UnescapeName(std::string_view text, std::string& name) {
    name.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte != '%') {
            if (!Printable(byte)) {
                return false;
            }
            name.push_back(text[i]);
            continue;
        }
        // Both digits must exist: "%41" has size 3 and passes with i = 0, while "%4" has size 2
        // and fails.
        if (i + 2 >= text.size()) {
            return false;
        }
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        // "E9" gives 14 * 16 + 9 = 233. The loop's own increment steps over the '%', so only the
        // two digits are skipped here.
        name.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return true;
}

// The whole text must be one decimal number within 32 bits. "-5" is accepted; "+5", "12x", an
// empty field and 2147483648 are not.
bool ParseNumber(std::string_view text, std::int32_t& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc{} && stop == end;
}

// Cuts the next field, up to one space, off the front of line.
std::string_view TakeField(std::string_view& line) {
    // Without a space the whole rest is the field and line becomes empty. Two spaces in a row
    // yield an empty field, which ParseNumber then rejects.
    const std::size_t space = line.find(' ');
    const std::string_view field = line.substr(0, space);
    line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    return field;
}

// The name comes last and is not cut by TakeField, so its spaces survive: after the id, "905000
// 1234 Ann Smith" leaves "Ann Smith". An empty name is valid.
bool ParseGame(std::string_view line, PendingScore& score) {
    const std::string_view id = TakeField(line);
    const std::string_view points = TakeField(line);
    const std::string_view random = TakeField(line);
    score.submissionId = std::string(id);
    return PendingScoreFile::IsSubmissionId(score.submissionId) &&
           ParseNumber(points, score.score) && ParseNumber(random, score.randomNumber) &&
           UnescapeName(line, score.name);
}

// The id is written unescaped, and Parse takes the line back only if the id passes IsSubmissionId.
std::string Format(const std::vector<PendingScore>& scores) {
    std::string text = kHeader;
    text += std::string(kVersionKey) + std::to_string(PendingScoreFile::kVersion) + "\n";
    for (const PendingScore& score : scores) {
        text += score.submissionId + " " + std::to_string(score.score) + " " +
                std::to_string(score.randomNumber) + " " + EscapeName(score.name) + "\n";
    }
    return text;
}

// The games of text; damage says why it is damaged (empty when it is not). The games of the good
// lines are kept either way, each id once.
std::vector<PendingScore> Parse(std::string_view text, std::string& damage) {
    std::vector<PendingScore> scores;
    std::unordered_set<std::string> ids;
    bool versionSeen = false;
    int number = 0;
    while (!text.empty()) {
        // Skipped lines are counted too, so the number in the damage text matches the line in an
        // editor.
        ++number;
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string where = "line " + std::to_string(number);
        // The version must precede every game, so a file of another version yields no games at
        // all.
        if (!versionSeen) {
            if (line != std::string(kVersionKey) + std::to_string(PendingScoreFile::kVersion)) {
                damage = where + " is not version=" + std::to_string(PendingScoreFile::kVersion);
                return scores;
            }
            versionSeen = true;
            continue;
        }
        PendingScore score;
        if (!ParseGame(line, score)) {
            // Only the first bad line is reported, but reading goes on to save the good lines
            // after it.
            if (damage.empty()) {
                damage = where + " is not a game";
            }
            continue;
        }
        // A repeated id is dropped without counting as damage. The set copies the id before the
        // game is moved from.
        if (ids.insert(score.submissionId).second) {
            scores.push_back(std::move(score));
        }
    }
    // Reached by an empty file or one with nothing but comments, which therefore counts as damaged
    // rather than as an empty queue.
    if (!versionSeen && damage.empty()) {
        damage = "no version line";
    }
    return scores;
}

}  // namespace

fs::path PendingScoreFile::DefaultPath() {
    const fs::path folder = UserFolder("XDG_DATA_HOME", ".local/share");
    return folder.empty() ? fs::path() : folder / kFileName;
}

PendingScoreFile::PendingScoreFile(fs::path file) : path(std::move(file)) {}

void PendingScoreFile::SetClockForTesting(std::function<std::time_t()> clock) {
    Clock() = std::move(clock);
}

bool PendingScoreFile::IsSubmissionId(const std::string& text) {
    if (text.size() != 32) {
        return false;
    }
    for (const char c : text) {
        if (HexValue(c) < 0) {
            return false;
        }
    }
    return true;
}

std::vector<PendingScore> PendingScoreFile::Read(std::string& damage) const {
    damage.clear();
    std::error_code error;
    // symlink_status does not follow links, so a dangling link is not mistaken for a missing file.
    // Any error other than "not found" falls through to the open below.
    if (path.empty() || fs::symlink_status(path, error).type() == fs::file_type::not_found) {
        return {};
    }
    std::FILE* file = OpenRegularFileForReading(path.string());
    if (file == nullptr) {
        damage = "not a readable regular file";
        return {};
    }
    // One byte beyond the limit is requested, so a file of exactly kMaxFileBytes is accepted and a
    // longer one shows itself without being read to its end.
    std::string text(kMaxFileBytes + 1, '\0');
    const std::size_t length = std::fread(text.data(), 1, text.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        damage = "cannot be read";
        return {};
    }
    if (length > kMaxFileBytes) {
        damage = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return {};
    }
    // Cuts off the zero bytes of the unused buffer, which Parse would otherwise take for a bad
    // line.
    text.resize(length);
    return Parse(text, damage);
}

std::vector<PendingScore> PendingScoreFile::Load() const {
    std::string damage;
    std::vector<PendingScore> scores = Read(damage);
    if (damage.empty()) {
        return scores;
    }
    // Kept for inspection instead of being overwritten: a score in it may be the player's only
    // record of a game.
    const fs::path aside = FreeDamagedPath(path, Clock() ? Clock()() : std::time(nullptr));
    // The move has to come before Save, which replaces whatever is at path.
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        ErrorLog::Log(std::string(kLog) + path.string() + " (" + damage +
                      ") couldn't be moved aside; no score is sent from it");
        return {};
    }
    ErrorLog::Log(std::string(kLog) + path.string() + " is damaged (" + damage + "); moved to " +
                  aside.filename().string() + ", kept " + std::to_string(scores.size()) +
                  " scores");
    if (!scores.empty()) {
        Save(scores);
    }
    return scores;
}

bool PendingScoreFile::Save(const std::vector<PendingScore>& scores) const {
    if (path.empty()) {
        ErrorLog::Log(std::string(kLog) +
                      "Couldn't save: neither XDG_DATA_HOME nor HOME names a folder");
        return false;
    }
    // An empty queue is stored as no file. Removing a file that is already gone sets no error and
    // counts as success.
    if (scores.empty()) {
        std::error_code error;
        fs::remove(path, error);
        if (error) {
            ErrorLog::Log(std::string(kLog) + "Couldn't remove " + path.string() + ": " +
                          error.message());
            return false;
        }
        return true;
    }
    if (!ReplaceFileAtomically(path, Format(scores))) {
        ErrorLog::Log(std::string(kLog) + "Couldn't write " + path.string() +
                      "; the old queue is kept");
        return false;
    }
    return true;
}

bool PendingScoreFile::Add(const PendingScore& score) const {
    std::vector<PendingScore> scores = Load();
    bool replaced = false;
    for (PendingScore& queued : scores) {
        if (queued.submissionId == score.submissionId) {
            // Overwriting in place keeps the game's turn in the queue. Parse leaves each id once,
            // so at most one entry matches.
            queued = score;
            replaced = true;
        }
    }
    if (!replaced) {
        scores.push_back(score);
    }
    return Save(scores);
}

bool PendingScoreFile::Remove(const std::string& submissionId) const {
    std::vector<PendingScore> scores = Load();
    const std::size_t before = scores.size();
    std::erase_if(scores,
                  [&](const PendingScore& queued) { return queued.submissionId == submissionId; });
    // An id that is not queued succeeds without a write.
    return scores.size() == before || Save(scores);
}
