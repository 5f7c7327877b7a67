#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace crow::server {

// One multipart form field as received: its part name and its contents, bytes unchanged.
struct FormField {
    std::string name;
    std::string value;
};

// A validated request of the high-score protocol: a submission or a list fetch.
struct HighScoreForm {
    enum class Action { Submit, Daily, Monthly, AllTime };

    // Longest name accepted, in bytes (one byte per character on the game's side).
    static constexpr std::size_t kMaxNameLength = 101;

    Action action = Action::Daily;
    // Only for Submit:
    std::string name;
    std::int64_t score = 0;
    std::int64_t token = 0;  // the "randomfield" value
    // The optional "submissionid": 128 random bits as 32 hex digits, in lower case; empty when
    // absent. A re-sent submission carries the same one.
    std::string submissionId;

    // Reads `fields` into `form`. Fields the protocol does not name are ignored; a named field
    // given twice, a missing one or a malformed value makes it return false with a message for
    // the client in `error`.
    static bool Parse(const std::vector<FormField>& fields, HighScoreForm& form,
                      std::string& error);

    // The protocol's word for an action ("submit", "daily", "monthly", "alltime").
    static const char* ActionName(Action action);
};

}  // namespace crow::server
