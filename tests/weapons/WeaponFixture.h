#pragma once

#include "app/Types.h"
#include "support/GLWindow.h"
#include "support/SoundRecorder.h"

class Crow;
class Weapon;

// A clean round for each weapon test: no touch, no crow, no projectile, no feather cloud, a
// fresh game session, the view at rest, the random generator at seed 1, and a recorder of the
// sounds the weapons ask for.
class WeaponTest : public GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Window messages, as the platform layer sends them.
    static void MoveMouse(float x, float y);
    static void Press(float x, float y);
    static void Release();
    // One frame as the play screen runs it: its update starts with EndFrame, then the flock and
    // the projectiles (when asked), then the weapon; the main loop's EndFrame follows.
    static void Frame(Weapon& weapon, float dt, bool world = false);
    // n frames of dt.
    static void Frames(Weapon& weapon, int n, float dt, bool world = false);
    // Aims at (x, y) without firing, so that the next shot does not sweep from elsewhere.
    static void Aim(Weapon& weapon, float x, float y);
    // A press seen by one frame and let go before the next.
    static void Click(Weapon& weapon, float x, float y, float dt);

    // A perched crow at (x, y) with that scale; its hit box comes from its random pose.
    static Crow* SpawnCrow(float x, float y, float scale = 0.6f);
    // Updates the projectiles (and the flock, when asked) for seconds of frames of dt.
    static void RunWorld(float seconds, float dt, bool flock = false);
    // Ends every projectile, crow and feather cloud of the world.
    static void ClearWorld();

    static int Score();
    static int RoundScore();
    // One of the five crow cries a hit plays.
    static bool IsCrowCry(SoundId id);

    // Every sound asked for since the test began.
    SoundRecorder sounds;
};
