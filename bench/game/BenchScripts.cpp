#include "BenchScripts.h"

#include "app/Game.h"
#include "app/State.h"
#include "e2e/ScriptedRun.h"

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

}  // namespace

const std::vector<BenchScript>& BenchScripts() {
    static const std::vector<BenchScript> scripts = {IdleOnFirstScreen()};
    return scripts;
}
