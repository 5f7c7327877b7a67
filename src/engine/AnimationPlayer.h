#pragma once

#include <cstdint>

// Steps through one sequence of the AnimationTable at a fixed frame time and reports the frame
// index whenever it changes. A plain value embedded in its owner; what a frame index shows is
// the owner's business.
struct AnimationPlayer {
    bool playing = false;
    float timeLeft = 0.0f;   // seconds until the next frame
    float frameTime = 0.0f;  // seconds per frame
    std::int32_t position = 0;
    const std::int32_t* sequence = nullptr;  // borrowed from the AnimationTable
    std::int32_t loopsLeft = -1;             // -1: loop for ever; else passes still allowed

    // Starts sequence number `sequenceNumber` at frameTime seconds per frame and returns its
    // first frame. An unknown number leaves the player idle (not playing) and returns -1.
    // loopsLeft is not changed.
    std::int32_t Play(int sequenceNumber, float frameSeconds);
    // Advances by dt seconds; returns the frame that became due, or -1 when it did not change.
    // Frames are skipped after a long dt; a play-once sequence, or a loop whose count ran out,
    // stops after returning to its first frame.
    std::int32_t Update(float dt);
};
