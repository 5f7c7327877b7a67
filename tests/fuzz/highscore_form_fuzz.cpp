// Fuzz target: arbitrary bytes as the form fields of one request to the high-score service. The
// input is cut at '&' into fields and each field at its first '=' into part name and value, so
// names and values may hold any other byte. Whatever arrives, the reader must either refuse it
// with a reason or accept exactly what the protocol allows: version 1.0, a known action, and for
// a submission a name of at most 101 bytes, two numbers of digits only that fit 32 bits and, if
// given, a submission id of 32 hexadecimal digits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "HighScoreForm.h"

using crow::server::FormField;
using crow::server::HighScoreForm;

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "form reader property broken: %s\n", what);
        std::abort();
    }
}

std::vector<FormField> Fields(std::string_view input) {
    std::vector<FormField> fields;
    while (!input.empty()) {
        const std::size_t end = std::min(input.find('&'), input.size());
        const std::string_view field = input.substr(0, end);
        const std::size_t equals = std::min(field.find('='), field.size());
        fields.push_back(FormField{std::string(field.substr(0, equals)),
                                   std::string(field.substr(std::min(equals + 1, field.size())))});
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return fields;
}

// The one value of the field `name`; null when it is missing or given more than once.
const std::string* Only(const std::vector<FormField>& fields, const char* name) {
    const std::string* found = nullptr;
    for (const FormField& field : fields) {
        if (field.name == name) {
            if (found != nullptr) {
                return nullptr;
            }
            found = &field.value;
        }
    }
    return found;
}

bool IsDecimal(const std::string& text, std::int64_t value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const std::size_t first = std::min(text.find_first_not_of('0'), text.size() - 1);
    return text.substr(first) == std::to_string(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<FormField> fields =
        Fields(std::string_view(reinterpret_cast<const char*>(data), size));
    HighScoreForm form;
    std::string error;
    const bool ok = HighScoreForm::Parse(fields, form, error);
    Check(ok == error.empty(), "a refusal and only a refusal gives a reason");

    // Fields the protocol does not name change nothing.
    std::vector<FormField> named;
    for (const FormField& field : fields) {
        for (const char* name :
             {"version", "action", "name", "score", "randomfield", "submissionid"}) {
            if (field.name == name) {
                named.push_back(field);
            }
        }
    }
    HighScoreForm again;
    std::string againError;
    Check(HighScoreForm::Parse(named, again, againError) == ok, "unknown fields are ignored");
    Check(againError == error, "same reason without unknown fields");

    if (!ok) {
        return 0;
    }
    const std::string* version = Only(fields, "version");
    const std::string* action = Only(fields, "action");
    Check(version != nullptr && *version == "1.0", "version 1.0, given once");
    Check(action != nullptr && *action == HighScoreForm::ActionName(form.action),
          "the action named, given once");
    Check(again.action == form.action, "same action without unknown fields");
    if (form.action != HighScoreForm::Action::Submit) {
        return 0;
    }
    const std::string* name = Only(fields, "name");
    const std::string* score = Only(fields, "score");
    const std::string* token = Only(fields, "randomfield");
    Check(name != nullptr && *name == form.name, "the name as sent, given once");
    Check(form.name.size() <= HighScoreForm::kMaxNameLength, "name length");
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    Check(form.score >= 0 && form.score <= kMax, "score range");
    Check(form.token >= 0 && form.token <= kMax, "randomfield range");
    Check(score != nullptr && IsDecimal(*score, form.score), "score is the digits sent");
    Check(token != nullptr && IsDecimal(*token, form.token), "randomfield is the digits sent");
    // The optional submission id: absent, or the 32 hexadecimal digits sent, in lower case.
    const std::string* id = Only(fields, "submissionid");
    Check(id != nullptr || form.submissionId.empty(), "no id unless one was sent");
    if (id != nullptr) {
        std::string lowered = *id;
        for (char& c : lowered) {
            c = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        Check(form.submissionId == lowered && lowered.size() == 32 &&
                  lowered.find_first_not_of("0123456789abcdef") == std::string::npos,
              "the id is the 32 hexadecimal digits sent");
    }
    Check(again.name == form.name && again.score == form.score && again.token == form.token &&
              again.submissionId == form.submissionId,
          "same submission without unknown fields");
    return 0;
}
