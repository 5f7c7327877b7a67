#pragma once

#include <cmath>

// std::hypot(x, y) without the library call, for the hot paths (hit tests over a whole flock,
// feather launches): for finite values glibc's hypotf is exactly this, since the squares are
// exact in double and their sum and its root are rounded once each.
inline float Distance(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return std::hypot(x, y);
    }
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}
