// The storage backends called directly: the per-address submission limit they keep for every
// service instance on a database, re-sent submissions, and the moderators' listing and removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "ManualClock.h"
#include "StoreFactory.h"
#include "TestDatabase.h"

namespace crow::server::test {
namespace {

using namespace std::chrono_literals;

// Runs every case once per backend, each time on a database created for that case alone. Stores
// opened by a case are locals of its body, so they are gone before the fixture lets go of the
// database.
class StoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::string error;
        database_ = TestDatabase::Create(GetParam(), error);
        // A fatal failure in SetUp makes the framework skip the test body, so no case runs with a
        // null database_.
        ASSERT_TRUE(database_) << error;
    }

    // A store on the test's database; each call opens another one, as another instance would.
    std::unique_ptr<ScoreStore> Open() {
        ServerSettings settings;
        settings.threads = 2;
        database_->Apply(settings);
        std::string error;
        auto store = StoreFactory::Open(settings, error);
        // ASSERT cannot be used in a function that returns a value, so a failure is recorded here
        // and null is returned. Callers must check for null before using the store.
        EXPECT_TRUE(store) << error;
        return store;
    }

    std::unique_ptr<TestDatabase> database_;
};

// Submits one entry and returns the outcome. Only Failed is reported as an error here; Stored,
// Limited and Repeated are left for the caller to judge. A perMinute of 0 switches the limit off.
SubmitOutcome Send(ScoreStore& store, const std::string& address, Instant at, int perMinute,
                   const std::string& name = "n", std::int64_t score = 1,
                   const std::string& submissionId = "", Placement* answered = nullptr) {
    Placement placement;
    std::string error;
    const SubmitOutcome outcome = store.Submit(NewScore{name, score, 7, at, address, submissionId},
                                               perMinute, placement, error);
    EXPECT_NE(outcome, SubmitOutcome::Failed) << error;
    if (answered != nullptr) {
        *answered = placement;
    }
    return outcome;
}

// Puts the places in the order daily, monthly, all time, so that one comparison checks all three
// and a mismatch prints them together.
std::vector<int> Places(const Placement& placement) {
    return {placement.daily, placement.monthly, placement.allTime};
}

// Keeps the order in which the store returned the entries, so a comparison checks ranking as well
// as membership.
std::vector<std::string> TopNames(ScoreStore& store, Period period, Instant now) {
    std::vector<ScoreEntry> entries;
    std::string error;
    EXPECT_TRUE(store.Top(period, now, entries, error)) << error;
    std::vector<std::string> names;
    for (const ScoreEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

TEST_P(StoreTest, AllowsEachAddressItsLimitInAnySixtySecondsAcrossStores) {
    // Two stores on one database stand for two service instances: they share the count.
    const auto first = Open();
    const auto second = Open();
    ASSERT_TRUE(first && second);
    const Instant t0 = Utc(2024, 5, 17, 12);
    const SubmitOutcome stored = SubmitOutcome::Stored;
    const SubmitOutcome limited = SubmitOutcome::Limited;
    struct Row {
        ScoreStore* store;
        const char* address;
        // Microseconds let a row fall just short of the 60 s boundary.
        std::chrono::microseconds after;
        SubmitOutcome outcome;
    };
    // The limit is 2 and the rows build on each other, so their order matters. The uses at 0 s and
    // 30 s fill it for 10.0.0.1. The first frees its slot at 60 s and the second at 90 s, so those
    // two are stored, while 61 s falls between them and is refused.
    const Row rows[] = {
        {first.get(), "10.0.0.1", 0s, stored},
        {second.get(), "10.0.0.1", 30s, stored},
        {first.get(), "10.0.0.1", 31s, limited},
        {second.get(), "10.0.0.2", 31s, stored},  // addresses are counted apart
        // Refusals are not counted: the first slot comes free exactly 60 s after its use.
        {second.get(), "10.0.0.1", 60s - 1us, limited},
        {second.get(), "10.0.0.1", 60s, stored},
        {first.get(), "10.0.0.1", 61s, limited},
        {first.get(), "10.0.0.1", 90s, stored},
        // Long after, old counts (deleted or not) no longer weigh.
        {second.get(), "10.0.0.1", 1h, stored},
        {first.get(), "10.0.0.1", 1h + 1s, stored},
        {second.get(), "10.0.0.1", 1h + 2s, limited},
    };
    int storedCount = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.address) + " after " + std::to_string(row.after.count()));
        EXPECT_EQ(Send(*row.store, row.address, t0 + row.after, 2), row.outcome);
        // This counts the outcomes the table expects, seven of the eleven rows. Comparing it with
        // the database afterwards catches a store that answers Limited but writes the entry
        // anyway.
        storedCount += row.outcome == stored ? 1 : 0;
    }
    EXPECT_EQ(database_->StoredNames().size(), static_cast<std::size_t>(storedCount));
    // No limit: everything is stored.
    for (int i = 0; i < 50; ++i) {
        // All fifty share one address and one instant, which any limit below fifty would refuse at
        // some point.
        ASSERT_EQ(Send(*first, "10.0.0.9", t0, 0), stored);
    }
}

TEST_P(StoreTest, RemovalTakesEntriesOffEveryListAndKeepsTombstones) {
    const auto store = Open();
    ASSERT_TRUE(store);
    const Instant t0 = Utc(2024, 5, 17, 12);
    Send(*store, "10.0.0.1", t0, 0, "alice", 300);
    Send(*store, "10.0.0.2", t0 + 1s, 0, "bob", 200);
    Send(*store, "10.0.0.1", t0 + 2s, 0, "alice", 100);
    // The explicit length keeps the zero byte and the letter after it; built from the literal
    // alone, the string would end at "c". The name must come back whole from every list.
    Send(*store, "10.0.0.3", t0 + 3s, 0, std::string("c\0l", 3), 50);

    std::vector<StoredScore> recent;
    std::string error;
    // Three of the four entries are asked for, newest first, so the oldest, alice with 300, is
    // left out and bob comes last.
    ASSERT_TRUE(store->Recent(3, recent, error)) << error;
    ASSERT_EQ(recent.size(), 3u);
    EXPECT_EQ(recent[0].name, std::string("c\0l", 3));
    EXPECT_EQ(recent[0].address, "10.0.0.3");
    EXPECT_EQ(recent[0].at, t0 + 3s);
    EXPECT_EQ(recent[0].score, 50);
    EXPECT_EQ(recent[2].name, "bob");
    const std::int64_t bobId = recent[2].id;
    EXPECT_LT(recent[1].id, recent[0].id);

    std::vector<StoredScore> removed;
    ASSERT_TRUE(store->RemoveId(bobId, t0 + 10s, removed, error)) << error;
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].name, "bob");
    EXPECT_EQ(removed[0].address, "10.0.0.2");
    // Removing an id that is already gone succeeds with an empty list. The vector still held bob
    // from the first call, so this also checks that old results are cleared.
    ASSERT_TRUE(store->RemoveId(bobId, t0 + 11s, removed, error)) << error;
    EXPECT_TRUE(removed.empty()) << "removed twice";

    ASSERT_TRUE(store->RemoveName("alice", t0 + 12s, removed, error)) << error;
    EXPECT_EQ(removed.size(), 2u);
    // All entries date from the same day, so the three periods must agree once bob and both alice
    // entries are gone.
    for (const Period period : {Period::Daily, Period::Monthly, Period::AllTime}) {
        EXPECT_EQ(TopNames(*store, period, t0 + 13s),
                  (std::vector<std::string>{std::string("c\0l", 3)}));
    }
    // The names are expected in the order they were submitted, not removed: bob was removed first
    // but stands between the two alice entries.
    EXPECT_EQ(database_->StoredNames("removed_scores"),
              (std::vector<std::string>{"alice", "bob", "alice"}));
    // A removed entry's place is free again for the next submission.
    Placement placement;
    ASSERT_EQ(
        store->Submit(NewScore{"dave", 250, 1, t0 + 14s, "10.0.0.4", ""}, 0, placement, error),
        SubmitOutcome::Stored)
        << error;
    // Only the entry with 50 is left to compare with 250. Had alice's 300 still counted, the place
    // would be 2.
    EXPECT_EQ(placement.allTime, 1);
}

TEST_P(StoreTest, AReSentSubmissionIdIsAnsweredItsFirstPlacesAndNeverStoredAgain) {
    const auto first = Open();
    const auto second = Open();
    ASSERT_TRUE(first && second);
    const Instant t0 = Utc(2024, 5, 17, 12);
    const std::string id(32, 'a');
    const std::string address = "10.0.0.1";
    const SubmitOutcome stored = SubmitOutcome::Stored;
    const SubmitOutcome repeated = SubmitOutcome::Repeated;
    Placement placement;
    ASSERT_EQ(Send(*first, address, t0, 3, "a", 100, id, &placement), stored);
    EXPECT_EQ(Places(placement), (std::vector<int>{1, 1, 1}));
    // Re-sent, even to another instance: the first answer, nothing stored, nothing counted.
    for (ScoreStore* store : {first.get(), second.get()}) {
        placement = {};
        EXPECT_EQ(Send(*store, address, t0 + 1s, 3, "a", 100, id, &placement), repeated);
        EXPECT_EQ(Places(placement), (std::vector<int>{1, 1, 1}));
    }
    // With a limit of 3, the entries a, b and c fill the minute and d is refused. If the two
    // re-sends had been counted as well, b would already be over the limit.
    EXPECT_EQ(Send(*second, address, t0 + 2s, 3, "b", 200), stored);
    EXPECT_EQ(Send(*first, address, t0 + 3s, 3, "c", 300, std::string(32, 'b')), stored);
    EXPECT_EQ(Send(*first, address, t0 + 4s, 3, "d", 400), SubmitOutcome::Limited);
    // The address is at its limit, yet a re-send still gets its answer.
    EXPECT_EQ(Send(*second, address, t0 + 5s, 3, "a", 100, id, &placement), repeated);
    // By now 200 and 300 stand above this 100, so ranking it afresh would give third place.
    // Getting 1, 1, 1 shows that the first answer was remembered.
    EXPECT_EQ(Places(placement), (std::vector<int>{1, 1, 1}));

    // A removed submission stays known: its re-send is not stored again.
    std::vector<StoredScore> removed;
    std::string error;
    ASSERT_TRUE(first->RemoveName("a", t0 + 6s, removed, error)) << error;
    ASSERT_EQ(removed.size(), 1u);
    // The re-send comes from another address, so the id alone must be enough to recognise it.
    EXPECT_EQ(Send(*second, "10.0.0.2", t0 + 7s, 3, "a", 100, id), repeated);
    EXPECT_EQ(database_->StoredNames(), (std::vector<std::string>{"b", "c"}));

    // The same new id sent at once to both instances is stored once.
    const std::string racing(32, 'c');
    // Each thread writes only its own element and the vector is not resized while they run, so no
    // lock is needed. They are read after the joins.
    std::vector<SubmitOutcome> outcomes(8);
    std::vector<std::thread> senders;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        // The index is captured by value because the loop changes it while earlier threads may
        // still be running.
        senders.emplace_back([&, i] {
            // Odd senders use one store and even ones the other, four each, so the race also
            // crosses instances. The limit is off, which leaves Stored and Repeated as the only
            // outcomes expected.
            outcomes[i] = Send(i % 2 ? *first : *second, "10.0.0.3", t0 + 8s, 0, "race", 5, racing);
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    // One stored and seven repeated account for all eight senders, so none may fail or be limited.
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), stored), 1);
    EXPECT_EQ(std::count(outcomes.begin(), outcomes.end(), repeated), 7);
    EXPECT_EQ(database_->StoredNames(), (std::vector<std::string>{"b", "c", "race"}));
}

// The last argument ends each test's name with its backend instead of a number, so a failure shows
// at once which one is affected. The framework accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace crow::server::test
