/*
 * Checks the readers that turn a text answer of the high-score service into data, with literal
 * strings and no network. One step accepts the product word and a separator and yields the
 * payload; the others read that payload as name and score pairs, as three text columns, or as a
 * player's placement. Rejected answers must also reset the caller's output, so several cases start
 * from filled variables.
 */
#include "highscores/HighScoreResponse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::pair<std::string, std::int32_t>>;

// Reads a response that must be valid and returns plain pairs, which the tests can compare with
// literal lists.
Rows ListOf(std::string_view response) {
    std::vector<HighScoreListRow> rows;
    EXPECT_TRUE(ReadHighScoreList(response, rows)) << response;
    Rows out;
    for (const auto& row : rows) {
        out.emplace_back(row.name, row.score);
    }
    return out;
}

TEST(HighScoreResponseTest, ProductWordAndSeparatorAreRequired) {
    struct Case {
        std::string response;
        bool valid;
    };
    // The word must stand at the very start in exact case, and one character must follow it. That
    // character need not be a colon: '|' and '#' are accepted too.
    const std::vector<Case> cases = {
        {"Gloamfieldmoor:alpha:1", true},
        {"Gloamfieldmoor|", true},
        {"Gloamfieldmoor", false},
        {"gloamfieldmoor:alpha:1", false},
        {"<html><body>500 Internal Server Error</body></html>", false},
        {"", false},
        {" Gloamfieldmoor:1:2:3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.response);
        EXPECT_EQ(HighScorePayload(c.response).has_value(), c.valid);
        // The old values show that a rejected response empties the rows and sets the list to -1.
        std::vector<HighScoreListRow> rows{{"stale", 1}};
        EXPECT_EQ(ReadHighScoreList(c.response, rows), c.valid);
        HighScorePlacement placement{2, 5};
        EXPECT_EQ(ReadHighScorePlacement(c.response, placement), c.valid);
        if (!c.valid) {
            EXPECT_TRUE(rows.empty());
            EXPECT_EQ(placement.list, -1);
        }
    }
    EXPECT_EQ(*HighScorePayload("Gloamfieldmoor#a:b"), "a:b");
}

TEST(HighScoreResponseTest, ListPairsTokensByPosition) {
    EXPECT_EQ(ListOf("Gloamfieldmoor:alpha:100:beta:50"), (Rows{{"alpha", 100}, {"beta", 50}}));
    EXPECT_EQ(ListOf("Gloamfieldmoor:alpha:100:beta"), (Rows{{"alpha", 100}}));
    // Runs of ':' are one cut and ends produce no empty token; a ':' in a name shifts pairs.
    EXPECT_EQ(ListOf("Gloamfieldmoor:::a::1:b:c:2:"), (Rows{{"a", 1}, {"b", 0}}));
    EXPECT_EQ(ListOf("Gloamfieldmoor:"), Rows{});
    // The service may end with a line break; names keep their bytes as sent.
    EXPECT_EQ(ListOf("Gloamfieldmoor: Bo \xC5:-7:x:2147483647\r\n"),
              (Rows{{" Bo \xC5", -7}, {"x", 2147483647}}));
    // Scores that are no 32-bit number read as 0.
    EXPECT_EQ(ListOf("Gloamfieldmoor:a:2147483648:b:12abc:c:0x10:d:+5:e:1 2"),
              (Rows{{"a", 0}, {"b", 0}, {"c", 0}, {"d", 0}, {"e", 0}}));
}

TEST(HighScoreResponseTest, ListColumnsNumberRowsFromOne) {
    std::vector<std::u16string> ranks, names, scores;
    ASSERT_TRUE(ReadHighScoreListColumns("Gloamfieldmoor:alpha:100:beta:50", ranks, names, scores));
    EXPECT_EQ(ranks, (std::vector<std::u16string>{u"1", u"2"}));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"alpha", u"beta"}));
    EXPECT_EQ(scores, (std::vector<std::u16string>{u"100", u"50"}));
    EXPECT_FALSE(ReadHighScoreListColumns("Error", ranks, names, scores));
    EXPECT_TRUE(ranks.empty() && names.empty() && scores.empty());
}

TEST(HighScoreResponseTest, PlacementIsTheLastListInItsTop100) {
    struct Case {
        const char* payload;
        int list;
        std::int32_t rank;
    };
    // The position of a number is its list, and the last rank below 100 wins: in "150:42:7" both
    // 42 and 7 qualify, so list 2 is reported. In "5:99:100" the 100 no longer counts. A fourth
    // number is ignored.
    const std::vector<Case> cases = {
        {"150:42:7", 2, 7},
        {"3:120:150", 0, 3},
        {"150:120:101", -1, 0},
        {"5:99:100", 1, 99},
        {"0:200:200", 0, 0},
        {"1:2", 1, 2},
        {"", -1, 0},
        {"8:9:10:11", 2, 10},
        // Garbage, signs and out-of-range numbers never place the player.
        {"4:-3:abc", 0, 4},
        {"4:99999999999999999999:7x", 0, 4},
        {"1:2:3\n", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        HighScorePlacement placement;
        ASSERT_TRUE(ReadHighScorePlacement(std::string("Gloamfieldmoor:") + c.payload, placement));
        EXPECT_EQ(placement.list, c.list);
        // The rank is compared just for a placed player; with list -1 it has no meaning here.
        if (c.list >= 0) {
            EXPECT_EQ(placement.rank, c.rank);
        }
    }
}

}  // namespace
