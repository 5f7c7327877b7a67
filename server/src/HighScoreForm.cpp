/*
 * Turns the raw form fields of one request into a checked `HighScoreForm`, or into an error
 * message. `Parse` first indexes the known fields and refuses duplicates, then checks the version,
 * then the action. A list action ends there; a submission goes on to its name, numbers and
 * optional id, with the two file-local readers checking the digits. The form is meaningful only
 * when `Parse` returns true, since a late failure leaves it partly filled.
 */
#include "HighScoreForm.h"

#include <charconv>
#include <limits>
#include <map>

namespace crow::server {

namespace {

constexpr const char* kFieldNames[] = {"version", "action",      "name",
                                       "score",   "randomfield", "submissionid"};

constexpr std::size_t kSubmissionIdDigits = 32;

// 32 hex digits, either case; `id` gets them in lower case.
bool ReadSubmissionId(const std::string& text, std::string& id) {
    if (text.size() != kSubmissionIdDigits) {
        return false;
    }
    id.clear();
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool lower = c >= 'a' && c <= 'f';
        const bool upper = c >= 'A' && c <= 'F';
        if (!digit && !lower && !upper) {
            return false;
        }
        // One case for all, so that a re-sent id equals the stored one in the store's text
        // comparison: 'C' becomes 'c'.
        id += upper ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return true;
}

// A decimal integer of digits only (no sign, no spaces) that fits the game's 32-bit signed
// integers, which is where both the score and the random number come from.
bool ReadNumber(const std::string& text, std::int64_t& value) {
    if (text.empty() || text.size() > 32) {
        return false;
    }
    // from_chars would accept a leading minus for a signed type, so signs are ruled out here.
    // Leading zeros pass: "007" reads as 7.
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    // Reading into 64 bits lets "2147483648" parse and then fail the range test; a number too long
    // even for 64 bits sets `problem`.
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    return problem == std::errc() && end == text.data() + text.size() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

bool HighScoreForm::Parse(const std::vector<FormField>& fields, HighScoreForm& form,
                          std::string& error) {
    // Points at the values inside `fields` rather than copying them, so `fields` must stay
    // unchanged while this is in use.
    std::map<std::string, const std::string*> known;
    for (const FormField& field : fields) {
        for (const char* name : kFieldNames) {
            if (field.name != name) {
                continue;
            }
            // emplace does not replace an existing key, so a second field of the same name shows
            // up here. This runs before the action is known: a list request with two "score"
            // fields is refused as well.
            if (!known.emplace(field.name, &field.value).second) {
                error = "field \"" + field.name + "\" given more than once";
                return false;
            }
        }
    }
    // Sets `error` itself, so callers just return false. With several fields missing, the ||
    // chains stop at the first and name only that one.
    const auto find = [&](const char* name, const std::string*& value) {
        const auto it = known.find(name);
        if (it == known.end()) {
            error = std::string("missing field \"") + name + "\"";
            return false;
        }
        value = it->second;
        return true;
    };

    const std::string* version = nullptr;
    const std::string* action = nullptr;
    if (!find("version", version) || !find("action", action)) {
        return false;
    }
    if (*version != "1.0") {
        error = "unsupported version (expected \"1.0\")";
        return false;
    }
    if (*action == "daily") {
        // List requests return without looking at the submission fields, so a malformed score does
        // not matter to them.
        form.action = Action::Daily;
        return true;
    }
    if (*action == "monthly") {
        form.action = Action::Monthly;
        return true;
    }
    if (*action == "alltime") {
        form.action = Action::AllTime;
        return true;
    }
    if (*action != "submit") {
        error = "unknown action (expected submit, daily, monthly or alltime)";
        return false;
    }

    form.action = Action::Submit;
    const std::string* name = nullptr;
    const std::string* score = nullptr;
    const std::string* token = nullptr;
    if (!find("name", name) || !find("score", score) || !find("randomfield", token)) {
        return false;
    }
    // Counts bytes: 101 pass, 102 do not. An empty name is accepted.
    if (name->size() > kMaxNameLength) {
        error = "name longer than " + std::to_string(kMaxNameLength) + " characters";
        return false;
    }
    if (!ReadNumber(*score, form.score)) {
        error = "score must be a decimal integer from 0 to 2147483647";
        return false;
    }
    if (!ReadNumber(*token, form.token)) {
        error = "randomfield must be a decimal integer from 0 to 2147483647";
        return false;
    }
    // Looked up directly instead of through `find`, because its absence is no error. A field that
    // is present but empty is refused, having 0 digits instead of 32.
    const auto submissionId = known.find("submissionid");
    form.submissionId.clear();
    if (submissionId != known.end() &&
        !ReadSubmissionId(*submissionId->second, form.submissionId)) {
        error = "submissionid must be 32 hexadecimal digits";
        return false;
    }
    form.name = *name;
    return true;
}

const char* HighScoreForm::ActionName(Action action) {
    switch (action) {
        case Action::Submit:
            return "submit";
        case Action::Daily:
            return "daily";
        case Action::Monthly:
            return "monthly";
        case Action::AllTime:
            return "alltime";
    }
    // Reached only by a value outside the enum. Without a default case, the compiler can warn when
    // a new action is not handled above.
    return "?";
}

}  // namespace crow::server
