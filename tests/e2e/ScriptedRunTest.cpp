/*
 * Gives each test its own game run, owned by the fixture until TearDown, and a colour check that
 * reports both colours when it fails.
 */
#include "e2e/ScriptedRunTest.h"

#include <utility>

ScriptedRun* ScriptedRunTest::StartRun(ScriptedRunOptions options) {
    run = std::make_unique<ScriptedRun>(std::move(options));
    if (!run->Start()) {
        // The failure is non-fatal, so the caller must check for null; the run stays owned, so
        // TearDown still prints its log.
        ADD_FAILURE() << "the game did not start: " << run->Failure();
        return nullptr;
    }
    return run.get();
}

void ScriptedRunTest::TearDown() {
    if (run == nullptr) {
        return;
    }
    // Must come before the reset, because the run's destructor deletes the working folder, log
    // included, unless told to keep it.
    if (HasFailure()) {
        run->KeepWorkDir();
        for (const std::string& line : run->ErrorLogLines()) {
            std::fprintf(stderr, "ErrorLog.txt: %s\n", line.c_str());
        }
    }
    run.reset();
}

::testing::AssertionResult ColorNear(Rgba actual, Rgba expected, int tolerance) {
    // A distance equal to the tolerance still passes.
    if (ColorDistance(actual, expected) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "colour (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ") within " << tolerance;
}
