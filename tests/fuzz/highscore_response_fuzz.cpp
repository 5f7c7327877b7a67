// Fuzz target: arbitrary bytes as an answer of the high-score service. The readers must accept
// anything and agree with each other: tokens are never empty and hold no ':', list rows pair the
// tokens by position, and a placement is a list 0..2 with a rank 0..99 or no list at all.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "highscores/HighScoreResponse.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "response reader property broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string response(reinterpret_cast<const char*>(data), size);

    // Also read the raw input as a payload, so the token rules are fuzzed without the prefix.
    const std::vector<std::string_view> rawTokens = SplitHighScoreTokens(response);
    std::size_t tokenBytes = 0;
    for (std::string_view token : rawTokens) {
        Check(!token.empty(), "no empty token");
        Check(token.find(':') == std::string_view::npos, "no ':' inside a token");
        tokenBytes += token.size();
    }
    std::size_t otherBytes = 0;
    for (char c : response) {
        otherBytes += c == ':' ? 0 : 1;
    }
    Check(tokenBytes == otherBytes, "every byte but ':' in some token");

    for (std::string_view token : rawTokens) {
        if (ParseHighScoreNumber(token).has_value()) {
            Check(token.find_first_of("0123456789") != std::string_view::npos,
                  "numbers have digits");
        }
    }

    const auto payload = HighScorePayload(response);
    std::vector<HighScoreListRow> rows;
    const bool list = ReadHighScoreList(response, rows);
    Check(list == payload.has_value(), "list validity");
    HighScorePlacement placement;
    const bool placed = ReadHighScorePlacement(response, placement);
    Check(placed == payload.has_value(), "placement validity");
    Check(placement.list >= -1 && placement.list <= 2, "placement list");
    Check(placement.list < 0 || (placement.rank >= 0 && placement.rank < 100), "placement rank");
    if (payload) {
        const std::vector<std::string_view> tokens = SplitHighScoreTokens(*payload);
        Check(rows.size() == tokens.size() / 2, "one row per pair");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            Check(rows[i].name == tokens[2 * i], "names by position");
        }
        std::vector<std::u16string> ranks, names, scores;
        Check(ReadHighScoreListColumns(response, ranks, names, scores), "columns");
        Check(ranks.size() == rows.size() && names.size() == rows.size() &&
                  scores.size() == rows.size(),
              "column sizes");
    } else {
        Check(rows.empty(), "no rows for an invalid answer");
    }
    return 0;
}
