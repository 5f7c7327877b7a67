// The moderators' subcommands of the server program, on each storage backend, beside a running
// service: listing the newest entries, removing one by id and all under a name, the audit lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "ManualClock.h"
#include "ServerProcess.h"
#include "ServiceHarness.h"

namespace crow::server::test {
namespace {

using namespace std::chrono_literals;

// What one run of the admin subcommand printed, logged and exited with.
struct AdminRun {
    // Compared with std::optional<int>(0) and the like, so a run that left no exit status fails
    // the check instead of being dereferenced.
    std::optional<int> status;
    std::vector<std::vector<std::string>> rows;  // the listing, split at tabs
    std::string log;
};

// Each test gets its own database and folder. The service runs inside the test process on the
// manual clock, while the admin subcommand runs as a separate program on the same database.
class AdminTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::string error;
        database_ = TestDatabase::Create(GetParam(), error);
        ASSERT_TRUE(database_) << error;
        // mkdtemp writes the final name over the X's, so this must be a writable array. folder_ is
        // set only on success, which lets TearDown tell whether there is anything to delete.
        char folder[] = "/tmp/crow-hsserver-admin.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        ServerSettings settings;
        settings.rateLimit = 0;
        service_ = std::make_unique<ServiceHarness>(*database_, settings, clock_);
        ASSERT_TRUE(service_->Start(error)) << error;
    }

    void TearDown() override {
        // The service holds references to the database and the clock, so it goes first. If SetUp
        // stopped early the pointer is null and the reset does nothing.
        service_.reset();
        if (!folder_.empty()) {
            std::filesystem::remove_all(folder_);
        }
    }

    AdminRun Admin(std::vector<std::string> arguments) {
        // The program sees the subcommand first, then the caller's words, then the database flags:
        // {"remove", "7"} becomes admin remove 7 followed by the flags.
        arguments.insert(arguments.begin(), "admin");
        for (const std::string& flag : database_->Flags()) {
            arguments.push_back(flag);
        }
        ServerProcess program(arguments, folder_ + "/admin.log", folder_ + "/admin.out");
        AdminRun run;
        // The wait comes before the output and the log are read, so a run that ended has written
        // both in full.
        run.status = program.WaitForExit(60s);
        std::istringstream output(program.Output());
        for (std::string line; std::getline(output, line);) {
            std::vector<std::string> fields;
            std::istringstream parts(line);
            // An empty field between two tabs is kept, but one after a last tab is not: "a\t\tb"
            // gives three fields, "a\t" gives one.
            for (std::string field; std::getline(parts, field, '\t');) {
                fields.push_back(field);
            }
            run.rows.push_back(fields);
        }
        run.log = program.Log();
        return run;
    }

    // Asks the running service rather than the database, so the result is what a player would be
    // shown, in list order.
    std::vector<std::string> Names(const std::string& list) const {
        std::vector<std::string> names;
        for (const auto& [name, score] : GamePairs(service_->List(list).body)) {
            names.push_back(name);
        }
        return names;
    }

    ManualClock clock_{Utc(2024, 5, 17, 12)};
    std::unique_ptr<TestDatabase> database_;
    std::string folder_;
    std::unique_ptr<ServiceHarness> service_;
};

TEST_P(AdminTest, ListsAndRemovesEntriesFromEveryListAtOnceWithAnAuditLine) {
    // The clock moves after each submission, so the four entries are stamped 12:00:00 to 12:00:03
    // and "newest" has one clear answer.
    for (const auto& [name, score] : std::vector<std::pair<std::string, std::string>>{
             {"alice", "300"}, {"bob", "200"}, {"alice", "100"}, {"tab\there", "50"}}) {
        ASSERT_EQ(service_->Submit(name, score).status, 200);
        clock_.Advance(1s);
    }

    // Three of the four entries are asked for: the name with the tab, alice with 100 and bob. The
    // oldest, alice with 300, falls outside.
    const AdminRun listed = Admin({"list", "3"});
    ASSERT_EQ(listed.status, std::optional<int>(0)) << listed.log;
    ASSERT_EQ(listed.rows.size(), 3u) << listed.log;
    const std::vector<std::string> newest = listed.rows[0];
    ASSERT_EQ(newest.size(), 5u);
    EXPECT_EQ(newest[1], "2024-05-17T12:00:03.000000Z");
    EXPECT_EQ(newest[2], "127.0.0.1");
    EXPECT_EQ(newest[3], "50");
    // The tab in the name comes out as the four characters \x09. A raw tab would have split this
    // row into six fields.
    EXPECT_EQ(newest[4], "tab\\x09here");
    ASSERT_EQ(listed.rows[2].size(), 5u);
    EXPECT_EQ(listed.rows[2][4], "bob");
    const std::string bobId = listed.rows[2][0];

    const AdminRun removed = Admin({"remove", bobId});
    EXPECT_EQ(removed.status, std::optional<int>(0)) << removed.log;
    EXPECT_NE(removed.log.find("admin: removed entry " + bobId + " (score 200, from 127.0.0.1"),
              std::string::npos)
        << removed.log;
    // The service was not restarted, so this also shows that a removal by another process reaches
    // its lists. Both alice entries stay, with 300 and 100.
    for (const char* list : {"daily", "monthly", "alltime"}) {
        EXPECT_EQ(Names(list), (std::vector<std::string>{"alice", "alice", "tab\there"})) << list;
    }

    const AdminRun byName = Admin({"remove-name", "alice"});
    EXPECT_EQ(byName.status, std::optional<int>(0)) << byName.log;
    std::istringstream lines(byName.log);
    int auditLines = 0;
    for (std::string line; std::getline(lines, line);) {
        auditLines += line.find("admin: removed entry ") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(auditLines, 2) << byName.log;
    EXPECT_EQ(byName.log.find("alice"), std::string::npos) << "names are never logged";
    for (const char* list : {"daily", "monthly", "alltime"}) {
        EXPECT_EQ(Names(list), (std::vector<std::string>{"tab\there"})) << list;
    }
    // Removed entries are kept in a table of their own. The expected order is that of submission,
    // not removal: bob was removed first yet stands between the two alices.
    EXPECT_EQ(database_->StoredNames("removed_scores"),
              (std::vector<std::string>{"alice", "bob", "alice"}));

    // Nothing left to remove, and bad arguments.
    EXPECT_EQ(Admin({"remove", bobId}).status, std::optional<int>(1));
    EXPECT_EQ(Admin({"remove-name", "nobody"}).status, std::optional<int>(1));
    EXPECT_EQ(Admin({"remove", "x1"}).status, std::optional<int>(2));
    EXPECT_EQ(Admin({"erase", "1"}).status, std::optional<int>(2));
    EXPECT_EQ(database_->StoredNames(), (std::vector<std::string>{"tab\there"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace crow::server::test
