#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Readers of the online service's answers. An answer is the product word "Gloamfieldmoor", one
// separator character, then a payload of tokens separated by ':' (runs of ':' count as one cut;
// no empty tokens). A list answer pairs name and score tokens; a submit answer holds the ranks on
// the daily, monthly and all-time lists. Every reader accepts any bytes.

inline constexpr std::string_view kHighScoreProductWord = "Gloamfieldmoor";

// The payload of a valid answer (the text after the product word and its separator), or nothing
// when the answer does not begin with the product word followed by one more character.
std::optional<std::string_view> HighScorePayload(std::string_view response);

// Cuts a payload into its tokens at every ':'.
std::vector<std::string_view> SplitHighScoreTokens(std::string_view payload);

// A token read as a decimal 32-bit integer (surrounding spaces and line ends allowed); nothing
// for an empty, non-numeric or out-of-range token.
std::optional<std::int32_t> ParseHighScoreNumber(std::string_view token);

// One row of an online list.
struct HighScoreListRow {
    std::string name;        // the name token, bytes as received
    std::int32_t score = 0;  // 0 when the score token is not a number
};

// Reads a list answer: one row per complete (name, score) pair, strictly by position; a lone
// last token is ignored. Returns false (rows empty) for an answer without the product word.
bool ReadHighScoreList(std::string_view response, std::vector<HighScoreListRow>& rows);

// The same list as the three display columns of the high-score windows: the 1-based row number
// and the score as decimal texts, and the name widened byte by byte. False (columns empty) for
// an invalid answer.
bool ReadHighScoreListColumns(std::string_view response, std::vector<std::u16string>& ranks,
                              std::vector<std::u16string>& names,
                              std::vector<std::u16string>& scores);

// Where a submitted score landed: list 0 daily, 1 monthly, 2 all-time, -1 none; rank as sent.
struct HighScorePlacement {
    int list = -1;
    std::int32_t rank = 0;
};

// Reads a submit answer. Token i (i < 3) is the rank on list i; a rank counts when it is a number
// from 0 to 99 (anything else, garbage included, means "not in that top 100"). The placement
// shown is the last list that counts. Returns false for an answer without the product word.
bool ReadHighScorePlacement(std::string_view response, HighScorePlacement& placement);
