#pragma once

#include <string>
#include <vector>

#include "Clock.h"
#include "HighScoreForm.h"
#include "ScoreStore.h"

namespace crow::server {

// What the service answers to one request, and what the log says about it.
struct ServiceReply {
    int status = 200;
    std::string body;
    std::string action;  // the protocol action, when the request named a known one
    std::string detail;  // for the log: why the request failed (never shown to other clients)
};

// The high-score protocol, apart from HTTP: turns the form fields of one request into the
// answer. Successful answers are the product word, ":" and the payload (three places for a
// submission; name and score pairs for a list); errors are a plain-text line that does not begin
// with the product word, so the game treats them as a failed exchange.
class HighScoreService {
public:
    // The word every successful answer begins with.
    static constexpr const char* kProductWord = "Gloamfieldmoor";
    // What replaces ":" in names in list answers, whose format has no escape.
    static constexpr char kColonReplacement = ';';

    // Accepts at most `perMinute` submissions from one client address in any 60 seconds (0: no
    // limit); the store keeps the count.
    HighScoreService(ScoreStore& store, const Clock& clock, int perMinute);

    // Answers one request from the client at `address`. Nothing is stored unless the answer is
    // a successful submission. Safe to call from many threads.
    ServiceReply Handle(const std::vector<FormField>& fields, const std::string& address);

    // A list row's name as the list answer carries it: ":" replaced, and an empty name as one
    // space, since the game's reader skips empty tokens and would pair later rows wrongly.
    static std::string ListName(const std::string& name);

private:
    ServiceReply Submit(const HighScoreForm& form, const std::string& address);
    ServiceReply List(const HighScoreForm& form);

    ScoreStore& store_;
    const Clock& clock_;
    int perMinute_;
};

}  // namespace crow::server
