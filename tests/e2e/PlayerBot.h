#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "e2e/ScriptedRun.h"
#include "weapons/WeaponCatalogue.h"

class Crow;
class StatePlay;
class StatePreGame;
class Weapon;

// What one round of a bot's game came to.
struct RoundRecord {
    int round = 0;  // 1-based, as the shop shows it
    WeaponId weapon = WeaponId::Bow;
    int spawned = 0;  // crows the round put on the perches
    int killed = 0;
    int points = 0;                // the round's score
    bool screenshotSaved = false;  // the screenshot asked for this round was written
};

// Plays the real game as a player does, through scripted window messages only: in the shop it
// clicks the dearest weapon it can afford (or the dearest it owns) and Start; in a round it drags
// the view toward the densest group before the first shot, then aims at the live crow with the
// most neighbours and fires with the round's weapon (a click per shot for single-shot weapons,
// the button held for the others) until the round is over. It reads crow positions from the
// running world to aim, as a player reads them off the screen.
class PlayerBot {
public:
    // The bot plays its rounds with frames of dt seconds (the game caps a frame's step at
    // 0.05 s, so anything up to that plays the same game, with fewer frames to draw).
    explicit PlayerBot(ScriptedRun& run, float dt = ScriptedRun::kFrameTime) : run(run), dt(dt) {}

    // In the arrived shop: buys the dearest affordable weapon that is not owned, then takes the
    // dearest owned weapon into the next round. The nuke, which wipes out the flock and so ends
    // the game, is kept for the last round. Returns the weapon taken, none when a click did not
    // take.
    std::optional<WeaponId> Shop();
    // Clicks one weapon button of the arrived shop; false when the session did not take it.
    bool TakeWeapon(WeaponId weapon);
    // From the arrived shop: Start, the whole round and the switch to what follows it. Fills
    // record; false when the round did not start or did not end within maxSeconds of game time.
    bool PlayRound(RoundRecord& record, float maxSeconds = 180.0f);
    // Saves a screenshot of the round in progress to this path at the first frame, after the
    // given game time of shooting, at which `when` holds (any frame when it is empty). Once per
    // PlayRound call; empty path: none.
    void ScreenshotDuringRound(std::string path, float afterSeconds,
                               std::function<bool()> when = {}) {
        screenshotPath = std::move(path);
        screenshotAfter = afterSeconds;
        screenshotWhen = std::move(when);
    }

    // Every record of the rounds played so far.
    const std::vector<RoundRecord>& Rounds() const { return rounds; }

private:
    // Right-drags the view until the screen shows the part of the town with the most crows, and
    // waits until the glide has ended.
    void PanToDensestGroup(StatePlay& round);
    // The live crow on screen with the most live neighbours within radius; null when none.
    const Crow* PickTarget(float radius) const;
    // One frame of shooting at the chosen target.
    void ShootFrame(const Weapon& weapon, bool holdTrigger);

    ScriptedRun& run;
    float dt;
    std::vector<RoundRecord> rounds;
    bool buttonDown = false;
    std::string screenshotPath;
    float screenshotAfter = 0.0f;
    std::function<bool()> screenshotWhen;
};

// From the arrived menu: gives the session just the score to buy weapon, buys it in the shop and
// starts a round with it; null (the round not started) when a step did not come.
StatePlay* StartRoundWith(ScriptedRun& run, WeaponId weapon);

// The rounds as a table, one line per round, for the test output.
std::string FormatRounds(const std::vector<RoundRecord>& rounds);
