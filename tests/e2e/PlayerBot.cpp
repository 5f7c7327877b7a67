/*
 * Drives the game through its shop and rounds with mouse input sent to a ScriptedRun, reading the
 * session and world singletons for state. In the shop, clicks count as successful only once the
 * session's current weapon matches. PlayRound then pulls the view to the densest group once and
 * repeats one pick, aim, fire and step per frame until the round names another next screen. The
 * left button's state is carried between frames, so presses and releases stay paired.
 */
#include "e2e/PlayerBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/WideString.h"
#include "e2e/WholeGameSteps.h"
#include "screens/StatePlay.h"
#include "screens/StatePreGame.h"
#include "weapons/GameSession.h"
#include "weapons/Singel.h"
#include "weapons/Weapon.h"
#include "weapons/WeaponCatalogue.h"
#include "world/Crow.h"
#include "world/CrowManager.h"
#include "world/SilhouetteManager.h"

namespace {

// The part of the screen the bot aims into, keeping clear of the edges where crows leave.
constexpr float kMargin = 16.0f;
// How far the mouse moves per frame while dragging the view, and the longest single drag.
constexpr int kDragStep = 48;
constexpr int kLongestDrag = 800;
// Session rounds count from 0, so 19 is the round recorded as 20.
constexpr int kLastRound = 19;

bool IsTarget(const Crow& crow) {
    if (crow.IsDying() || crow.IsFinished()) {
        return false;
    }
    const Vector2 p = crow.GetPosition();
    return p.x > kMargin && p.x < ScriptedRun::kWidth - kMargin && p.y > kMargin &&
           p.y < ScriptedRun::kHeight - kMargin;
}

// How close together crows must sit for one shot of this weapon to reach several.
float GroupRadius(const Weapon& weapon) {
    // A radius of 10 gives the floor of 24, one of 30 gives 60.
    const WeaponEntry* entry = GetWeaponEntry(weapon.GetWeaponIndex());
    if (entry != nullptr && entry->hitRadius > 0.0f) {
        return std::max(2.0f * entry->hitRadius, 24.0f);
    }
    return 80.0f;  // projectiles: rockets, cats, black holes and the nuke reach far
}

}  // namespace

std::optional<WeaponId> PlayerBot::Shop() {
    // The catalogue is ordered by price: the dearest weapon comes last.
    GameSession& session = GameSession::Get();
    // Walking down from the dearest, this buys at most one weapon per visit: the first one that is
    // both unowned and affordable.
    for (int i = kWeaponCount - 1; i >= 0; --i) {
        const WeaponId weapon = WeaponAt(i);
        if (!session.IsOwned(weapon) && GetWeaponEntry(weapon)->price <= session.score) {
            if (!TakeWeapon(weapon)) {
                return std::nullopt;
            }
            break;
        }
    }
    const bool lastRound = session.round == kLastRound;
    // A second pass is needed because the purchase may not be the weapon to play: a dearer one may
    // be owned already, or the purchase may be a nuke before the last round. With nothing else
    // owned, the result is empty.
    for (int i = kWeaponCount - 1; i >= 0; --i) {
        const WeaponId weapon = WeaponAt(i);
        if (session.IsOwned(weapon) && (weapon != WeaponId::Nuke || lastRound)) {
            return TakeWeapon(weapon) ? std::optional(weapon) : std::nullopt;
        }
    }
    return std::nullopt;
}

bool PlayerBot::TakeWeapon(WeaponId weapon) {
    auto* shop = run.CurrentScreenAs<StatePreGame>();
    GameSession& session = GameSession::Get();
    if (shop == nullptr || GetWeaponEntry(weapon) == nullptr) {
        return false;
    }
    // The click is skipped when the weapon is already current. Its result is ignored because the
    // session check below decides.
    if (session.currentWeapon->GetWeaponIndex() != weapon) {
        ClickButton(run, shop->GetWeaponButton(weapon));
    }
    return session.currentWeapon->GetWeaponIndex() == weapon;
}

bool PlayerBot::PlayRound(RoundRecord& record, float maxSeconds) {
    GameSession& session = GameSession::Get();
    // Resetting first means a failed round leaves spawned, killed and points at zero.
    record = RoundRecord{};
    record.round = session.round + 1;
    record.weapon = session.currentWeapon->GetWeaponIndex();

    StatePlay* round = StartRound(run);
    if (round == nullptr) {
        return false;
    }
    PanToDensestGroup(*round);

    const Weapon& weapon = *session.currentWeapon;
    // Single-shot weapons fire once per press; the others fire, charge or spin while held.
    const bool holdTrigger = dynamic_cast<const Singel*>(&weapon) == nullptr;
    bool screenshotTaken = screenshotPath.empty();
    double shooting = 0.0;
    while (round->nextState == round) {
        // The limit counts game time in steps of dt and leaves out the pan: 180 s at 0.05 s a
        // frame is about 3600 frames.
        if (!run.IsRunning() || shooting > maxSeconds) {
            return false;
        }
        ShootFrame(weapon, holdTrigger);
        shooting += dt;
        // One attempt only: a failed save still counts as taken, and the record carries the
        // outcome.
        if (!screenshotTaken && shooting >= screenshotAfter &&
            (!screenshotWhen || screenshotWhen())) {
            record.screenshotSaved = run.SaveScreenshot(screenshotPath);
            screenshotTaken = true;
        }
    }
    // The round has asked for the next screen: its counters are final.
    const CrowManager& crows = CrowManager::Get();
    record.spawned = crows.GetSpawnedCount();
    record.killed = crows.GetKillCount();
    record.points = session.roundScore;
    if (buttonDown) {
        run.LeftUp();
        buttonDown = false;
    }
    screenshotPath.clear();
    screenshotWhen = nullptr;
    rounds.push_back(record);
    return true;
}

void PlayerBot::PanToDensestGroup(StatePlay& round) {
    const SilhouetteManager& town = SilhouetteManager::Get();
    const CrowManager& crows = CrowManager::Get();
    float length = 0.0f;
    for (std::size_t i = 0; i < town.GetPieceCount(); ++i) {
        length += town.GetPiece(i).source.width - 1.0f;
    }
    // Shifts are relative to the current scroll. With a strip of 4096 and a scroll of 1500, they
    // run from -476 to 1572.
    const float scroll = town.GetScroll();
    // The view's left edge may move between 1024 and the strip's length - 1024.
    const float lowest = static_cast<float>(ScriptedRun::kWidth) - scroll;
    const float highest = length - static_cast<float>(ScriptedRun::kWidth) - scroll;

    float bestShift = 0.0f;
    int bestCount = -1;
    for (float shift = lowest; shift <= highest; shift += 16.0f) {
        int count = 0;
        for (std::size_t i = 0; i < crows.GetActiveCount(); ++i) {
            const float x = crows.GetActiveCrow(i)->GetPosition().x - shift;
            count += (x > 40.0f && x < ScriptedRun::kWidth - 40.0f) ? 1 : 0;
        }
        // Ties go to the shorter move, so with no crows at all the view hardly shifts. Starting
        // bestCount at -1 lets the first candidate win even with a count of zero.
        if (count > bestCount || (count == bestCount && std::fabs(shift) < std::fabs(bestShift))) {
            bestCount = count;
            bestShift = shift;
        }
    }

    // Dragging to the left moves the view to the right, as if pulling the town along.
    int remaining = static_cast<int>(std::lround(bestShift));
    // Long shifts are split up, and a remainder of 32 pixels or less is dropped: 1620 becomes two
    // drags of 800 with 20 left undone.
    while (std::abs(remaining) > 32 && round.nextState == &round) {
        const int drag = std::clamp(remaining, -kLongestDrag, kLongestDrag);
        // Starting at 912 or 112 keeps even the longest drag between those two columns.
        const int start = drag > 0 ? 912 : 112;
        const int end = start - drag;
        run.MouseMove(start, 384);
        run.RightDown();
        run.Step(dt);
        for (int x = start; x != end;) {
            // The clamp makes the last move land exactly on end, which the loop condition needs: a
            // drag of 100 goes 912, 864, 816, 812.
            x = drag > 0 ? std::max(end, x - kDragStep) : std::min(end, x + kDragStep);
            run.MouseMove(x, 384);
            run.Step(dt);
        }
        run.RightUp();
        run.Step(dt);
        remaining -= drag;
    }
    // Weapons hold their fire while the view glides, so shooting waits for it to stop, for 10 s at
    // most.
    run.RunUntil([&] { return !town.IsPanning(); }, 10.0f, dt);
}

// Compares every pair of targets by squared distance. Each crow counts itself, so a lone one
// scores 1, and on equal counts the first found wins.
const Crow* PlayerBot::PickTarget(float radius) const {
    const CrowManager& crows = CrowManager::Get();
    std::vector<const Crow*> targets;
    for (std::size_t i = 0; i < crows.GetActiveCount(); ++i) {
        const Crow* crow = crows.GetActiveCrow(i);
        if (IsTarget(*crow)) {
            targets.push_back(crow);
        }
    }
    const Crow* best = nullptr;
    int bestNeighbours = -1;
    const float r2 = radius * radius;
    for (const Crow* crow : targets) {
        const Vector2 p = crow->GetPosition();
        int neighbours = 0;
        for (const Crow* other : targets) {
            const Vector2 q = other->GetPosition();
            const float dx = q.x - p.x;
            const float dy = q.y - p.y;
            neighbours += (dx * dx + dy * dy <= r2) ? 1 : 0;
        }
        if (neighbours > bestNeighbours) {
            bestNeighbours = neighbours;
            best = crow;
        }
    }
    return best;
}

void PlayerBot::ShootFrame(const Weapon& weapon, bool holdTrigger) {
    const Crow* target = PickTarget(GroupRadius(weapon));
    // Time must still pass without a target, or the round could neither end nor reach its time
    // limit.
    if (target == nullptr) {
        if (buttonDown) {
            run.LeftUp();
            buttonDown = false;
        }
        run.Step(dt);
        return;
    }
    // Aim where a flying crow will be when the frame's shot goes off.
    const Vector2 p = target->GetPosition();
    const Vector2 v = target->GetVelocity();
    // A crow at x 300 flying at 200 pixels a second is aimed at 310 when dt is 0.05.
    const float lead = dt;
    run.MouseMove(static_cast<int>(std::lround(p.x + v.x * lead)),
                  static_cast<int>(std::lround(p.y + v.y * lead)));
    if (holdTrigger) {
        if (!buttonDown) {
            run.LeftDown();
            buttonDown = true;
        }
    } else {
        // A press in one frame, the release in the next: one shot per press.
        if (buttonDown) {
            run.LeftUp();
        } else {
            run.LeftDown();
        }
        // Toggling costs two frames per shot, so at 0.05 s a frame there are at most ten presses a
        // second.
        buttonDown = !buttonDown;
    }
    run.Step(dt);
}

// The weapon must have a catalogue entry, as its price is read unchecked. The session's previous
// score is overwritten before the shop opens.
StatePlay* StartRoundWith(ScriptedRun& run, WeaponId weapon) {
    GameSession::Get().score = GetWeaponEntry(weapon)->price;
    if (OpenShop(run) == nullptr || !PlayerBot(run).TakeWeapon(weapon)) {
        return nullptr;
    }
    return StartRound(run);
}

std::string FormatRounds(const std::vector<RoundRecord>& rounds) {
    std::string table = "round  weapon            spawned  killed   points\n";
    char line[128];
    for (const RoundRecord& r : rounds) {
        const std::string name = Narrow(GetWeaponEntry(r.weapon)->name);
        // A name longer than 16 characters pushes its row's later columns right; snprintf keeps
        // the row within the buffer.
        std::snprintf(line, sizeof line, "%5d  %-16s  %7d  %6d  %7d\n", r.round, name.c_str(),
                      r.spawned, r.killed, r.points);
        table += line;
    }
    return table;
}
