/*
 * Turns a moderator's argument list into one listing or removal on the score store. Run checks the
 * subcommand and its value, passes the remaining arguments to the settings parser, and opens the
 * store only once both are accepted, so a mistyped command leaves the stored scores alone.
 * Listings go to out, argument errors to errors, and removals and storage failures to the log.
 */
#include "AdminCommand.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <memory>

#include "StoreFactory.h"

namespace crow::server {

namespace {

constexpr int kDefaultListCount = 50;

// Splits the microsecond count into whole seconds for the calendar and a remainder for the six
// decimals: 1,500,000 gives 1970-01-01T00:00:01.500000Z.
std::string UtcTime(Instant at) {
    const auto micros = at.time_since_epoch().count();
    const std::time_t seconds = static_cast<std::time_t>(micros / 1'000'000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(micros % 1'000'000));
    return text;
}

// A name on one line of a listing: printable ASCII as it is, other bytes and the backslash as
// \xNN.
std::string ShownName(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        // A plain char may be negative, and %02x would then print a sign-extended value too long
        // for the buffer.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, as \x5c, so a name that contains the text \x09 can't be
        // mistaken for one with a real tab.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            shown += c;
        } else {
            // Backslash, x, two digits and the terminating zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            shown += hex;
        }
    }
    return shown;
}

// Accepts text only if the whole of it is a decimal number of at least low. "12x" fails because
// parsing stops before the end, and a number too large for 64 bits fails through the error code.
bool ReadNumber(const std::string& text, std::int64_t low, std::int64_t& value) {
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && problem == std::errc() && end == text.data() + text.size() &&
           value >= low;
}

}  // namespace

int AdminCommand::Run(const std::vector<std::string>& arguments,
                      const ServerSettings::Environment& environment, const Clock& clock,
                      std::FILE* out, std::FILE* errors, RequestLog& log) {
    const auto bad = [&](const std::string& message) {
        std::fprintf(errors, "crow-highscore-server admin: %s\n\n%s", message.c_str(),
                     Usage().c_str());
        return 2;
    };
    if (arguments.empty()) {
        return bad("no subcommand");
    }
    const std::string& command = arguments[0];
    std::size_t next = 1;
    std::string value;
    // list takes a value only if the next argument doesn't begin with "--", so "list --database
    // ..." keeps the default count. The removals take the next argument whatever it looks like, so
    // a name may begin with dashes.
    if (command == "remove" || command == "remove-name" ||
        (command == "list" && arguments.size() > 1 && arguments[1].rfind("--", 0) != 0)) {
        if (arguments.size() < 2) {
            return bad(command + " needs a value");
        }
        value = arguments[1];
        next = 2;
    } else if (command != "list") {
        return bad("unknown subcommand \"" + command + "\"");
    }
    std::int64_t number = kDefaultListCount;
    if ((command == "list" && !value.empty()) || command == "remove") {
        // A count starts at 1, an id at 0. An empty count never gets here and leaves the default,
        // while an empty id is refused.
        if (!ReadNumber(value, command == "list" ? 1 : 0, number)) {
            return bad("bad value for " + command + ": \"" + value + "\"");
        }
    }
    ServerSettings settings;
    std::string error;
    // Everything after the subcommand and its value is left for the settings parser, which reads
    // it as service options.
    const std::vector<std::string> rest(arguments.begin() + static_cast<std::ptrdiff_t>(next),
                                        arguments.end());
    if (!ServerSettings::Parse(rest, environment, settings, error)) {
        return bad(error);
    }
    settings.threads = 1;  // one database connection is plenty
    const std::unique_ptr<ScoreStore> store = StoreFactory::Open(settings, error);
    if (!store) {
        log.Message("admin: cannot open the storage: " + error);
        return 1;
    }
    std::vector<StoredScore> entries;
    if (command == "list") {
        // The cap is applied in 64 bits before the cast, since a count such as 5,000,000,000
        // doesn't fit an int.
        if (!store->Recent(static_cast<int>(std::min<std::int64_t>(number, 1'000'000)), entries,
                           error)) {
            log.Message("admin: cannot list: " + error);
            return 1;
        }
        for (const StoredScore& entry : entries) {
            std::fprintf(out, "%lld\t%s\t%s\t%lld\t%s\n", static_cast<long long>(entry.id),
                         UtcTime(entry.at).c_str(), entry.address.c_str(),
                         static_cast<long long>(entry.score), ShownName(entry.name).c_str());
        }
        std::fflush(out);
        return 0;
    }
    // Either call hands back the removed entries, which the audit lines below are written from. A
    // false result means the storage failed, while success with no entries means nothing matched.
    const bool removed = command == "remove"
                             ? store->RemoveId(number, clock.Now(), entries, error)
                             : store->RemoveName(value, clock.Now(), entries, error);
    if (!removed) {
        log.Message("admin: cannot remove: " + error);
        return 1;
    }
    for (const StoredScore& entry : entries) {
        log.Message("admin: removed entry " + std::to_string(entry.id) + " (score " +
                    std::to_string(entry.score) + ", from " + entry.address + " at " +
                    UtcTime(entry.at) + ") from " + store->Describe());
    }
    if (entries.empty()) {
        // The id is repeated in the log, but the name is left out because the log must not hold
        // names.
        log.Message("admin: nothing to remove: no entry " +
                    (command == "remove" ? "with id " + value : std::string("under that name")));
        return 1;
    }
    return 0;
}

std::string AdminCommand::Usage() {
    return "Usage: crow-highscore-server admin SUBCOMMAND [options]\n"
           "Moderates the stored scores; options as for the service (--database, --postgres).\n\n"
           "  list [COUNT]         the COUNT (default 50) newest entries, newest first:\n"
           "                       id, UTC time, address, score, name (tab-separated)\n"
           "  remove ID            removes the entry with that id from every list\n"
           "  remove-name NAME     removes every entry under that name\n";
}

}  // namespace crow::server
