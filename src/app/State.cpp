/*
 * Eases a value towards its target by a share of the distance left.
 */
#include "app/State.h"

#include <algorithm>
#include <cmath>

bool State::SlideTowards(float& value, float target, float dt) {
    // The cap limits a step to 0.05 * 4 = 0.2 of the distance, so a slow frame cannot overshoot.
    const float step = std::min(dt, 0.05f);
    value = value + step * (target - value) * 4.0f;
    if (std::fabs(target - value) < 1.0f) {
        value = target;
        return true;
    }
    return false;
}
