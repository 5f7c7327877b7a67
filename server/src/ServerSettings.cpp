/*
 * Turns environment variables and command-line arguments into one ServerSettings, driven by a
 * single table of options that the parser and the help text both walk. A table row carries a
 * function that checks a text and writes its field, so the environment pass and the later argument
 * pass apply the same rules and the later one overwrites the earlier. Parsing stops at the first
 * bad value and leaves the fields written until then changed. The database choice is settled last,
 * because it depends on what both passes left behind.
 */
#include "ServerSettings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>

#include "ClientAddress.h"

namespace crow::server {

namespace {

// Accepts a text only if the whole of it is a decimal number within the bounds: "80x" parses as 80
// but stops before the x, so the end check refuses it. When only the range is wrong, `value`
// already holds the number, so callers must go by the result.
bool ReadInt(const std::string& text, long long low, long long high, long long& value) {
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && problem == std::errc() && end == text.data() + text.size() &&
           value >= low && value <= high;
}

// Seconds, with an optional fraction ("5", "0.25"), more than 0 and at most an hour.
bool ReadSeconds(const std::string& text, std::chrono::milliseconds& value) {
    double seconds = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars also reads "nan" and "inf". Written as !(seconds > 0), the test refuses a NaN,
    // which `seconds <= 0` would let through; infinity fails the upper bound.
    if (text.empty() || problem != std::errc() || end != text.data() + text.size() ||
        !(seconds > 0) || seconds > 3600) {
        return false;
    }
    // "0.25" becomes 250 ms. "0.0004" would round to 0, so it is raised to 1 ms and a positive
    // text never turns into a zero duration.
    value = std::chrono::milliseconds(std::max<long long>(1, std::llround(seconds * 1000)));
    return true;
}

// A comma-separated list of IP addresses; empty for none.
bool ReadAddresses(const std::string& text, std::vector<std::string>& addresses) {
    // Starting from an empty list makes a flag replace the addresses of the environment variable
    // instead of adding to them.
    addresses.clear();
    std::size_t begin = 0;
    // For "a,b" `begin` goes 0, 2, 4 and the loop ends, as 4 is past the size 3. The <= gives a
    // trailing comma one more, empty item, which is checked like the others.
    while (!text.empty() && begin <= text.size()) {
        const std::size_t comma = std::min(text.find(',', begin), text.size());
        std::string address = text.substr(begin, comma - begin);
        std::erase(address, ' ');
        if (!ClientAddress::Valid(address)) {
            return false;
        }
        addresses.push_back(address);
        begin = comma + 1;
    }
    return true;
}

// One setting: its flag, its environment variable and how its text is applied.
struct Option {
    const char* flag;
    // Empty for an option that has no variable; Parse and Usage both test for that.
    const char* variable;
    const char* help;
    std::function<bool(ServerSettings&, const std::string&)> apply;
};

// Built once, on the first call, and then shared. Parse relies on getting the same vector from
// each call, since it compares an iterator from one call with the end from another.
const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {"--address", "CROW_HS_ADDRESS", "address to listen on (default 127.0.0.1)",
         [](ServerSettings& s, const std::string& v) {
             s.address = v;
             return !v.empty();
         }},
        {"--port", "CROW_HS_PORT", "TCP port; 0 picks a free one (default 8642)",
         [](ServerSettings& s, const std::string& v) {
             long long n = 0;
             // -1 lies outside the accepted range, so it can mark a bad text while 0 stays a valid
             // port.
             s.port = ReadInt(v, 0, 65535, n) ? static_cast<int>(n) : -1;
             return s.port >= 0;
         }},
        {"--database", "CROW_HS_DATABASE",
         "SQLite file (default $XDG_DATA_HOME/crow-of-tarnvik/highscores.sqlite)",
         [](ServerSettings& s, const std::string& v) {
             // Parse takes a non-empty field as the sign that this storage was chosen, so an empty
             // text is refused instead of passing for no choice.
             s.database = v;
             return !v.empty();
         }},
        {"--postgres", "CROW_HS_POSTGRES",
         "libpq connection string; selects PostgreSQL instead of SQLite",
         [](ServerSettings& s, const std::string& v) {
             s.postgres = v;
             return !v.empty();
         }},
        {"--max-body", "CROW_HS_MAX_BODY", "largest request body in bytes (default 8192)",
         [](ServerSettings& s, const std::string& v) {
             long long n = 0;
             const bool ok = ReadInt(v, 1, 1 << 30, n);
             // Written even when the text was refused; the result makes Parse fail, so the field
             // is not to be used then.
             s.maxBodyBytes = static_cast<std::size_t>(n);
             return ok;
         }},
        {"--rate-limit", "CROW_HS_RATE_LIMIT",
         "submissions per client address per minute; 0 for no limit (default 30)",
         [](ServerSettings& s, const std::string& v) {
             long long n = 0;
             const bool ok = ReadInt(v, 0, 1000000, n);
             s.rateLimit = static_cast<int>(n);
             return ok;
         }},
        {"--trusted-proxies", "CROW_HS_TRUSTED_PROXIES",
         "comma-separated addresses of reverse proxies whose X-Forwarded-For is believed"
         " (default none)",
         [](ServerSettings& s, const std::string& v) {
             return ReadAddresses(v, s.trustedProxies);
         }},
        {"--read-timeout", "CROW_HS_READ_TIMEOUT",
         "seconds a client may stay silent while sending (default 5)",
         [](ServerSettings& s, const std::string& v) { return ReadSeconds(v, s.readTimeout); }},
        {"--write-timeout", "CROW_HS_WRITE_TIMEOUT",
         "seconds a client may take to accept the answer (default 5)",
         [](ServerSettings& s, const std::string& v) { return ReadSeconds(v, s.writeTimeout); }},
        {"--threads", "CROW_HS_THREADS", "request threads (default: cores - 1, at least 16)",
         [](ServerSettings& s, const std::string& v) {
             long long n = 0;
             const bool ok = ReadInt(v, 1, 1024, n);
             s.threads = static_cast<int>(n);
             return ok;
         }},
        {"--connections-per-address", "CROW_HS_CONNECTIONS_PER_ADDRESS",
         "connections one client address may hold open; 0 for no limit (default 32)",
         [](ServerSettings& s, const std::string& v) {
             long long n = 0;
             const bool ok = ReadInt(v, 0, 1000000, n);
             s.connectionsPerAddress = static_cast<int>(n);
             return ok;
         }},
        {"--request-log", "CROW_HS_REQUEST_LOG",
         "which requests are logged: all, errors (status other than 200) or none (default all)",
         [](ServerSettings& s, const std::string& v) {
             const std::pair<const char*, RequestLogLevel> levels[] = {
                 {"all", RequestLogLevel::All},
                 {"errors", RequestLogLevel::Errors},
                 {"none", RequestLogLevel::None}};
             for (const auto& [word, level] : levels) {
                 if (v == word) {
                     s.requestLog = level;
                     return true;
                 }
             }
             return false;
         }},
        {"--probe-wait", "", "with --probe: seconds to keep trying (default: one try)",
         [](ServerSettings& s, const std::string& v) { return ReadSeconds(v, s.probeWait); }},
    };
    return options;
}

// With HOME=/home/crow and no XDG_DATA_HOME this gives
// /home/crow/.local/share/crow-of-tarnvik/highscores.sqlite. An empty result means that neither
// variable helps, which Parse reports as an error.
std::string DefaultDatabase(const ServerSettings::Environment& environment) {
    const char* dataHome = environment("XDG_DATA_HOME");
    std::string base;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (dataHome != nullptr && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = environment("HOME");
        if (home == nullptr || home[0] == '\0') {
            return "";
        }
        base = std::string(home) + "/.local/share";
    }
    return base + "/crow-of-tarnvik/highscores.sqlite";
}

}  // namespace

bool ServerSettings::Parse(const std::vector<std::string>& arguments,
                           const Environment& environment, ServerSettings& settings,
                           std::string& error) {
    for (const Option& option : Options()) {
        if (option.variable[0] == '\0') {
            continue;
        }
        const char* value = environment(option.variable);
        // A variable that is set but empty is still applied: it empties the proxy list, but is a
        // bad value for the port.
        if (value != nullptr && !option.apply(settings, value)) {
            error = std::string("bad value for ") + option.variable + ": \"" + value + "\"";
            return false;
        }
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Help does not end the parse, so a bad argument after it still fails. The comparison is
        // with the whole argument, hence "--help=1" is looked up in the table and is unknown
        // there.
        if (argument == "--help" || argument == "-h") {
            settings.help = true;
            continue;
        }
        if (argument == "--probe") {
            settings.probe = true;
            continue;
        }
        // Splitting at the first '=' lets a value contain more of them: "--postgres=host=db" gives
        // the value "host=db". Without any '=', substr takes the whole argument as the flag.
        const std::size_t equals = argument.find('=');
        const std::string flag = argument.substr(0, equals);
        const auto option = std::find_if(Options().begin(), Options().end(),
                                         [&](const Option& o) { return flag == o.flag; });
        if (option == Options().end()) {
            error = "unknown option \"" + argument + "\"";
            return false;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Steps over the value so that the loop does not read it as a flag. Whatever follows
            // is taken, even if it begins with dashes.
            value = arguments[++i];
        } else {
            error = flag + " needs a value";
            return false;
        }
        if (!option->apply(settings, value)) {
            error = "bad value for " + flag + ": \"" + value + "\"";
            return false;
        }
    }
    // Checked after both passes, so a variable for one storage and a flag for the other conflict
    // too; the flag does not displace the variable.
    if (!settings.database.empty() && !settings.postgres.empty()) {
        error = "both a SQLite file and a PostgreSQL connection are set; give only one";
        return false;
    }
    // The environment is asked for a default path only here, so HOME may be missing when a storage
    // is given.
    if (settings.database.empty() && settings.postgres.empty()) {
        settings.database = DefaultDatabase(environment);
        if (settings.database.empty()) {
            error = "no database: HOME is not set; give --database";
            return false;
        }
    }
    return true;
}

int ServerSettings::DefaultThreads() {
    // httplib gives each open connection a thread for as long as it is kept alive, so the pool
    // should cover the connections expected at once; the threads mostly wait on I/O.
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when it cannot tell. Converting to int first makes that -1
    // instead of a huge unsigned number, and the result is 16; 24 cores give 23.
    return std::max(16, static_cast<int>(cores) - 1);
}

std::string ServerSettings::Usage() {
    std::string text =
        "Usage: crow-highscore-server [options]\n"
        "       crow-highscore-server admin list|remove|remove-name ... (moderation)\n"
        "Serves the online high-score lists of Crow of Tarnvik over HTTP.\n\n"
        "  --help                 this text\n"
        "  --probe                only check whether a service answers at --address and --port;\n"
        "                         exit status 0 if it does, 1 if not\n";
    for (const Option& option : Options()) {
        std::string line = std::string("  ") + option.flag + " VALUE";
        // Pads to the column where the fixed lines above start their text: "  --port VALUE" grows
        // from 14 to 25 characters. A longer line, such as the 33 of --connections-per-address,
        // still gets one space.
        line.resize(std::max<std::size_t>(line.size() + 1, 25), ' ');
        text += line + option.help;
        if (option.variable[0] != '\0') {
            text += std::string(" [") + option.variable + "]";
        }
        text += "\n";
    }
    return text;
}

}  // namespace crow::server
