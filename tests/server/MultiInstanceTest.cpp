// Three copies of the server program on one PostgreSQL database, each on its own port, behave as
// one service: every answered submission is stored once, the places each answers agree with the
// lists any of them serves, and one address's submission limit counts across all three.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "ServerProcess.h"
#include "ServiceHarness.h"

namespace crow::server::test {
namespace {

using namespace std::chrono_literals;

constexpr int kInstances = 3;

// A post of `fields` to the service on `port`; status -1 when the exchange failed.
Answer Post(int port, const httplib::MultipartFormDataItems& fields) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5s);
    client.set_read_timeout(20s);
    const httplib::Result result = client.Post(HighScoreServer::kPath, fields);
    return result ? Answer{result->status, result->body} : Answer{};
}

Answer Submit(int port, const std::string& name, int score) {
    return Post(port, {{"version", "1.0", "", ""},
                       {"action", "submit", "", ""},
                       {"name", name, "", ""},
                       {"score", std::to_string(score), "", ""},
                       {"randomfield", "1", "", ""}});
}

Answer List(int port, const std::string& action) {
    return Post(port, {{"version", "1.0", "", ""}, {"action", action, "", ""}});
}

class MultiInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        database_ = TestDatabase::Create(Backend::Postgres, error);
        ASSERT_TRUE(database_) << error;
        char folder[] = "/tmp/crow-hsserver-multi.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }

    void TearDown() override {
        for (const auto& instance : instances_) {
            EXPECT_EQ(instance->Stop(SIGTERM), 0) << instance->Log();
        }
        instances_.clear();
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    // Starts the three instances, all at once (they set up the tables together), with
    // `rateLimit` submissions a minute per address.
    void StartInstances(int rateLimit) {
        for (int i = 0; i < kInstances; ++i) {
            std::vector<std::string> arguments = {
                "--address", "127.0.0.1", "--port",       "0",
                "--threads", "6",         "--rate-limit", std::to_string(rateLimit)};
            for (const std::string& flag : database_->Flags()) {
                arguments.push_back(flag);
            }
            instances_.push_back(std::make_unique<ServerProcess>(
                arguments, folder_ + "/instance" + std::to_string(i) + ".log"));
        }
        for (const auto& instance : instances_) {
            ports_.push_back(instance->WaitForPort(30s));
            ASSERT_GT(ports_.back(), 0) << instance->Log();
        }
    }

    std::unique_ptr<TestDatabase> database_;
    std::string folder_;
    std::vector<std::unique_ptr<ServerProcess>> instances_;
    std::vector<int> ports_;
};

TEST_F(MultiInstanceTest, ThreeInstancesOnOneDatabaseAreOneService) {
    ASSERT_NO_FATAL_FAILURE(StartInstances(0));

    // A concurrent burst, two clients per instance: every answered submission is stored once.
    constexpr int kClients = 2 * kInstances;
    constexpr int kEach = 25;
    std::vector<std::vector<std::string>> answered(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            for (int i = 0; i < kEach; ++i) {
                const std::string name = "burst" + std::to_string(c) + "-" + std::to_string(i);
                if (Submit(ports_[c % kInstances], name, (c * 37 + i * 11) % 500).status == 200) {
                    answered[c].push_back(name);
                }
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    std::vector<std::string> expected;
    for (const auto& names : answered) {
        EXPECT_EQ(names.size(), static_cast<std::size_t>(kEach));
        expected.insert(expected.end(), names.begin(), names.end());
    }
    std::vector<std::string> stored = database_->StoredNames();
    std::sort(expected.begin(), expected.end());
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, expected);

    // Submissions sent round-robin: each answer's places are where a list fetched right after,
    // from the next instance, shows the entry.
    const char* const lists[] = {"daily", "monthly", "alltime"};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("submission " + std::to_string(i));
        const std::string name = "turn" + std::to_string(i);
        const Answer answer = Submit(ports_[i % kInstances], name, 700 - 150 * (i % 5) + i);
        std::vector<std::string> places;
        ASSERT_TRUE(GameTokens(answer.body, places)) << answer.body;
        ASSERT_EQ(places.size(), 3u) << answer.body;
        for (int list = 0; list < 3; ++list) {
            const auto rows = GamePairs(List(ports_[(i + 1) % kInstances], lists[list]).body);
            const int place = std::stoi(places[static_cast<std::size_t>(list)]);
            if (place <= kListLength) {
                ASSERT_GE(rows.size(), static_cast<std::size_t>(place)) << lists[list];
                EXPECT_EQ(rows[static_cast<std::size_t>(place - 1)].first, name) << lists[list];
            } else {
                EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [&](const auto& row) {
                    return row.first == name;
                })) << lists[list];
            }
        }
    }

    // All three answer the same lists.
    for (const char* list : lists) {
        const Answer first = List(ports_[0], list);
        EXPECT_EQ(first.status, 200);
        for (int i = 1; i < kInstances; ++i) {
            EXPECT_EQ(List(ports_[i], list).body, first.body) << list << " from instance " << i;
        }
    }
}

TEST_F(MultiInstanceTest, OneAddressesLimitHoldsAcrossInstances) {
    ASSERT_NO_FATAL_FAILURE(StartInstances(30));
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(Submit(ports_[i % kInstances], "limit" + std::to_string(i), i).status, 200)
            << "submission " << i;
    }
    for (int i = 0; i < kInstances; ++i) {
        const Answer refused = Submit(ports_[i], "over", 1);
        EXPECT_EQ(refused.status, 429) << "instance " << i << ": " << refused.body;
    }
    EXPECT_EQ(database_->StoredNames().size(), 30u);
}

}  // namespace
}  // namespace crow::server::test
