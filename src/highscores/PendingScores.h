#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "highscores/HighScoreClient.h"
#include "highscores/PendingScoreFile.h"

// Sends the queued games to the online service in the background, one after the other, with a
// client of its own, so the screens' client stays free for them. A game leaves the queue once the
// service has answered it its places, or once the service has refused it as bad input (logged);
// after any other outcome (no connection, a time-out, a server error, the limit per address) the
// queue is kept as it is for a later pass. A re-send carries the game's submission id again, so
// the service stores every game once. Main thread only.
class PendingScores {
public:
    // The game's queue in PendingScoreFile::DefaultPath(), sent to the service the environment
    // names (HighScoreClient::BaseUrlFromEnvironment), created on first use.
    static PendingScores& Get();

    PendingScores(std::filesystem::path file, const std::string& baseUrl);
    // Waits for a send still on its way (at most the client's time limit).
    ~PendingScores() = default;
    PendingScores(const PendingScores&) = delete;
    PendingScores& operator=(const PendingScores&) = delete;

    // Puts a finished game in the queue (PendingScoreFile::Add). False (logged) on failure.
    bool Add(const PendingScore& score);
    // Starts a pass over the queue unless one is going on; a running pass already picks up games
    // added since it began.
    void SendAll();
    // Takes in the answer to the running send and starts the next one. Call every frame.
    void Update();
    // Whether a pass is going on.
    bool Sending() const { return passing; }

    const PendingScoreFile& File() const { return file; }

    // How an answer is read: the game is on the lists, refused for good, or to be sent again.
    enum class Outcome { Accepted, Refused, Later };
    static Outcome Classify(const HighScoreResult& result);

private:
    void SendNext();

    PendingScoreFile file;
    HighScoreClient client;
    bool passing = false;
    // The games sent in this pass, so that one whose removal failed is not sent again and again.
    std::set<std::string> sent;
    HighScoreTicket ticket = kNoHighScoreTicket;
    std::string sendingId;
};
