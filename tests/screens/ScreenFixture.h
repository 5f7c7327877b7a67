#pragma once

#include "support/GLWindow.h"

// Tests of whole screens: the GL window and engine, a fresh working folder per process whose
// Source/ links the generated images and sounds (HighScores.bin is written there and removed
// before every test; XDG_DATA_HOME names a folder inside it, emptied before every test, so that
// the queue of unsent scores is never the player's own), the shared world (town, crow pool,
// perches) built once, and a new game session and clean input state for every test.
class ScreenTest : public GLTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
};
