#pragma once
// WCAG contrast between colours as a player sees them: relative luminance of sRGB colours and
// the contrast ratio of two luminances (1 for equal colours, 21 for black on white; text reads
// well from 4.5).

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace contrast {

inline constexpr double kReadable = 4.5;

// Relative luminance (0 black to 1 white) of an 8-bit sRGB colour.
inline double Luminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto linear = [](std::uint8_t c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// Contrast ratio of two relative luminances, in either order.
inline double Ratio(double first, double second) {
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// One channel of `top` drawn with coverage `alpha` (0-1) over `bottom`, as blending does.
inline std::uint8_t Over(double top, double alpha, double bottom) {
    return static_cast<std::uint8_t>(
        std::lround(std::clamp(top * alpha + bottom * (1.0 - alpha), 0.0, 255.0)));
}

}  // namespace contrast
