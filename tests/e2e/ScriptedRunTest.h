#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "e2e/RgbaImage.h"
#include "e2e/ScriptedRun.h"

// Fixture for whole-game tests: owns the run, and when the test failed keeps its working folder
// and prints what the game logged, so the failure can be looked at.
class ScriptedRunTest : public ::testing::Test {
protected:
    // Makes the run and starts the game; null (with a test failure saying why) when start-up
    // fails. Call once per test; the process allows one run.
    ScriptedRun* StartRun(ScriptedRunOptions options = {});
    void TearDown() override;

    std::unique_ptr<ScriptedRun> run;
};

// Colours equal within `tolerance` per channel (alpha ignored).
::testing::AssertionResult ColorNear(Rgba actual, Rgba expected, int tolerance = 3);
