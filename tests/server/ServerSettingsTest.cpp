/*
 * Checks how command-line arguments and environment variables become a ServerSettings, without
 * touching the real environment of the process. The cases go through the local Parse helper, which
 * offers a map to ServerSettings::Parse as its variable lookup and returns the verdict, the
 * settings and the error text together. They cover the defaults, the precedence of flags over
 * variables, and input that must be refused. No state is shared between cases, so they can run in
 * any order.
 */
#include "ServerSettings.h"

#include <gtest/gtest.h>

#include <map>

namespace crow::server {
namespace {

using namespace std::chrono_literals;

struct Parsed {
    bool ok = false;
    ServerSettings settings;
    std::string error;
};

Parsed Parse(const std::vector<std::string>& arguments,
             const std::map<std::string, std::string>& environment) {
    Parsed parsed;
    parsed.ok = ServerSettings::Parse(
        arguments,
        [&](const char* name) -> const char* {
            const auto it = environment.find(name);
            // Null stands for a variable that is not set, as with getenv. The characters belong to
            // the caller's map, so they stay valid for the whole Parse call.
            return it == environment.end() ? nullptr : it->second.c_str();
        },
        parsed.settings, parsed.error);
    return parsed;
}

TEST(ServerSettingsTest, DefaultsListenOnLoopbackWithTheDatabaseInTheUsersDataFolder) {
    const Parsed home = Parse({}, {{"HOME", "/home/ann"}});
    ASSERT_TRUE(home.ok) << home.error;
    EXPECT_EQ(home.settings.address, "127.0.0.1");
    EXPECT_EQ(home.settings.port, 8642);
    EXPECT_EQ(home.settings.database, "/home/ann/.local/share/crow-of-tarnvik/highscores.sqlite");
    EXPECT_TRUE(home.settings.postgres.empty());

    const Parsed xdg = Parse({}, {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data"}});
    EXPECT_EQ(xdg.settings.database, "/data/crow-of-tarnvik/highscores.sqlite");
    // The XDG rules allow only absolute paths here, so "rel" is ignored and the path is built from
    // HOME.
    const Parsed relative = Parse({}, {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "rel"}});
    EXPECT_EQ(relative.settings.database,
              "/home/ann/.local/share/crow-of-tarnvik/highscores.sqlite");
    EXPECT_FALSE(Parse({}, {}).ok);  // no HOME and no --database
}

TEST(ServerSettingsTest, FlagsOverrideEnvironmentVariables) {
    // Port, rate limit and request log are given both ways with different values, so the result
    // shows which source won. Both flag spellings appear: a separate value and one after "=".
    const Parsed parsed = Parse({"--port", "9000", "--read-timeout=0.25", "--rate-limit", "0",
                                 "--database", "/x.db", "--request-log", "none"},
                                {{"HOME", "/h"},
                                 {"CROW_HS_REQUEST_LOG", "errors"},
                                 {"CROW_HS_PORT", "7000"},
                                 {"CROW_HS_ADDRESS", "0.0.0.0"},
                                 {"CROW_HS_MAX_BODY", "100"},
                                 {"CROW_HS_RATE_LIMIT", "5"}});
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.settings.port, 9000);
    EXPECT_EQ(parsed.settings.address, "0.0.0.0");
    EXPECT_EQ(parsed.settings.maxBodyBytes, 100u);
    // Zero is a value in its own right: it must beat the 5 from the environment, not count as "not
    // given".
    EXPECT_EQ(parsed.settings.rateLimit, 0);
    // Timeouts are read as seconds with a fraction, so 0.25 becomes 250 ms.
    EXPECT_EQ(parsed.settings.readTimeout, 250ms);
    EXPECT_EQ(parsed.settings.database, "/x.db");
    EXPECT_EQ(parsed.settings.requestLog, RequestLogLevel::None);
    EXPECT_EQ(Parse({}, {{"HOME", "/h"}, {"CROW_HS_REQUEST_LOG", "errors"}}).settings.requestLog,
              RequestLogLevel::Errors);

    const Parsed proxies = Parse({"--trusted-proxies", "10.0.0.1, ::1"},
                                 {{"HOME", "/h"}, {"CROW_HS_TRUSTED_PROXIES", "10.9.9.9"}});
    ASSERT_TRUE(proxies.ok) << proxies.error;
    // The flag's list replaces the environment's instead of adding to it, and the blank after the
    // comma is dropped.
    EXPECT_EQ(proxies.settings.trustedProxies, (std::vector<std::string>{"10.0.0.1", "::1"}));
    // An empty flag trusts none, whatever the environment says.
    const Parsed none =
        Parse({"--trusted-proxies="}, {{"HOME", "/h"}, {"CROW_HS_TRUSTED_PROXIES", "10.9.9.9"}});
    ASSERT_TRUE(none.ok) << none.error;
    EXPECT_TRUE(none.settings.trustedProxies.empty());

    const Parsed postgres = Parse({}, {{"HOME", "/h"}, {"CROW_HS_POSTGRES", "host=db"}});
    ASSERT_TRUE(postgres.ok) << postgres.error;
    EXPECT_EQ(postgres.settings.postgres, "host=db");
    // Choosing Postgres keeps the default file path from being filled in, although HOME is set.
    EXPECT_TRUE(postgres.settings.database.empty());
}

TEST(ServerSettingsTest, BadValuesAndUnknownFlagsAreRefused) {
    // Each row has one fault. For example, 65536 is one above the highest port, 80x has a trailing
    // letter, and a final comma leaves an empty list item.
    const std::vector<std::vector<std::string>> bad = {
        {"--port", "65536"},
        {"--port", "80x"},
        {"--port"},
        {"--rate-limit", "-1"},
        {"--read-timeout", "0"},
        {"--write-timeout", "fast"},
        {"--max-body", "0"},
        {"--threads", "0"},
        {"--colour", "red"},
        {"--request-log", "loud"},
        {"--database="},
        {"--postgres", "host=db", "--database", "/x.db"},
        {"--trusted-proxies", "10.0.0.1,proxy.example"},
        {"--trusted-proxies", "10.0.0.1,"},
        {"--trusted-proxies", "10.0.0.0/8"},
    };
    for (const auto& arguments : bad) {
        // HOME is given so that a missing database path cannot be the reason for a refusal.
        const Parsed parsed = Parse(arguments, {{"HOME", "/h"}});
        EXPECT_FALSE(parsed.ok) << arguments[0];
        EXPECT_FALSE(parsed.error.empty());
    }
    EXPECT_FALSE(Parse({}, {{"HOME", "/h"}, {"CROW_HS_PORT", "many"}}).ok);
}

}  // namespace
}  // namespace crow::server
