#include "BenchScripts.h"

#include "app/State.h"
#include "e2e/ScriptedRun.h"
#include "e2e/WholeGameSteps.h"
#include "game/Game.h"
#include "weapons/GameSession.h"
#include "weapons/WeaponCatalogue.h"
#include "world/CrowManager.h"

namespace {

// The first screen at rest: wait until its opening animation has finished, then no input.
BenchScript IdleOnFirstScreen() {
    BenchScript script;
    script.name = "idle-first-screen";
    script.description = "the first screen after its opening animation, no input";
    script.prepare = [](ScriptedRun& run) {
        return run.RunUntil(
            [&run] {
                const State* screen = run.CurrentScreen();
                return screen != nullptr && screen->animationDone &&
                       Game::Get().GetStateManager().GetTransition() == nullptr;
            },
            10.0f);
    };
    script.frame = [](ScriptedRun&, int) { return true; };
    return script;
}

// From the menu through the shop (where the weapon is bought with a generous score) to a round
// whose whole flock sits on the town.
bool ReachRoundWith(ScriptedRun& run, WeaponId weapon) {
    if (!WaitForMenu(run) || OpenShop(run) == nullptr) {
        return false;
    }
    GameSession& session = GameSession::Get();
    session.score = 1000000;
    session.SelectWeapon(CreateWeapon(weapon));
    return StartRound(run) != nullptr && CrowManager::Get().GetActiveCount() > 0;
}

// A round as it waits for the first shot: the whole flock perched on the town, the aim sweeping
// over it. The scene holds still for as long as it is measured.
BenchScript PerchedFlock() {
    BenchScript script;
    script.name = "round-perched";
    script.description = "a round's whole flock perched, the aim sweeping, no shot";
    script.prepare = [](ScriptedRun& run) { return ReachRoundWith(run, WeaponId::Pistol); };
    script.frame = [](ScriptedRun& run, int index) {
        run.MouseMove(100 + (index * 5) % 824, 200 + (index * 3) % 400);
        return true;
    };
    return script;
}

// The heaviest shooting: the minigun held down over the flock of a round while it takes off,
// the aim sweeping across the screen.
BenchScript MinigunOverTheFlock() {
    BenchScript script;
    script.name = "round-minigun";
    script.description = "a round's flock taking off while the minigun fires, aim sweeping";
    script.prepare = [](ScriptedRun& run) { return ReachRoundWith(run, WeaponId::Minigun); };
    script.frame = [](ScriptedRun& run, int index) {
        const int x = 200 + (index * 7) % 624;
        run.MouseMove(x, 250 + (index * 3) % 300);
        if (index == 0) {
            run.LeftDown();
        }
        return true;
    };
    return script;
}

// The nuke over a perched flock: the missile falls, the screen whites out, every crow bursts
// into feathers and the mushroom cloud rises.
BenchScript NukeExplosion() {
    BenchScript script;
    script.name = "round-nuke";
    script.description = "the nuke's fall, flash, feathers and mushroom cloud over a round";
    script.frames = 480;
    script.prepare = [](ScriptedRun& run) { return ReachRoundWith(run, WeaponId::Nuke); };
    script.frame = [](ScriptedRun& run, int index) {
        if (index == 0) {
            run.MouseMove(512, 400);
            run.LeftDown();
        } else if (index == 2) {
            run.LeftUp();
        }
        return true;
    };
    return script;
}

}  // namespace

const std::vector<BenchScript>& BenchScripts() {
    static const std::vector<BenchScript> scripts = {IdleOnFirstScreen(), PerchedFlock(),
                                                     MinigunOverTheFlock(), NukeExplosion()};
    return scripts;
}
