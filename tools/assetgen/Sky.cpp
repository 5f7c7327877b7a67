#include "Sky.h"

#include <cmath>

#include "Canvas.h"
#include "Geometry.h"

namespace {

struct Stop {
    double y;
    Color c;
};

// Deep blue at the top, violet in the middle, rose and then warm orange over the horizon.
constexpr Stop kStops[] = {
    {0, rgb(10, 16, 48)},     {180, rgb(26, 30, 84)},    {330, rgb(66, 42, 110)},
    {450, rgb(128, 62, 118)}, {540, rgb(196, 88, 102)},  {610, rgb(236, 130, 74)},
    {670, rgb(252, 170, 74)}, {720, rgb(255, 196, 104)}, {768, rgb(255, 206, 120)},
};

Color skyAt(double y) {
    for (std::size_t i = 1; i < std::size(kStops); ++i) {
        if (y <= kStops[i].y) {
            double t = smoothstep(kStops[i - 1].y, kStops[i].y, y);
            return mix(kStops[i - 1].c, kStops[i].c, t);
        }
    }
    return kStops[std::size(kStops) - 1].c;
}

}  // namespace

Image paintSkyGradient() {
    Image out(2, 768);
    for (int y = 0; y < 768; ++y) {
        Color c = skyAt(y + 0.5);
        // A quarter-step ordered dither keeps the long, slow ramp free of visible bands.
        for (int x = 0; x < 2; ++x) {
            double d = ((x + y) % 2 == 0 ? 0.25 : -0.25) / 255.0;
            auto q = [d](double v) {
                return static_cast<std::uint8_t>(std::lround(clamp01(v + d) * 255.0));
            };
            out.at(x, y) = Rgba{q(c.r), q(c.g), q(c.b), 255};
        }
    }
    return out;
}
