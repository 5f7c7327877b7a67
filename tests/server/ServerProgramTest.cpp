// The server program as it is started and stopped: one copy per port, a clean stop on SIGINT even
// when started with it ignored, and a restart on the same port right after a stop.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <filesystem>

#include "ServerProcess.h"
#include "ServiceHarness.h"

namespace crow::server::test {
namespace {

using namespace std::chrono_literals;

class ServerProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/crow-hsserver-program.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }

    void TearDown() override {
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    std::unique_ptr<TestDatabase> Database() {
        std::string error;
        auto database = TestDatabase::Create(Backend::Sqlite, error);
        EXPECT_TRUE(database) << error;
        return database;
    }

    // Starts the program on `port` of the loopback address with `database`; its log is
    // <folder>/<name>.log.
    std::unique_ptr<ServerProcess> Start(const TestDatabase& database, int port,
                                         const std::string& name) {
        std::vector<std::string> arguments = {"--address",          "127.0.0.1",    "--port",
                                              std::to_string(port), "--rate-limit", "0"};
        for (const std::string& flag : database.Flags()) {
            arguments.push_back(flag);
        }
        return std::make_unique<ServerProcess>(arguments, folder_ + "/" + name + ".log");
    }

    std::string folder_;
};

// The status of a submission of `name` to the service on `port`; -1 when the exchange failed.
int Submit(int port, const std::string& name) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5s);
    client.set_read_timeout(10s);
    const httplib::Result result =
        client.Post(HighScoreServer::kPath, httplib::MultipartFormDataItems{
                                                {"version", "1.0", "", ""},
                                                {"action", "submit", "", ""},
                                                {"name", name, "", ""},
                                                {"score", "10", "", ""},
                                                {"randomfield", "1", "", ""},
                                            });
    return result ? result->status : -1;
}

TEST_F(ServerProgramTest, ASecondCopyOnATakenPortExitsAndTheFirstKeepsAnswering) {
    const auto firstDatabase = Database();
    const auto secondDatabase = Database();
    ASSERT_TRUE(firstDatabase && secondDatabase);
    const auto first = Start(*firstDatabase, 0, "first");
    const int port = first->WaitForPort(15s);
    ASSERT_GT(port, 0) << first->Log();

    const auto second = Start(*secondDatabase, port, "second");
    EXPECT_EQ(second->WaitForPort(15s), -1) << "a second copy listens on the same port";
    EXPECT_EQ(second->WaitForExit(15s), std::optional<int>(1));
    EXPECT_NE(second->Log().find("cannot listen on 127.0.0.1:" + std::to_string(port)),
              std::string::npos)
        << second->Log();

    // Every connection still reaches the first copy and its database.
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        names.push_back("after-" + std::to_string(i));
        EXPECT_EQ(Submit(port, names.back()), 200) << names.back();
    }
    EXPECT_EQ(firstDatabase->StoredNames(), names);
    EXPECT_EQ(first->Stop(SIGTERM), 0) << first->Log();
}

TEST_F(ServerProgramTest, SigintStopsItCleanlyAndANewCopyGetsThePortAtOnce) {
    const auto database = Database();
    ASSERT_TRUE(database);
    // A script's background job starts with SIGINT ignored (the shell arranges that); Ctrl-C
    // while the script runs must still stop the service.
    struct sigaction ignore = {};
    struct sigaction saved = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &saved);
    const auto server = Start(*database, 0, "first");
    sigaction(SIGINT, &saved, nullptr);
    const int port = server->WaitForPort(15s);
    ASSERT_GT(port, 0) << server->Log();
    // Answered connections that the service closed linger on its port for a while.
    EXPECT_EQ(Submit(port, "before-a"), 200);
    EXPECT_EQ(Submit(port, "before-b"), 200);

    EXPECT_EQ(server->Stop(SIGINT), 0) << server->Log();
    EXPECT_NE(server->Log().find(" stopped\n"), std::string::npos) << server->Log();

    // A new copy gets the same port at once, keeps what was stored and answers.
    const auto again = Start(*database, port, "again");
    ASSERT_EQ(again->WaitForPort(15s), port) << again->Log();
    EXPECT_EQ(Submit(port, "after"), 200);
    EXPECT_EQ(database->StoredNames(), (std::vector<std::string>{"before-a", "before-b", "after"}));
    EXPECT_EQ(again->Stop(SIGTERM), 0) << again->Log();
}

}  // namespace
}  // namespace crow::server::test
