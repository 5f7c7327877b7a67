/*
 * Turns elapsed time into frame changes: Play picks a sequence and hands out its first frame, then
 * Update spends dt and walks on until the time left is no longer negative or an end marker is met.
 */
#include "engine/AnimationPlayer.h"

#include "engine/AnimationTable.h"

std::int32_t AnimationPlayer::Play(int sequenceNumber, float frameSeconds) {
    frameTime = frameSeconds;
    sequence = AnimationTable::Get().GetSequence(sequenceNumber);
    timeLeft = frameTime;
    position = 0;
    if (sequence == nullptr) {
        // Still playing without a sequence would read through a null pointer at the next update.
        playing = false;
        return -1;
    }
    playing = true;
    return sequence[0];
}

std::int32_t AnimationPlayer::Update(float dt) {
    if (!playing || sequence == nullptr) {
        return -1;
    }
    timeLeft -= dt;
    if (timeLeft >= 0.0f) {
        return -1;
    }
    // With 0.1 s frames, a dt of 0.25 leaves -0.15, then -0.05 at position 1 and 0.05 at position
    // 2, whose frame is returned.
    for (;;) {
        ++position;
        timeLeft += frameTime;
        const std::int32_t value = sequence[position];
        if (value == kAnimationLoop) {
            // A count of 2 wraps once to 1 and plays on, then stops at 0.
            if (loopsLeft > -1) {
                --loopsLeft;
                if (loopsLeft <= 0) {
                    playing = false;
                }
            }
            position = 0;
            return sequence[0];
        }
        if (value == kAnimationStop) {
            playing = false;
            position = 0;
            return sequence[0];
        }
        if (timeLeft >= 0.0f) {
            return value;
        }
    }
}
