/*
 * Turns the bytes of a service answer into list rows, display columns or a placement. The list and
 * placement readers first let HighScorePayload check the product word, then cut the rest with
 * SplitHighScoreTokens and read numbers through ParseHighScoreNumber. Payload and tokens are views
 * into the caller's response, so they must not outlive it; rows and columns hold their own copies.
 */
#include "highscores/HighScoreResponse.h"

#include <charconv>

#include "app/WideString.h"

namespace {

constexpr int kListCount = 3;
constexpr std::int32_t kRanksPerList = 100;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::optional<std::string_view> HighScorePayload(std::string_view response) {
    // The word alone is refused too, so the cut below stays in range: 14 bytes fail, 15 give an
    // empty payload.
    if (response.size() <= kHighScoreProductWord.size() ||
        response.substr(0, kHighScoreProductWord.size()) != kHighScoreProductWord) {
        return std::nullopt;
    }
    return response.substr(kHighScoreProductWord.size() + 1);
}

std::vector<std::string_view> SplitHighScoreTokens(std::string_view payload) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    while (start < payload.size()) {
        std::size_t end = payload.find(':', start);
        if (end == std::string_view::npos) {
            end = payload.size();
        }
        // "a::b:" yields just a and b.
        if (end > start) {
            tokens.push_back(payload.substr(start, end - start));
        }
        start = end + 1;
    }
    return tokens;
}

std::optional<std::int32_t> ParseHighScoreNumber(std::string_view token) {
    // The service may end its answer with a line break; tolerate white space around a number.
    while (!token.empty() && IsSpace(token.front())) {
        token.remove_prefix(1);
    }
    while (!token.empty() && IsSpace(token.back())) {
        token.remove_suffix(1);
    }
    if (token.empty()) {
        return std::nullopt;
    }
    std::int32_t value = 0;
    const char* end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    // from_chars stops at the first character it can't use, so "12x" parses 12 but leaves stop
    // short of end and is refused.
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

bool ReadHighScoreList(std::string_view response, std::vector<HighScoreListRow>& rows) {
    rows.clear();
    const std::optional<std::string_view> payload = HighScorePayload(response);
    if (!payload) {
        return false;
    }
    const std::vector<std::string_view> tokens = SplitHighScoreTokens(*payload);
    // Writing i + 1 on the left avoids unsigned wrap-around when there are no tokens; five tokens
    // give two rows.
    for (std::size_t i = 0; i + 1 < tokens.size(); i += 2) {
        rows.push_back({std::string(tokens[i]), ParseHighScoreNumber(tokens[i + 1]).value_or(0)});
    }
    return true;
}

bool ReadHighScoreListColumns(std::string_view response, std::vector<std::u16string>& ranks,
                              std::vector<std::u16string>& names,
                              std::vector<std::u16string>& scores) {
    ranks.clear();
    names.clear();
    scores.clear();
    std::vector<HighScoreListRow> rows;
    if (!ReadHighScoreList(response, rows)) {
        return false;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ranks.push_back(Widen(std::to_string(i + 1)));
        names.push_back(Widen(rows[i].name));
        scores.push_back(Widen(std::to_string(rows[i].score)));
    }
    return true;
}

bool ReadHighScorePlacement(std::string_view response, HighScorePlacement& placement) {
    // Reset first, so a refused answer leaves no earlier placement behind.
    placement = HighScorePlacement{};
    const std::optional<std::string_view> payload = HighScorePayload(response);
    if (!payload) {
        return false;
    }
    const std::vector<std::string_view> tokens = SplitHighScoreTokens(*payload);
    for (int list = 0; list < kListCount && static_cast<std::size_t>(list) < tokens.size();
         ++list) {
        const std::optional<std::int32_t> rank =
            ParseHighScoreNumber(tokens[static_cast<std::size_t>(list)]);
        // A later list overwrites an earlier one: "5:100:7" ends as list 2, rank 7, while
        // "5:100:200" stays at list 0, rank 5.
        if (rank && *rank >= 0 && *rank < kRanksPerList) {
            placement.list = list;
            placement.rank = *rank;
        }
    }
    return true;
}
