// The queue of unsent games on disk: what is written reads back, a game is queued once, a failed
// write leaves the old queue whole, and a damaged queue is kept aside while its good games stay.
#include "highscores/PendingScoreFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/FifoGuard.h"
#include "support/TestLog.h"

namespace {

namespace fs = std::filesystem;
using Games = std::vector<PendingScore>;

// In UTC this gives the suffix 20240517-120000, which the tests below spell out.
constexpr std::time_t kNow = 1715947200;  // the clock of every damaged file's name
// Starts the files the tests write by hand and is also compared with what Add writes, so a change
// of the format's opening lines shows up here.
constexpr const char* kHeader =
    "# Crow of Tarnvik: finished games not yet on the online high-score lists\nversion=1\n";

// A file that can't be opened reads as an empty string, so tests that care whether it is there ask
// for that separately.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text) {
    // The stream is a temporary and closes at the end of this statement, so the text is in the
    // file before the caller goes on.
    std::ofstream(path, std::ios::binary) << text;
}

// The id is one digit repeated 32 times, which keeps ids easy to tell apart. Passing a character
// that is no hex digit would make an id the queue's format refuses.
PendingScore Game(char idDigit, std::string name, std::int32_t score, std::int32_t random = 7) {
    return {std::string(32, idDigit), std::move(name), score, random};
}

// The names of the folder's entries other than the queue itself.
std::vector<std::string> OtherEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != PendingScoreFile::kFileName) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

class PendingScoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's, so tests don't meet each other's queues. The
        // folder is removed first in case an earlier run stopped before TearDown.
        folder = fs::path(::testing::TempDir()) /
                 ("pending-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        PendingScoreFile::SetClockForTesting([] { return kNow; });
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        PendingScoreFile::SetClockForTesting(nullptr);
        fs::remove_all(folder);
    }

    fs::path Path() const { return folder / PendingScoreFile::kFileName; }

    fs::path folder;
    // The log lies outside folder, so wiping the folder between cases doesn't touch it and
    // OtherEntries doesn't list it.
    TestLog log{(fs::path(::testing::TempDir()) / "PendingScoreFileTestLog.txt").string()};
};

// XDG_DATA_HOME counts only when it holds an absolute path; unset, empty or relative, it gives way
// to .local/share under HOME. With neither variable the path is empty.
TEST_F(PendingScoreFileTest, PathFollowsXdgDataHomeThenHome) {
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/xdg/data", "/home/ann", "/xdg/data/crow-of-tarnvik/pending-scores"},
        {nullptr, "/home/ann", "/home/ann/.local/share/crow-of-tarnvik/pending-scores"},
        {"", "/home/ann", "/home/ann/.local/share/crow-of-tarnvik/pending-scores"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/crow-of-tarnvik/pending-scores"},
        {nullptr, nullptr, ""},
    };
    // Copied into strings because a later setenv may invalidate the pointer getenv returned. Empty
    // stands for not set, so a variable that was missing is unset again at the end.
    const std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const auto& c : cases) {
        c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(PendingScoreFile::DefaultPath().string(), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
    oldXdg.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    oldHome.empty() ? unsetenv("HOME") : setenv("HOME", oldHome.c_str(), 1);
}

TEST_F(PendingScoreFileTest, QueuedGamesReadBackInOrderWhateverTheirNames) {
    // The folder does not exist yet; names hold every kind of byte a narrowed name can.
    const PendingScoreFile file(folder / "made" / PendingScoreFile::kFileName);
    const Games games = {
        Game('a', "Ann Smith", 905000, 1234),
        Game('B', "", 0, 0),
        Game('c', std::string("B\xe5 x:y\0z", 7), 2147483647, 2147483646),
        Game('d', "100% #1\tand\r\nmore", 12),
        Game('e', "  spaced  ", 5),
        Game('f', "#not a comment", 6),
    };
    for (const PendingScore& game : games) {
        ASSERT_TRUE(file.Add(game));
    }
    // Equality covers id, name, score and random number as well as the order. The upper-case id
    // has to come back in upper case too.
    EXPECT_EQ(file.Load(), games);
    // The documented format: readable names, escapes only where needed.
    const std::string text = ReadFile(file.Path());
    EXPECT_EQ(text.rfind(kHeader, 0), 0u) << text;
    // The leading newline ties the match to the start of a line: id, score, random number, then
    // the name up to the line's end, with its space left as it is.
    const std::string annLine =
        std::string(1, '\n') + std::string(32, 'a') + " 905000 1234 Ann Smith\n";
    EXPECT_NE(text.find(annLine), std::string::npos) << text;
    // The percent sign, tab, carriage return and line feed turn into %25, %09, %0D and %0A, while
    // the space and # stay readable. The 7 is Game's default random number.
    EXPECT_NE(text.find(" 12 7 100%25 #1%09and%0D%0Amore\n"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(file.Path().string() + ".tmp"));
    EXPECT_EQ(log.LineCount(), 0);
}

TEST_F(PendingScoreFileTest, AGameIsQueuedOnceAndLeavesItAlone) {
    const PendingScoreFile file(Path());
    ASSERT_TRUE(file.Add(Game('1', "first", 10)));
    ASSERT_TRUE(file.Add(Game('2', "second", 20)));
    // The same game again (its id), as it stands now: it keeps its place.
    ASSERT_TRUE(file.Add(Game('1', "first, renamed", 15)));
    // Adding a known id replaces that game's name and score where it stands, so game 1 is still
    // ahead of game 2.
    EXPECT_EQ(file.Load(), (Games{Game('1', "first, renamed", 15), Game('2', "second", 20)}));
    // A file that names one game twice (written by hand, say) gives it once: the first line.
    WriteFile(Path(), std::string(kHeader) + std::string(32, '3') + " 1 1 x\n" +
                          std::string(32, '3') + " 2 2 y\n");
    EXPECT_EQ(file.Load(), (Games{Game('3', "x", 1, 1)}));

    ASSERT_TRUE(file.Add(Game('4', "fourth", 40)));
    // The file held this id on two lines, and one Remove is enough for both to be gone.
    ASSERT_TRUE(file.Remove(std::string(32, '3')));
    ASSERT_TRUE(file.Remove(std::string(32, '9')));  // not queued: nothing changes
    EXPECT_EQ(file.Load(), (Games{Game('4', "fourth", 40)}));
    ASSERT_TRUE(file.Remove(std::string(32, '4')));
    EXPECT_FALSE(fs::exists(Path())) << "an empty queue leaves no file";
    EXPECT_EQ(file.Load(), Games{});
    // Neither a repeated id nor a missing file is treated as damage, so nothing was logged.
    EXPECT_EQ(log.LineCount(), 0);
}

TEST_F(PendingScoreFileTest, FailedWriteKeepsTheOldQueueWhole) {
    const PendingScoreFile file(Path());
    ASSERT_TRUE(file.Add(Game('1', "kept", 10)));
    // With two games queued, removing one leaves another that must be written back. Removing the
    // only game would delete the file instead.
    ASSERT_TRUE(file.Add(Game('3', "kept too", 30)));
    const std::string before = ReadFile(Path());
    // The temporary file cannot be made: something is in its way.
    fs::create_directories(Path().string() + ".tmp");
    EXPECT_FALSE(file.Add(Game('2', "lost", 20)));
    EXPECT_FALSE(file.Remove(std::string(32, '1')));
    EXPECT_EQ(ReadFile(Path()), before);
    EXPECT_TRUE(log.Contains("Pending Scores - Couldn't write " + Path().string()));
}

TEST_F(PendingScoreFileTest, DamagedQueueIsMovedAsideAndItsGoodGamesKept) {
    const std::string good1 = std::string(32, 'a') + " 100 1 good one\n";
    const std::string good2 = std::string(32, 'b') + " 200 2 good two\n";
    const Games both = {Game('a', "good one", 100, 1), Game('b', "good two", 200, 2)};
    // A bad line costs only itself, and good lines before and after it are kept. A wrong or
    // missing version line, or a file over kMaxFileBytes, costs the whole queue, even where its
    // lines could be read. The score 2147483648 is one above the largest 32-bit signed value, and
    // 50%2 lacks the second digit of its escape.
    const struct {
        const char* name;
        std::string text;
        Games kept;
    } cases[] = {
        {"a line that is not a game", kHeader + good1 + "garbage\n" + good2, both},
        {"an id too short", kHeader + good1 + std::string(31, 'c') + " 1 1 x\n", {both[0]}},
        {"an id with a non-hex digit",
         kHeader + std::string(31, 'c') + "g 1 1 x\n" + good2,
         {both[1]}},
        {"a score out of range",
         kHeader + good1 + std::string(32, 'c') + " 2147483648 1 x\n",
         {both[0]}},
        {"a broken escape", kHeader + good1 + std::string(32, 'c') + " 1 1 50%2\n", {both[0]}},
        {"a raw control byte in a name",
         kHeader + std::string(32, 'c') + " 1 1 a\tb\n" + good2,
         {both[1]}},
        {"cut short inside a line", kHeader + good1 + std::string(32, 'c') + " 1", {both[0]}},
        {"another version", "version=2\n" + good1, {}},
        {"no version line", good1 + good2, {}},
        {"far too large", kHeader + good1 + std::string(PendingScoreFile::kMaxFileBytes, '#'), {}},
    };
    const PendingScoreFile file(Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock stands still, so the previous case's damaged file would hold the name this
        // case expects and push the new one to a counter.
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The log runs on through the cases, so each one measures how many lines it adds.
        const int linesBefore = log.LineCount();
        WriteFile(Path(), c.text);
        // Load does the repair itself: it moves the damaged file aside and writes the kept games
        // to a new one, with no Add needed.
        EXPECT_EQ(file.Load(), c.kept);
        // The damaged file is kept, byte for byte, under a name of its own.
        const std::string aside = "pending-scores.damaged-20240517-120000";
        // Exactly one other entry also means that no temporary file stayed behind.
        EXPECT_EQ(OtherEntries(folder), std::vector<std::string>{aside});
        EXPECT_EQ(ReadFile(folder / aside), c.text);
        EXPECT_EQ(log.LineCount(), linesBefore + 1);
        EXPECT_TRUE(log.Contains(Path().string() + " is damaged"));
        // What is left is a good queue of the kept games (none: no file), read without a word.
        EXPECT_EQ(fs::exists(Path()), !c.kept.empty());
        // The second Load reads the repaired queue, or finds no file, and gives the same games
        // without logging again.
        EXPECT_EQ(file.Load(), c.kept);
        EXPECT_EQ(log.LineCount(), linesBefore + 1);
    }
}

TEST_F(PendingScoreFileTest, SomethingElseAtThePathIsMovedAsideWithoutWaiting) {
    const PendingScoreFile file(Path());
    // An earlier damaged copy keeps its name: the new one gets a counter.
    WriteFile(folder / "pending-scores.damaged-20240517-120000", "older");
    // A directory takes the queue's place here. Load moves it aside whole and, having no games to
    // keep, leaves the path free for the pipe made next.
    fs::create_directories(Path());
    EXPECT_EQ(file.Load(), Games{});
    EXPECT_TRUE(fs::is_directory(folder / "pending-scores.damaged-20240517-120000-2"));
    EXPECT_EQ(ReadFile(folder / "pending-scores.damaged-20240517-120000"), "older");

    FifoGuard pipe(Path());
    ASSERT_TRUE(pipe.Created());
    // Add first has to look at what is already queued, so this is where a blocking open of the
    // pipe would hang.
    ASSERT_TRUE(file.Add(Game('1', "after the pipe", 5)));
    EXPECT_FALSE(pipe.Finish()) << "reading waited on a named pipe";
    // The plain name and -2 are taken by now, so the counter goes on to 3.
    EXPECT_EQ(fs::status(folder / "pending-scores.damaged-20240517-120000-3").type(),
              fs::file_type::fifo);
    EXPECT_EQ(file.Load(), (Games{Game('1', "after the pipe", 5)}));
    // One line for the directory and one for the pipe; the Load just before finds a good queue and
    // adds none.
    EXPECT_EQ(log.LineCount(), 2);
    EXPECT_TRUE(log.Contains("not a readable regular file"));
}

}  // namespace
