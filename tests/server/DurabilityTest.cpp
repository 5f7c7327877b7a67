// The real server program, killed with SIGKILL at random moments during bursts of submissions:
// after each restart, every submission that was answered must be in the database.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <set>
#include <thread>

#include "ServerProcess.h"
#include "ServiceHarness.h"

namespace crow::server::test {
namespace {

using namespace std::chrono_literals;

// The server program on a free loopback port with `database`, without a rate limit.
std::vector<std::string> ServerArguments(const TestDatabase& database) {
    // With port 0 the system picks the port, so a restarted server may listen elsewhere and its
    // port has to be asked for each time.
    std::vector<std::string> arguments = {"--address",    "127.0.0.1", "--port",    "0",
                                          "--rate-limit", "0",         "--threads", "8"};
    for (const std::string& flag : database.Flags()) {
        arguments.push_back(flag);
    }
    return arguments;
}

// A client thread of the burst: submits uniquely named scores until told to stop and keeps the
// names of those that were answered with places.
void Submitter(int port, const std::string& prefix, const std::atomic<bool>& stop,
               std::vector<std::string>& answered) {
    // The flag is looked at between submissions only, so a request under way is finished or fails
    // first. The upper bound ends the loop even if the flag is not set.
    for (int i = 0; !stop && i < 100000; ++i) {
        httplib::Client client("127.0.0.1", port);
        // These limits also bound how long the test waits in join when the server dies in the
        // middle of an exchange.
        client.set_connection_timeout(2s);
        client.set_read_timeout(5s);
        const std::string name = prefix + std::to_string(i);
        // The scores run from 0 to 976 and then repeat, so entries are told apart by name, not by
        // score.
        const httplib::MultipartFormDataItems fields = {{"version", "1.0", "", ""},
                                                        {"action", "submit", "", ""},
                                                        {"name", name, "", ""},
                                                        {"score", std::to_string(i % 977), "", ""},
                                                        {"randomfield", "1", "", ""}};
        const httplib::Result result = client.Post(HighScoreServer::kPath, fields);
        std::vector<std::string> tokens;
        // The result is empty when the exchange failed, so it is tested before it is read. An
        // entry that was stored but whose answer got lost is not recorded; the test makes no claim
        // about those.
        if (result && result->status == 200 && GameTokens(result->body, tokens) &&
            tokens.size() == 3) {
            // No lock is needed: each thread has its own vector, and the test reads it only after
            // the join.
            answered.push_back(name);
        }
    }
}

class DurabilityTest : public ::testing::TestWithParam<Backend> {};

TEST_P(DurabilityTest, EveryAnsweredSubmissionSurvivesKillNine) {
    std::string error;
    const auto database = TestDatabase::Create(GetParam(), error);
    ASSERT_TRUE(database) << error;
    char folder[] = "/tmp/crow-hsserver-kill.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string logPath = std::string(folder) + "/server.log";
    const auto removeFolder = [](char* path) { std::filesystem::remove_all(path); };
    // A scope guard rather than an owner of memory: the pointer refers to the array above, and the
    // deleter removes the folder it names. It also runs when a failed ASSERT returns early.
    const std::unique_ptr<char, decltype(removeFolder)> cleanup(folder, removeFolder);

    const unsigned seed = std::random_device{}();
    // The seed is shown with any failure, so the same kill delays can be drawn again, though
    // thread timing will still differ.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(20, 300);

    std::set<std::string> answered;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ServerProcess server(ServerArguments(*database), logPath);
        const int port = server.WaitForPort(15s);
        ASSERT_GT(port, 0) << "the server did not start; see " << logPath;
        // Whatever was answered before the last kill is there after the restart.
        {
            // Read before the new clients start. Only one direction is checked: stored names that
            // were not answered are allowed. In round 0 the set is still empty.
            const std::vector<std::string> stored = database->StoredNames();
            const std::set<std::string> kept(stored.begin(), stored.end());
            for (const std::string& name : answered) {
                ASSERT_TRUE(kept.count(name)) << name << " was answered but is not stored";
            }
        }
        std::atomic<bool> stop{false};
        // Sized once and not grown afterwards, because the threads hold references to its
        // elements.
        std::vector<std::vector<std::string>> perClient(6);
        std::vector<std::thread> clients;
        for (std::size_t c = 0; c < perClient.size(); ++c) {
            // The round and client numbers keep names distinct over the whole test: client 4 in
            // round 2 sends "r2c4-0", "r2c4-1" and so on. A repeated name could hide a lost entry.
            std::string prefix = "r";  // "r<round>c<client>-"
            prefix += std::to_string(round);
            prefix += 'c';
            prefix += std::to_string(c);
            prefix += '-';
            // std::thread copies its arguments, so the flag, which cannot be copied, and the
            // result vector are passed through reference wrappers.
            clients.emplace_back(Submitter, port, prefix, std::cref(stop), std::ref(perClient[c]));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        // The kill comes before the stop flag is set, so the clients are still submitting when the
        // process dies. A killed server is expected to give -1, not an exit status of 0.
        EXPECT_EQ(server.Stop(SIGKILL), -1);
        stop = true;
        // Every thread must end before the vectors are read and before they and the flag go out of
        // scope.
        for (std::thread& client : clients) {
            client.join();
        }
        for (const auto& names : perClient) {
            answered.insert(names.begin(), names.end());
        }
    }
    EXPECT_GT(answered.size(), 0u) << "no submission was answered; the test proved nothing";

    // A last restart: everything is there, and SIGTERM ends the server cleanly.
    ServerProcess server(ServerArguments(*database), logPath);
    ASSERT_GT(server.WaitForPort(15s), 0);
    const std::vector<std::string> stored = database->StoredNames();
    const std::set<std::string> kept(stored.begin(), stored.end());
    // Losses are counted rather than asserted one by one, so a failure reports how many of the
    // answered submissions are gone.
    std::size_t missing = 0;
    for (const std::string& name : answered) {
        missing += kept.count(name) ? 0 : 1;
    }
    EXPECT_EQ(missing, 0u) << "of " << answered.size() << " answered submissions";
    EXPECT_EQ(server.Stop(SIGTERM), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, DurabilityTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace crow::server::test
