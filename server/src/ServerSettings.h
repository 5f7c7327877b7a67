#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "RequestLog.h"

namespace crow::server {

// Everything the service can be told at start, from command-line flags and environment
// variables (a flag wins over its variable). The flags and variables are listed by Usage().
struct ServerSettings {
    static constexpr const char* kDefaultAddress = "127.0.0.1";
    static constexpr int kDefaultPort = 8642;

    std::string address = kDefaultAddress;
    int port = kDefaultPort;  // 0 picks a free port (it is logged)
    std::string database;     // SQLite file
    std::string postgres;     // libpq connection string; PostgreSQL instead of SQLite
    std::size_t maxBodyBytes = 8192;
    int rateLimit = 30;  // submissions per address per minute; 0 for no limit
    // Peers whose X-Forwarded-For header names the client (reverse proxies); exact addresses.
    std::vector<std::string> trustedProxies;
    std::chrono::milliseconds readTimeout{5000};
    std::chrono::milliseconds writeTimeout{5000};
    int threads = 0;                 // request threads; 0 for the default, DefaultThreads()
    int connectionsPerAddress = 32;  // open connections per client address; 0 for no limit
    RequestLogLevel requestLog = RequestLogLevel::All;
    bool probe = false;
    std::chrono::milliseconds probeWait{0};
    bool help = false;

    // Reads the environment variable `name`; null when unset.
    using Environment = std::function<const char*(const char* name)>;

    // Fills `settings` from the environment, then from `arguments` (without the program name).
    // The default database is $XDG_DATA_HOME (or ~/.local/share) /crow-of-tarnvik/
    // highscores.sqlite. Returns false with `error` set on an unknown flag, a bad value, or both
    // a SQLite file and a PostgreSQL connection.
    static bool Parse(const std::vector<std::string>& arguments, const Environment& environment,
                      ServerSettings& settings, std::string& error);

    // The number of request threads when none is set: one per core less one, at least 16.
    static int DefaultThreads();

    // The help text: every flag, its variable and its default.
    static std::string Usage();
};

}  // namespace crow::server
