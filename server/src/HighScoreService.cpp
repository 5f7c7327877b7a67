/*
 * Answers one high-score request from its form fields, using the store for the data and the clock
 * for the time. `Handle` parses the fields and passes the form to `Submit` or `List`; both build
 * the reply text and the log's action and detail. Bad input gives 400, a reached submission limit
 * 429 and a store failure 500. The service itself keeps only references and the limit, so the
 * store and the clock must outlive it.
 */
#include "HighScoreService.h"

namespace crow::server {

namespace {

ServiceReply Failure(int status, std::string message, std::string action = "") {
    ServiceReply reply;
    reply.status = status;
    reply.body = "Error: " + message + "\n";
    reply.action = std::move(action);
    // Moved last, because the body above still needs the text.
    reply.detail = std::move(message);
    return reply;
}

// The action a rejected request asked for, for the log; empty unless it is one of the protocol's.
std::string NamedAction(const std::vector<FormField>& fields) {
    // Reads the raw fields, since a failed parse may leave the form at its default action, Daily.
    // Only the protocol's own words are returned, so other text sent as an action does not reach
    // the log this way.
    for (const FormField& field : fields) {
        if (field.name == "action") {
            for (const char* known : {"submit", "daily", "monthly", "alltime"}) {
                if (field.value == known) {
                    return known;
                }
            }
        }
    }
    return "";
}

}  // namespace

HighScoreService::HighScoreService(ScoreStore& store, const Clock& clock, int perMinute)
    : store_(store), clock_(clock), perMinute_(perMinute) {}

ServiceReply HighScoreService::Handle(const std::vector<FormField>& fields,
                                      const std::string& address) {
    HighScoreForm form;
    std::string error;
    if (!HighScoreForm::Parse(fields, form, error)) {
        return Failure(400, error, NamedAction(fields));
    }
    if (form.action == HighScoreForm::Action::Submit) {
        return Submit(form, address);
    }
    return List(form);
}

ServiceReply HighScoreService::Submit(const HighScoreForm& form, const std::string& address) {
    const char* action = HighScoreForm::ActionName(form.action);
    // Filled by position, so the order must match the members of `NewScore`.
    const NewScore entry{form.name,    form.score, form.token,
                         clock_.Now(), address,    form.submissionId};
    Placement placement;
    std::string error;
    const SubmitOutcome outcome = store_.Submit(entry, perMinute_, placement, error);
    if (outcome == SubmitOutcome::Limited) {
        return Failure(429, "too many submissions from this address; try again in a minute",
                       action);
    }
    if (outcome == SubmitOutcome::Failed) {
        ServiceReply reply = Failure(500, "the score could not be stored", action);
        // The store's own message goes to the log only; the client gets the general sentence.
        reply.detail = error;
        return reply;
    }
    // Stored and Repeated both end here, so a re-sent submission gets the places of the first one
    // again, as a success.
    ServiceReply reply;
    reply.action = action;
    // Places 1, 4 and 9 give "Gloamfieldmoor:1:4:9".
    reply.body = std::string(kProductWord) + ":" + std::to_string(placement.daily) + ":" +
                 std::to_string(placement.monthly) + ":" + std::to_string(placement.allTime);
    return reply;
}

ServiceReply HighScoreService::List(const HighScoreForm& form) {
    const char* action = HighScoreForm::ActionName(form.action);
    // `Handle` has already sent submissions elsewhere, so what remains after Daily and Monthly is
    // AllTime.
    const Period period = form.action == HighScoreForm::Action::Daily     ? Period::Daily
                          : form.action == HighScoreForm::Action::Monthly ? Period::Monthly
                                                                          : Period::AllTime;
    std::vector<ScoreEntry> entries;
    std::string error;
    if (!store_.Top(period, clock_.Now(), entries, error)) {
        ServiceReply reply = Failure(500, "the list could not be read", action);
        reply.detail = error;
        return reply;
    }
    ServiceReply reply;
    reply.action = action;
    // An empty list is answered with just this prefix.
    reply.body = std::string(kProductWord) + ":";
    bool first = true;
    for (const ScoreEntry& entry : entries) {
        // Separators go before every row but the first, so none trails. Rows Ann 500 and an
        // unnamed 300 give "Gloamfieldmoor:Ann:500: :300".
        if (!first) {
            reply.body += ':';
        }
        first = false;
        reply.body += ListName(entry.name);
        reply.body += ':';
        reply.body += std::to_string(entry.score);
    }
    return reply;
}

std::string HighScoreService::ListName(const std::string& name) {
    if (name.empty()) {
        return " ";
    }
    // Works on a copy: "a:b" is shown as "a;b" while the caller's name keeps its colon.
    std::string shown = name;
    for (char& c : shown) {
        if (c == ':') {
            c = kColonReplacement;
        }
    }
    return shown;
}

}  // namespace crow::server
