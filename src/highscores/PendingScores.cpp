#include "highscores/PendingScores.h"

#include <utility>
#include <vector>

#include "app/ErrorLog.h"
#include "highscores/HighScoreResponse.h"

namespace {

// The service's refusal, cut to one short line of printable bytes for the log.
std::string Reason(const std::string& response) {
    std::string reason;
    for (const char c : response.substr(0, 120)) {
        if (c == '\n' || c == '\r') {
            break;
        }
        reason.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    }
    return reason;
}

}  // namespace

PendingScores& PendingScores::Get() {
    static PendingScores queue(PendingScoreFile::DefaultPath(),
                               HighScoreClient::BaseUrlFromEnvironment());
    return queue;
}

PendingScores::PendingScores(std::filesystem::path path, const std::string& baseUrl)
    : file(std::move(path)), client(baseUrl) {}

bool PendingScores::Add(const PendingScore& score) {
    return file.Add(score);
}

void PendingScores::SendAll() {
    if (!passing) {
        passing = true;
        sent.clear();
    }
}

PendingScores::Outcome PendingScores::Classify(const HighScoreResult& result) {
    HighScorePlacement placement;
    if (result.status == HighScoreResult::kReceived &&
        ReadHighScorePlacement(result.response, placement)) {
        return Outcome::Accepted;
    }
    // The service's answers for a request it will never take: a bad field, a body too large, not
    // a form. Everything else (a server error, the limit per address, a page from something
    // between, no answer at all) may go another way next time.
    if (result.status == HighScoreResult::kReceived &&
        (result.httpStatus == 400 || result.httpStatus == 413 || result.httpStatus == 415)) {
        return Outcome::Refused;
    }
    return Outcome::Later;
}

void PendingScores::Update() {
    if (ticket != kNoHighScoreTicket) {
        const std::unique_ptr<HighScoreResult> result = client.TakeResult(ticket);
        if (result == nullptr) {
            return;
        }
        ticket = kNoHighScoreTicket;
        switch (Classify(*result)) {
            case Outcome::Accepted:
                file.Remove(sendingId);
                break;
            case Outcome::Refused:
                ErrorLog::Log(
                    "Pending Scores - The high-score service refused a queued score (HTTP " +
                    std::to_string(result->httpStatus) + ": " + Reason(result->response) +
                    "); it is taken out of the queue");
                file.Remove(sendingId);
                break;
            case Outcome::Later:
                // The service cannot be reached now: the rest of the queue would fare no better.
                passing = false;
                break;
        }
        sendingId.clear();
    }
    if (passing) {
        SendNext();
    }
}

void PendingScores::SendNext() {
    const std::vector<PendingScore> queued = file.Load();
    for (const PendingScore& score : queued) {
        if (sent.count(score.submissionId) != 0) {
            continue;
        }
        ticket = client.StartRequest(
            MakeSubmitFields(score.name, score.score, score.randomNumber, score.submissionId));
        if (ticket != kNoHighScoreTicket) {
            sent.insert(score.submissionId);
            sendingId = score.submissionId;
        }
        // Otherwise the client is still collecting its last exchange: tried again next frame.
        return;
    }
    passing = false;
}
