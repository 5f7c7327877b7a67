/*
 * Turns the player's settings into text and back, and treats a damaged file as a whole. Load reads
 * the file into a bounded buffer and Parse fills a scratch object line by line. The first bad line
 * makes Load log the reason and return the defaults. Save goes the other way: Format builds the
 * whole text in memory, which then replaces the old file in one step. DefaultPath can be empty,
 * and both Load and Save check for that.
 */
#include "app/Settings.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "app/AtomicFile.h"
#include "app/ErrorLog.h"
#include "app/RegularFile.h"
#include "app/UserFolder.h"

namespace {

namespace fs = std::filesystem;

// A settings file is a few dozen bytes; anything much larger is not one.
constexpr std::size_t kMaxFileBytes = 4096;

void LogIgnored(const fs::path& path, const std::string& why) {
    ErrorLog::Log("Settings - Ignoring " + path.string() + " (" + why + "); using the defaults");
}

// Carriage returns count as blanks, so a file with CRLF line ends parses the same. Text of nothing
// but blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The whole text must be the number: "0.5x" stops before the end and is refused. The range test is
// written as a negation so that "nan", which from_chars accepts, fails too. volume is written only
// on success.
bool ParseVolume(std::string_view text, float& volume) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || stop != end || !(value >= 0.0f && value <= 1.0f)) {
        return false;
    }
    volume = value;
    return true;
}

bool ParseFlag(std::string_view text, bool& flag) {
    if (text != "0" && text != "1") {
        return false;
    }
    flag = text == "1";
    return true;
}

// Reads the lines into settings; the reason the text is damaged, or empty when it is not.
std::string Parse(std::string_view text, Settings& settings) {
    int number = 0;
    while (!text.empty()) {
        // Blank and comment lines count too, so the number in the log matches the line in an
        // editor.
        ++number;
        const std::size_t newline = text.find('\n');
        const std::string_view line =
            Trim(text.substr(0, newline == std::string_view::npos ? text.size() : newline));
        // A last line without a newline leaves nothing, which ends the loop.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Only the first '=' splits the line; later ones belong to the value. If a key is
        // repeated, the last line wins.
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return "line " + std::to_string(number) + " is not key=value";
        }
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        // A key this version does not know is skipped: a later version may have written it.
        bool valid = true;
        if (key == "volume") {
            valid = ParseVolume(value, settings.volume);
        } else if (key == "muted") {
            valid = ParseFlag(value, settings.muted);
        }
        if (!valid) {
            return "line " + std::to_string(number) + " has a bad " + std::string(key);
        }
    }
    return {};
}

// Two decimals are kept, so 0.126 is saved as 0.13. to_chars writes a point in every locale, as
// from_chars expects, and the byte held back from it leaves room for the terminator.
std::string Format(const Settings& settings) {
    char volume[16] = {};
    const auto written = std::to_chars(volume, volume + sizeof(volume) - 1, settings.volume,
                                       std::chars_format::fixed, 2);
    *written.ptr = '\0';
    return std::string("# Crow of Tarnvik: master volume 0 to 1, muted 0 or 1\nvolume=") + volume +
           "\nmuted=" + (settings.muted ? "1" : "0") + "\n";
}

}  // namespace

fs::path Settings::DefaultPath() {
    const fs::path folder = UserFolder("XDG_CONFIG_HOME", ".config");
    return folder.empty() ? fs::path() : folder / "settings";
}

Settings Settings::Load(const fs::path& path) {
    Settings defaults;
    if (path.empty()) {
        return defaults;
    }
    std::error_code error;
    // Only a missing file is quiet, as on a first run; other trouble goes on to the open below and
    // is logged there.
    if (fs::status(path, error).type() == fs::file_type::not_found) {
        return defaults;
    }
    std::FILE* file = OpenRegularFileForReading(path.string());
    if (file == nullptr) {
        LogIgnored(path, "not a readable regular file");
        return defaults;
    }
    // One byte more than the limit, so that a full buffer shows the file is too large: 4096 bytes
    // pass, 4097 do not.
    std::string text(kMaxFileBytes + 1, '\0');
    const std::size_t length = std::fread(text.data(), 1, text.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        LogIgnored(path, "cannot be read");
        return defaults;
    }
    if (length > kMaxFileBytes) {
        LogIgnored(path, "larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return defaults;
    }
    text.resize(length);
    // Parse writes values as it meets them, so it gets its own object; a good volume above a bad
    // muted line must not leak into the result.
    Settings read;
    const std::string damage = Parse(text, read);
    if (!damage.empty()) {
        LogIgnored(path, damage);
        return defaults;
    }
    return read;
}

bool Settings::Save(const fs::path& path) const {
    if (path.empty()) {
        ErrorLog::Log("Settings - Couldn't save: neither XDG_CONFIG_HOME nor HOME names a folder");
        return false;
    }
    // The old file is replaced only by one whose every byte is on disk.
    if (!ReplaceFileAtomically(path, Format(*this))) {
        ErrorLog::Log("Settings - Couldn't write " + path.string() + "; the old settings are kept");
        return false;
    }
    return true;
}
