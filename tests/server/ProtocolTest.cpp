// The high-score protocol over HTTP, against each storage backend: places, lists, periods, ties,
// names, and the refusal of bad input.
#include <gtest/gtest.h>

#include <algorithm>

#include "ManualClock.h"
#include "ServiceHarness.h"

namespace crow::server::test {
namespace {

using namespace std::chrono_literals;

// SetUp makes only the database; each test calls Serve itself so that it can choose the settings,
// and then drives the service over HTTP. Moving clock_ after Serve changes what the service takes
// as the present moment.
class ProtocolTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::string error;
        database_ = TestDatabase::Create(GetParam(), error);
        ASSERT_TRUE(database_) << error;
    }

    // Starts the service; without settings, with no rate limit.
    void Serve(const ServerSettings& settings = Unlimited()) {
        service_ = std::make_unique<ServiceHarness>(*database_, settings, clock_);
        std::string error;
        // A fatal assertion leaves only this helper, not the test that called it, so callers wrap
        // Serve in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(service_->Start(error)) << error;
    }

    static ServerSettings Unlimited() {
        ServerSettings settings;
        settings.rateLimit = 0;
        return settings;
    }

    // The three places a successful submission answers.
    static std::vector<int> Places(const Answer& answer) {
        std::vector<std::string> tokens;
        // These are EXPECT checks because the ASSERT forms return without a value and compile only
        // in void functions. A wrong answer therefore carries on to the return, and a caller that
        // indexes the places must first check that there are three.
        EXPECT_EQ(answer.status, 200) << answer.body;
        EXPECT_TRUE(GameTokens(answer.body, tokens)) << answer.body;
        std::vector<int> places;
        for (const std::string& token : tokens) {
            places.push_back(std::stoi(token));
        }
        EXPECT_EQ(places.size(), 3u) << answer.body;
        return places;
    }

    std::vector<std::pair<std::string, std::string>> Fetch(const std::string& action) {
        const Answer answer = service_->List(action);
        EXPECT_EQ(answer.status, 200) << answer.body;
        std::vector<std::string> tokens;
        EXPECT_TRUE(GameTokens(answer.body, tokens)) << answer.body;
        return GamePairs(answer.body);
    }

    std::vector<std::string> FetchNames(const std::string& action) {
        std::vector<std::string> names;
        for (const auto& [name, score] : Fetch(action)) {
            names.push_back(name);
        }
        return names;
    }

    ManualClock clock_{Utc(2024, 5, 17, 12)};
    std::unique_ptr<TestDatabase> database_;
    // Members are destroyed in reverse order, so the service goes before the database and the
    // clock it was given.
    std::unique_ptr<ServiceHarness> service_;
};

// In the order of the three places in an answer, so one index serves both.
const char* const kLists[] = {"daily", "monthly", "alltime"};

TEST_P(ProtocolTest, SubmissionAnswersPlacesThatTheListsConfirm) {
    ASSERT_NO_FATAL_FAILURE(Serve());
    struct Game {
        const char* name;
        int score;
        int place;
    };
    // Each place is the rank on arrival: cy's 500 comes behind bo's 800 and the earlier 500 of
    // ann, so it is third; fa's 800 comes behind ed's 900 and bo's earlier 800, so it is third
    // too. All games fall on one day, so the three lists agree.
    const Game games[] = {{"ann", 500, 1}, {"bo", 800, 1}, {"cy", 500, 3},
                          {"di", 100, 4},  {"ed", 900, 1}, {"fa", 800, 3}};
    for (const Game& game : games) {
        SCOPED_TRACE(game.name);
        clock_.Advance(1s);
        const std::vector<int> places =
            Places(service_->Submit(game.name, std::to_string(game.score)));
        ASSERT_EQ(places.size(), 3u);
        for (int list = 0; list < 3; ++list) {
            EXPECT_EQ(places[list], game.place) << kLists[list];
            const auto rows = Fetch(kLists[list]);
            ASSERT_GE(rows.size(), static_cast<std::size_t>(places[list]));
            EXPECT_EQ(rows[places[list] - 1].first, game.name) << kLists[list];
            EXPECT_EQ(rows[places[list] - 1].second, std::to_string(game.score));
        }
    }
}

// A place beyond the hundred is answered as 101: with 130 games already ahead of it, the late game
// would otherwise be 131st.
TEST_P(ProtocolTest, ListsHoldTheBestHundredBestFirstWithEqualScoresInArrivalOrder) {
    ASSERT_NO_FATAL_FAILURE(Serve());
    // 130 games at one and the same moment, many with equal scores: only the order of arrival
    // can separate those.
    std::vector<std::pair<std::string, int>> games;
    for (int i = 0; i < 130; ++i) {
        // 37 and 50 share no factor, so fifty consecutive values of i give each score from 0 to
        // 490 once, in mixed order. Over 130 games each score thus has two or three holders: i =
        // 1, 51 and 101 all score 370.
        games.emplace_back("p" + std::to_string(i), (i * 37) % 50 * 10);
        ASSERT_EQ(service_->Submit(games.back().first, std::to_string(games.back().second)).status,
                  200);
    }
    // The sort must be stable: the comparison looks at the score alone, and equal scores have to
    // keep the order in which they were submitted.
    std::stable_sort(games.begin(), games.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const char* list : kLists) {
        SCOPED_TRACE(list);
        const auto rows = Fetch(list);
        ASSERT_EQ(rows.size(), 100u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].first, games[i].first) << "row " << i;
            EXPECT_EQ(rows[i].second, std::to_string(games[i].second)) << "row " << i;
        }
    }
    // The lowest score, equal to listed ones but later, is not listed; a new best one is first.
    EXPECT_EQ(Places(service_->Submit("late", "0")), (std::vector<int>{101, 101, 101}));
    EXPECT_EQ(Places(service_->Submit("best", "1000")), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Fetch("alltime").front().first, "best");
}

TEST_P(ProtocolTest, EqualScoresRankByEarlierSubmission) {
    ASSERT_NO_FATAL_FAILURE(Serve());
    EXPECT_EQ(Places(service_->Submit("first", "500")), (std::vector<int>{1, 1, 1}));
    clock_.Advance(1s);
    EXPECT_EQ(Places(service_->Submit("second", "500")), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(Places(service_->Submit("third-same-moment", "500")), (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(Places(service_->Submit("higher", "501")), (std::vector<int>{1, 1, 1}));
    const std::vector<std::string> order = {"higher", "first", "second", "third-same-moment"};
    for (const char* list : kLists) {
        EXPECT_EQ(FetchNames(list), order) << list;
    }
}

TEST_P(ProtocolTest, DailyAndMonthlyListsStartAfreshAtUtcMidnightAndMonthEnd) {
    ASSERT_NO_FATAL_FAILURE(Serve());
    using Names = std::vector<std::string>;
    // The last microsecond of February in a leap year, then the first of March.
    clock_.Set(Utc(2024, 2, 29, 23, 59, 59, 999999));
    EXPECT_EQ(Places(service_->Submit("february", "10")), (std::vector<int>{1, 1, 1}));
    // One microsecond later both short lists are already empty, though nothing new was submitted:
    // the period follows from the clock when a list is read, not from the latest game.
    clock_.Set(Utc(2024, 3, 1));
    EXPECT_EQ(FetchNames("daily"), Names{});
    EXPECT_EQ(FetchNames("monthly"), Names{});
    // Alone in its day and month, but behind february's 10 among all games, hence the 2 at the
    // end.
    EXPECT_EQ(Places(service_->Submit("march1", "5")), (std::vector<int>{1, 1, 2}));
    // A later day of the same month: a new daily list, the same monthly one.
    clock_.Set(Utc(2024, 3, 31, 23, 59, 59, 999999));
    EXPECT_EQ(Places(service_->Submit("march31", "1")), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FetchNames("daily"), Names{"march31"});
    EXPECT_EQ(FetchNames("monthly"), (Names{"march1", "march31"}));
    EXPECT_EQ(FetchNames("alltime"), (Names{"february", "march1", "march31"}));
    clock_.Set(Utc(2024, 4, 1));
    EXPECT_EQ(FetchNames("daily"), Names{});
    EXPECT_EQ(FetchNames("monthly"), Names{});
    EXPECT_EQ(FetchNames("alltime"), (Names{"february", "march1", "march31"}));
}

TEST_P(ProtocolTest, NamesAreStoredVerbatimAndListedWithOnlyColonsAndEmptinessReplaced) {
    ASSERT_NO_FATAL_FAILURE(Serve());
    struct Case {
        std::string name;
        std::string listed;
    };
    // The name with a NUL needs its length of 10 spelled out, since a plain literal would end at
    // the zero byte. The fifth name holds bytes that are not valid UTF-8, and 101 characters is
    // the longest name accepted; the refusal test sends 102.
    const std::vector<Case> cases = {
        {"'; DROP TABLE scores; --", "'; DROP TABLE scores; --"},
        {"x'); DROP TABLE highscores; --", "x'); DROP TABLE highscores; --"},
        {"\"q\" \\ %s %n $1 ?", "\"q\" \\ %s %n $1 ?"},
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
        {"\x01\x7f\xc5\xe4\xf6\xff", "\x01\x7f\xc5\xe4\xf6\xff"},
        {std::string(101, 'w'), std::string(101, 'w')},
        {"a:b::c:", "a;b;;c;"},
        {"", " "},
    };
    // The list is compared as one whole body: the product word, then names and scores, all joined
    // by colons. That is why a colon inside a name has to change, or it would shift every token
    // after it.
    std::string expected = HighScoreService::kProductWord + std::string(":");
    std::vector<std::string> names;
    int score = 1000;
    for (const Case& c : cases) {
        ASSERT_EQ(service_->Submit(c.name, std::to_string(score)).status, 200);
        expected += (names.empty() ? "" : ":") + c.listed + ":" + std::to_string(score);
        names.push_back(c.name);
        --score;
    }
    EXPECT_EQ(database_->StoredNames(), names);
    EXPECT_EQ(service_->List("alltime").body, expected);
    // Every row still pairs up as the game reads it.
    EXPECT_EQ(Fetch("alltime").size(), cases.size());
}

// A POST whose body is sent exactly as given, for bodies a form library would not produce.
std::string RawPost(const std::string& contentType, const std::string& body) {
    // Content-Length is taken from the body as given, so a cut-off multipart body still makes a
    // complete HTTP request, and the refusal comes from the form, not from waiting for more bytes.
    return std::string("POST ") + HighScoreServer::kPath +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST_P(ProtocolTest, AReSentSubmissionIsAnsweredItsPlacesWithoutAnotherEntry) {
    ASSERT_NO_FATAL_FAILURE(Serve());
    const auto submit = [&](const std::string& name, const std::string& score,
                            const std::string& id) {
        return service_->Post({{"version", "1.0"},
                               {"action", "submit"},
                               {"name", name},
                               {"score", score},
                               {"randomfield", "1"},
                               {"submissionid", id}});
    };
    const std::string id = "0123456789ABCDEF0123456789abcdef";
    EXPECT_EQ(Places(submit("first", "10", id)), (std::vector<int>{1, 1, 1}));
    // Pushes the first game down to second place, so a rank worked out anew below would be 2 and
    // not the 1 that was answered before.
    EXPECT_EQ(Places(service_->Submit("better", "20")), (std::vector<int>{1, 1, 1}));
    // The id in either case is the same; the first answer comes back, however the rest differs.
    EXPECT_EQ(Places(submit("first", "10", "0123456789abcdef0123456789ABCDEF")),
              (std::vector<int>{1, 1, 1}));
    // Ranked as a game of its own, a score of 5 would be third behind 20 and 10; the id alone
    // decides that the first answer is returned.
    EXPECT_EQ(Places(submit("other", "5", id)), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(database_->StoredNames(), (std::vector<std::string>{"first", "better"}));
    EXPECT_EQ(FetchNames("alltime"), (std::vector<std::string>{"better", "first"}));
}

// The status starts at offset 9, after the protocol version and a space, and atoi stops at the
// space behind it. An empty or cut-off response gives -1, which matches no expected status.
int RawStatus(const std::string& response) {
    // "HTTP/1.1 400 Bad Request"
    return response.size() > 12 ? std::atoi(response.c_str() + 9) : -1;
}

TEST_P(ProtocolTest, BadInputIsRefusedWithAClearErrorAndNothingIsStored) {
    ServerSettings settings;
    // Low enough for the last row to use up with three accepted games. The body limit below leaves
    // room for a form with a 102-character name but not for one of 3000.
    settings.rateLimit = 3;
    settings.maxBodyBytes = 2048;
    ASSERT_NO_FATAL_FAILURE(Serve(settings));
    using Fields = std::vector<FormField>;
    // Builds a form that would be accepted by itself; a row built on it spoils one thing at most,
    // so that a refusal has one possible cause.
    const auto submit = [](std::string name, std::string score, std::string token = "7") {
        return Fields{{"version", "1.0"},
                      {"action", "submit"},
                      {"name", std::move(name)},
                      {"score", std::move(score)},
                      {"randomfield", std::move(token)}};
    };
    const auto without = [](Fields fields, const std::string& name) {
        std::erase_if(fields, [&](const FormField& f) { return f.name == name; });
        return fields;
    };
    // One whole part with no closing delimiter. Sent alone it is cut off; the other rows add a
    // closing line, so that only the boundary in the header is at fault.
    const std::string part =
        "--XYZ\r\nContent-Disposition: form-data; name=\"version\"\r\n\r\n1.0\r\n";
    struct Row {
        const char* what;
        Fields fields;    // sent as a multipart form, unless `raw` is set
        std::string raw;  // a whole HTTP request, sent as it is
        int earlier;      // valid submissions sent first (the rate limit is 3 a minute)
        int status;
    };
    // 2147483648 is one more than the largest signed 32-bit value, and the score of twenty nines
    // lies beyond even unsigned 64 bits, so a parse that overflows must not wrap round into a
    // valid score.
    const Row rows[] = {
        {"unknown action", {{"version", "1.0"}, {"action", "delete"}}, "", 0, 400},
        {"unknown version",
         [&] {
             auto f = submit("a", "1");
             f[0].value = "2.0";
             return f;
         }(),
         "", 0, 400},
        {"missing version", without(submit("a", "1"), "version"), "", 0, 400},
        {"missing action", without(submit("a", "1"), "action"), "", 0, 400},
        {"missing name", without(submit("a", "1"), "name"), "", 0, 400},
        {"missing score", without(submit("a", "1"), "score"), "", 0, 400},
        {"missing randomfield", without(submit("a", "1"), "randomfield"), "", 0, 400},
        {"non-numeric score", submit("a", "12a"), "", 0, 400},
        {"negative score", submit("a", "-5"), "", 0, 400},
        {"empty score", submit("a", ""), "", 0, 400},
        {"score beyond 32 bits", submit("a", "2147483648"), "", 0, 400},
        {"score beyond 64 bits", submit("a", "99999999999999999999"), "", 0, 400},
        {"non-numeric randomfield", submit("a", "1", "x1"), "", 0, 400},
        {"name of 102 characters", submit(std::string(102, 'n'), "1"), "", 0, 400},
        {"score given twice",
         [&] {
             auto f = submit("a", "1");
             f.push_back({"score", "2"});
             return f;
         }(),
         "", 0, 400},
        {"body over the limit", submit(std::string(3000, 'n'), "1"), "", 0, 413},
        {"multipart cut off", {}, RawPost("multipart/form-data; boundary=XYZ", part), 0, 400},
        {"multipart with a wrong boundary",
         {},
         RawPost("multipart/form-data; boundary=OTHER", part + "--OTHER--\r\n"),
         0,
         400},
        {"multipart without a boundary",
         {},
         RawPost("multipart/form-data", part + "--XYZ--\r\n"),
         0,
         400},
        {"not multipart",
         {},
         RawPost("application/x-www-form-urlencoded",
                 "version=1.0&action=submit&name=a&score=1&randomfield=7"),
         0,
         415},
        {"submissionid not hexadecimal",
         [&] {
             auto f = submit("a", "1");
             // 32 characters, so the length is right and only the g is not a hexadecimal digit.
             f.push_back({"submissionid", std::string(31, 'a') + "g"});
             return f;
         }(),
         "", 0, 400},
        {"submissionid of 31 digits",
         [&] {
             auto f = submit("a", "1");
             f.push_back({"submissionid", std::string(31, 'a')});
             return f;
         }(),
         "", 0, 400},
        {"submissionid given twice",
         [&] {
             auto f = submit("a", "1");
             f.push_back({"submissionid", std::string(32, 'a')});
             f.push_back({"submissionid", std::string(32, 'b')});
             return f;
         }(),
         "", 0, 400},
        {"fourth submission in a minute", submit("a", "1"), "", 3, 429},
    };
    int earlierCount = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        clock_.Advance(61s);  // a new rate-limit window for every row
        for (int i = 0; i < row.earlier; ++i) {
            ASSERT_EQ(service_->Submit("earlier" + std::to_string(earlierCount++), "1").status,
                      200);
        }
        // Taken after the earlier valid games, so that only what the refused request itself stores
        // would show as a difference.
        const std::vector<std::string> before = database_->StoredNames();
        int status = -1;
        std::string body;
        if (row.raw.empty()) {
            const Answer answer = service_->Post(row.fields);
            status = answer.status;
            body = answer.body;
        } else {
            const std::string response = service_->Raw(row.raw);
            status = RawStatus(response);
            // Without a blank line find returns npos, and adding 4 wraps it round to 3; min then
            // keeps the offset inside a still shorter response, where substr would throw.
            body = response.substr(std::min(response.size(), response.find("\r\n\r\n") + 4));
        }
        EXPECT_EQ(status, row.status) << body;
        EXPECT_EQ(body.rfind("Error: ", 0), 0u) << body;
        EXPECT_EQ(database_->StoredNames(), before);
    }
    // The service is unharmed and the rate window has moved on.
    clock_.Advance(61s);
    EXPECT_EQ(service_->Submit("after", "1").status, 200);
}

// Runs the whole suite once per backend. The name function ends each test's name, so its results
// must differ between backends.
INSTANTIATE_TEST_SUITE_P(Backends, ProtocolTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace crow::server::test
