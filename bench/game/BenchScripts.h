#pragma once

#include <functional>
#include <string>
#include <vector>

class ScriptedRun;

// A scene of the game to measure: how the script reaches it from the first screen, and the input
// of each measured frame.
struct BenchScript {
    std::string name;
    std::string description;
    // Measured frames when the command line names no number.
    int frames = 600;
    // Brings the started game to the scene with the harness's own frames (not measured). False
    // when the scene cannot be reached; nothing is measured then.
    std::function<bool(ScriptedRun&)> prepare;
    // Queues the input of frame `index` through the harness's input calls; it must not run
    // frames itself. Index 0 is the first frame after `prepare` (the warm-up frames come first,
    // then the measured ones). False ends the measurement early (the scene is over).
    std::function<bool(ScriptedRun&, int index)> frame;
};

// Every script the benchmark knows; the first is the default.
const std::vector<BenchScript>& BenchScripts();
