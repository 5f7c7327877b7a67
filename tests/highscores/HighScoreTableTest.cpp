/*
 * Checks the local high-score list by comparing the bytes AddScore leaves in HighScores.bin, and
 * the texts LoadForDisplay hands back, with values worked out here. Image and List build the
 * expected bytes from records, and one test pins them to bytes written by hand so that the others
 * can rely on them. The fixture gives each test its own TempWorkDir, a fixed clock and UTC, which
 * together settle the names of damaged files. A typical test puts a starting file in place, calls
 * HighScoreTable, then reads back the list, the files beside it and ErrorLog.txt.
 */
#include "highscores/HighScoreTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "highscores/TempWorkDir.h"
#include "support/FifoGuard.h"

namespace {

struct Record {
    std::int32_t rank;
    std::u16string name;
    std::int32_t score;
};

std::string Int32Bytes(std::int32_t value) {
    // The shifts work on the unsigned form, so a negative value gives its two's complement bytes,
    // lowest first: 300 is 0x12C and becomes 2c 01 00 00, and -1 becomes four ff bytes.
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
            static_cast<char>((bits >> 16) & 0xFF), static_cast<char>((bits >> 24) & 0xFF)};
}

// A file image with the given count and records (count and records may disagree).
std::string Image(std::int32_t count, const std::vector<Record>& records) {
    std::string bytes = Int32Bytes(count);
    for (const Record& record : records) {
        bytes += Int32Bytes(record.rank);
        // The length counts UTF-16 units, not bytes: "ab" is stored as length 2 followed by four
        // bytes, the low byte of each unit first.
        bytes += Int32Bytes(static_cast<std::int32_t>(record.name.size()));
        for (char16_t unit : record.name) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        bytes += Int32Bytes(record.score);
    }
    return bytes;
}

// A well-formed list image: ranks 1..n in order.
std::string List(const std::vector<HighScoreTable::Entry>& entries) {
    std::vector<Record> records;
    for (const auto& entry : entries) {
        // The rank comes from the size before the push, so the first record gets 1. Tests that
        // need other ranks, or a count that doesn't fit, call Image directly.
        records.push_back({static_cast<std::int32_t>(records.size() + 1), entry.name, entry.score});
    }
    return Image(static_cast<std::int32_t>(records.size()), records);
}

// 100 entries: 98 from 10000 down to 397, then two that tie at 50.
std::vector<HighScoreTable::Entry> FullListWithTieAtBottom() {
    std::vector<HighScoreTable::Entry> entries;
    for (int i = 0; i < 98; ++i) {
        entries.push_back(
            {u"player" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)), 10000 - 99 * i});
    }
    entries.push_back({u"tie-old-1", 50});
    entries.push_back({u"tie-old-2", 50});
    return entries;
}

// Gives the list as it should look once entry has been put in at index at and the list cut to 100.
// The vector is taken by value, so the caller's list stays as it was. The min keeps resize from
// padding a shorter list: 2 entries plus one stay 3, while 100 plus one lose the last.
std::vector<HighScoreTable::Entry> With(std::vector<HighScoreTable::Entry> entries, std::size_t at,
                                        HighScoreTable::Entry entry) {
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    entries.resize(std::min<std::size_t>(entries.size(), 100));
    return entries;
}

// 17 March 2026 14:05:09 UTC, the time damaged files are dated with in these tests.
constexpr std::time_t kNow = 1773756309;
const std::string kDamagedAtNow = "HighScores.bin.damaged-20260317-140509";

// Number of lines in text that contain part.
int LinesWith(const std::string& text, const std::string& part) {
    int count = 0;
    // The search goes on one character after the start of the last match, so this counts matches;
    // it equals the number of lines as long as part occurs once in a line.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class HighScoreTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Damaged files are named after the local time; UTC makes the names known here.
        setenv("TZ", "UTC0", 1);
        // Makes the C library take in the new TZ, which localtime_r need not do by itself.
        tzset();
        HighScoreTable::SetClockForTesting([] { return kNow; });
    }
    // The clock is set through a static call and would outlive this test, so it is put back here.
    void TearDown() override { HighScoreTable::SetClockForTesting(nullptr); }

    TempWorkDir dir;

    std::filesystem::path ListFile() const { return dir.Data("HighScores.bin"); }
    std::string ErrorLogText() const { return ReadBytesOf(dir.Path() / "ErrorLog.txt"); }
    // Every file in the data folder whose name starts with "HighScores.bin.damaged", by name,
    // with its bytes.
    std::map<std::string, std::string> DamagedFiles() const {
        // A map sorts by name, so a comparison doesn't depend on the order in which the directory
        // is walked, which is unspecified.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "Source")) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("HighScores.bin.damaged")) {
                // Opening a named pipe to read it could wait for a writer, so an entry that is not
                // a regular file is listed with empty bytes instead.
                files[name] = entry.is_regular_file() ? ReadBytesOf(entry.path()) : "";
            }
        }
        return files;
    }
};

TEST_F(HighScoreTableTest, ImageHelperMatchesTheRecordLayout) {
    // count 2; (1, "ab", 300); (2, "", -1)
    const std::string expected(
        "\x02\x00\x00\x00"
        "\x01\x00\x00\x00\x02\x00\x00\x00\x61\x00\x62\x00\x2c\x01\x00\x00"
        "\x02\x00\x00\x00\x00\x00\x00\x00\xff\xff\xff\xff",
        4 + 16 + 12);
    // The explicit length above is needed because the bytes hold zeros, at which a plain C string
    // would end. It adds up as 4 for the count, 16 for a record with two name units and 12 for one
    // with an empty name.
    EXPECT_EQ(List({{u"ab", 300}, {u"", -1}}), expected);
}

struct AddCase {
    const char* description;
    std::optional<std::string> before;  // nullopt: no file
    const char16_t* name;
    std::int32_t score;
    std::string after;
};

TEST_F(HighScoreTableTest, AddScoreMergesIntoTheFile) {
    const auto full = FullListWithTieAtBottom();
    // One entry more than the table keeps. Adding x with score 0 makes 102, and the cut to 100
    // drops x and tie-old-2, which leaves top followed by the first 99 entries of full.
    auto overlong = full;
    overlong.insert(overlong.begin(), {u"top", 20000});
    const std::vector<AddCase> cases = {
        {"missing file", std::nullopt, u"first", 10, List({{u"first", 10}})},
        {"empty list", List({}), u"first", 10, List({{u"first", 10}})},
        {"equal score goes after the old one", List({{u"a", 9000}, {u"old", 5000}, {u"c", 100}}),
         u"new", 5000, List({{u"a", 9000}, {u"old", 5000}, {u"new", 5000}, {u"c", 100}})},
        {"best score goes first", List({{u"a", 10}}), u"b", 11, List({{u"b", 11}, {u"a", 10}})},
        {"lowest score goes last, negative kept", List({{u"a", 10}}), u"b", -5,
         List({{u"a", 10}, {u"b", -5}})},
        {"stale ranks are renumbered", Image(2, {{7, u"a", 20}, {7, u"b", 10}}), u"c", 15,
         List({{u"a", 20}, {u"c", 15}, {u"b", 10}})},
        {"full list, tie at the bottom: the equal new score drops out", List(full), u"new", 50,
         List(full)},
        {"full list: a better score pushes the last one out", List(full), u"new", 51,
         List(With(full, 98, {u"new", 51}))},
        {"name kept exactly as typed", List({}), u" \u00c5\u4e2d ", 1,
         List({{u" \u00c5\u4e2d ", 1}})},
        {"empty name", List({{u"a", 10}}), u"", 7, List({{u"a", 10}, {u"", 7}})},
        {"longer list than allowed is cut", List(overlong), u"x", 0,
         List(With(full, 0, {u"top", 20000}))},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.description);
        // Clears the previous case's list, so that a case without a before image really starts
        // with no file. Removing a file that isn't there is not an error.
        std::filesystem::remove(ListFile());
        if (c.before) {
            WriteBytesTo(ListFile(), *c.before);
        }
        // The result tells whether the list was saved, not whether the score got a place: in the
        // tie case with a full list the new 50 drops out and the call still returns true.
        EXPECT_TRUE(HighScoreTable::AddScore(c.name, c.score));
        EXPECT_EQ(ReadBytesOf(ListFile()), c.after);
        EXPECT_FALSE(std::filesystem::exists(dir.Data("HighScores.bin.tmp")));
        EXPECT_FALSE(std::filesystem::exists(dir.Data("HighScores.bin.damaged")));
    }
}

// Compares with bytes written by hand, so the result doesn't depend on List: count 1, rank 1,
// length 0, and then the score straight away with no name bytes between.
TEST_F(HighScoreTableTest, EmptyNameIsStoredAsZeroLengthThenScore) {
    ASSERT_TRUE(HighScoreTable::AddScore(u"", 7));
    EXPECT_EQ(ReadBytesOf(ListFile()), std::string("\x01\x00\x00\x00"
                                                   "\x01\x00\x00\x00"
                                                   "\x00\x00\x00\x00"
                                                   "\x07\x00\x00\x00",
                                                   16));
}

// kept lists the records that AddScore should still recover from the damaged bytes, in file order
// and without the new score.
struct DamagedCase {
    const char* description;
    std::string damaged;
    std::vector<HighScoreTable::Entry> kept;
};

TEST_F(HighScoreTableTest, DamagedFileIsMovedAsideAndReadableRecordsKept) {
    // The count and the first record take 4 + 14 = 18 bytes, and the second record's rank and
    // length reach byte 26. Cutting at 32 leaves 6 of the 12 name bytes, so the second record
    // can't be read but the first can.
    const std::string cutInName = Image(2, {{1, u"a", 20}, {2, u"abcdef", 10}}).substr(0, 32);
    const std::vector<DamagedCase> cases = {
        {"count 3, two records",
         Image(3, {{1, u"a", 20}, {2, u"b", 10}}),
         {{u"a", 20}, {u"b", 10}}},
        {"cut inside the second name", cutInName, {{u"a", 20}}},
        {"negative count", Image(-1, {{1, u"a", 20}}), {}},
        {"shorter than a count", std::string("\x01\x00", 2), {}},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.description);
        // With the clock fixed, a file left by the previous case would already hold this name and
        // the next damaged file would get a counter after it. The log is removed as well so that
        // its lines count from zero.
        std::filesystem::remove(dir.Data(kDamagedAtNow));
        std::filesystem::remove(dir.Path() / "ErrorLog.txt");
        WriteBytesTo(ListFile(), c.damaged);

        // The LOCAL tab shows nothing and says why in the log.
        std::vector<std::u16string> ranks, names, scores;
        // Loading for display only reports the damage and leaves the file where it is. The
        // AddScore call further down still finds it and is the one that moves it aside.
        EXPECT_FALSE(HighScoreTable::LoadForDisplay(ranks, names, scores));
        EXPECT_TRUE(names.empty());
        std::string log = ErrorLogText();
        EXPECT_EQ(LinesWith(log,
                            "High Score Table - HighScores.bin is damaged; the local list is "
                            "not shown"),
                  1)
            << log;
        // Matching just the prefix shows that the line above is the table's only one so far. After
        // AddScore the same check expects two.
        EXPECT_EQ(LinesWith(log, "High Score Table"), 1) << log;

        EXPECT_TRUE(HighScoreTable::AddScore(u"new", 15));
        std::vector<HighScoreTable::Entry> expected = c.kept;
        std::size_t at = 0;
        // Finds the place by the table's own rule, after the scores that are equal or better. With
        // 20 and 10 kept, the new 15 lands at index 1; with nothing kept it is the whole list.
        while (at < expected.size() && expected[at].score >= 15) {
            ++at;
        }
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), {u"new", 15});
        EXPECT_EQ(ReadBytesOf(ListFile()), List(expected));
        EXPECT_EQ(DamagedFiles(), (std::map<std::string, std::string>{{kDamagedAtNow, c.damaged}}));

        log = ErrorLogText();
        EXPECT_EQ(LinesWith(log, "High Score Table - HighScores.bin is damaged; moved to " +
                                     kDamagedAtNow + ", kept " + std::to_string(c.kept.size()) +
                                     " records"),
                  1)
            << log;
        EXPECT_EQ(LinesWith(log, "High Score Table"), 2) << log;

        EXPECT_TRUE(HighScoreTable::LoadForDisplay(ranks, names, scores));
        EXPECT_EQ(names.size(), expected.size());
    }
}

TEST_F(HighScoreTableTest, EveryDamagedFileIsKept) {
    // One from before damaged files were dated, two in the same second, one a second later.
    WriteBytesTo(dir.Data("HighScores.bin.damaged"), "an older damaged list");
    // Each image claims more records than its single one, so each counts as damaged. The contents
    // differ, so the final comparison shows which image went to which name.
    const std::string images[] = {Image(2, {{1, u"a", 20}}), Image(3, {{1, u"b", 30}}),
                                  Image(4, {{1, u"c", 40}})};
    const std::time_t times[] = {kNow, kNow, kNow + 1};
    for (int i = 0; i < 3; ++i) {
        HighScoreTable::SetClockForTesting([t = times[i]] { return t; });
        WriteBytesTo(ListFile(), images[i]);
        // AddScore leaves a good list behind, and the next round overwrites it with the next
        // damaged image. That is why only c and the last new score are in the list at the end.
        ASSERT_TRUE(HighScoreTable::AddScore(u"new", 1));
    }
    // The second file from the same second gets -2, while the one a second later has a free name
    // and needs no counter. The undated older file is left untouched.
    EXPECT_EQ(DamagedFiles(), (std::map<std::string, std::string>{
                                  {"HighScores.bin.damaged", "an older damaged list"},
                                  {kDamagedAtNow, images[0]},
                                  {kDamagedAtNow + "-2", images[1]},
                                  {"HighScores.bin.damaged-20260317-140510", images[2]},
                              }));
    EXPECT_EQ(ReadBytesOf(ListFile()), List({{u"c", 40}, {u"new", 1}}));
}

TEST_F(HighScoreTableTest, NamedPipeInPlaceOfTheListIsUnreadableAndNothingWaits) {
    FifoGuard pipe(ListFile());
    ASSERT_TRUE(pipe.Created());

    std::vector<std::u16string> ranks, names, scores;
    EXPECT_FALSE(HighScoreTable::LoadForDisplay(ranks, names, scores));
    // Nothing can be read from a pipe, so the new list starts from zero records, yet the save
    // itself succeeds.
    EXPECT_TRUE(HighScoreTable::AddScore(u"new", 10));
    EXPECT_FALSE(pipe.Finish()) << "the high-score list waited on the named pipe";

    // The new list replaces the pipe, which is kept aside like a damaged list.
    EXPECT_EQ(ReadBytesOf(ListFile()), List({{u"new", 10}}));
    // The pipe itself was renamed, not copied. Asking for its type doesn't open it, so the check
    // can't wait either.
    EXPECT_EQ(std::filesystem::status(dir.Data(kDamagedAtNow)).type(),
              std::filesystem::file_type::fifo);
    const std::string log = ErrorLogText();
    EXPECT_EQ(LinesWith(log,
                        "High Score Table - HighScores.bin is not a readable regular file; "
                        "the local list is not shown"),
              1)
        << log;
    EXPECT_EQ(LinesWith(log,
                        "High Score Table - HighScores.bin is not a readable regular file; "
                        "moved to " +
                            kDamagedAtNow + ", kept 0 records"),
              1)
        << log;
}

TEST_F(HighScoreTableTest, FailedWriteLeavesTheOldListIntact) {
    // A big list fails part-way, while it is written; a small one fits the stream's buffer and
    // fails only when it is flushed to the device.
    std::vector<HighScoreTable::Entry> big;
    for (int i = 0; i < 100; ++i) {
        big.push_back({std::u16string(40, static_cast<char16_t>(u'a' + i % 26)), 1000 - i});
    }
    // Guards the premise of the big case: a record takes 12 + 80 = 92 bytes, so 100 of them and
    // the count make 9204, more than a stream buffer of 8192 bytes holds.
    ASSERT_GT(List(big).size(), 8192u);
    const std::vector<std::vector<HighScoreTable::Entry>> lists = {big, {{u"a", 10}}};
    for (const auto& entries : lists) {
        SCOPED_TRACE(entries.size());
        const std::string old = List(entries);
        WriteBytesTo(ListFile(), old);
        std::filesystem::remove(dir.Path() / "ErrorLog.txt");
        // Every write to the temporary file lands on a full device.
        std::filesystem::create_symlink("/dev/full", dir.Data("HighScores.bin.tmp"));

        EXPECT_FALSE(HighScoreTable::AddScore(u"new", 5000));

        EXPECT_EQ(ReadBytesOf(ListFile()), old);
        // symlink_status looks at the link itself, whereas a plain exists would follow it to the
        // device. The link has to be gone, or the next save would land on the full device again.
        EXPECT_FALSE(std::filesystem::exists(
            std::filesystem::symlink_status(dir.Data("HighScores.bin.tmp"))));
        EXPECT_NE(ErrorLogText().find("High Score Table - Couldn't write"), std::string::npos);

        // The next save works again and keeps everything.
        EXPECT_TRUE(HighScoreTable::AddScore(u"new", 5000));
        // In the big case the new score takes the place of the last entry; in the small one the
        // list grows to two.
        EXPECT_EQ(ReadBytesOf(ListFile()), List(With(entries, 0, {u"new", 5000})));
    }
}

TEST_F(HighScoreTableTest, MissingDataFolderKeepsNothingAndReports) {
    // AddScore does not make the folder anew, so the save fails. The log lies beside Source, not
    // in it, and can still be written.
    std::filesystem::remove_all(dir.Path() / "Source");
    EXPECT_FALSE(HighScoreTable::AddScore(u"a", 1));
    EXPECT_NE(ErrorLogText().find("High Score Table - Couldn't write"), std::string::npos);
}

TEST_F(HighScoreTableTest, LoadForDisplayShowsStoredRanksNamesAndScores) {
    // The stale entry shows that the output lists are emptied even when the call returns false.
    std::vector<std::u16string> ranks{u"stale"}, names, scores;
    EXPECT_FALSE(HighScoreTable::LoadForDisplay(ranks, names, scores)) << "no file";
    EXPECT_TRUE(ranks.empty());

    // Ranks are shown as they stand in the file, here 5, 9 and 1. Only a save renumbers them.
    WriteBytesTo(ListFile(), Image(3, {{5, u"x", 300}, {9, u"", 0}, {1, u"z:y", -3}}));
    ASSERT_TRUE(HighScoreTable::LoadForDisplay(ranks, names, scores));
    EXPECT_EQ(ranks, (std::vector<std::u16string>{u"5", u"9", u"1"}));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"x", u"", u"z:y"}));
    EXPECT_EQ(scores, (std::vector<std::u16string>{u"300", u"0", u"-3"}));

    WriteBytesTo(ListFile(), List({}));
    // A list with no entries is a success, unlike a missing file, and it clears what the previous
    // load put in.
    EXPECT_TRUE(HighScoreTable::LoadForDisplay(ranks, names, scores));
    EXPECT_TRUE(ranks.empty());
}

}  // namespace
