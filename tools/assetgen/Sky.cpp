#include "Sky.h"

#include <cmath>

#include "Canvas.h"
#include "Geometry.h"

namespace {

struct Stop {
    double y;
    Color c;
};

// Twilight blue at the top, light enough that black digits read on it, through periwinkle and
// mauve to rose, warm orange and a pale gold glow over the horizon.
constexpr Stop kStops[] = {
    {0, rgb(38, 136, 202)},    {120, rgb(46, 132, 200)},  {260, rgb(112, 112, 186)},
    {400, rgb(164, 110, 168)}, {500, rgb(214, 118, 140)}, {580, rgb(244, 150, 100)},
    {650, rgb(255, 212, 132)}, {720, rgb(255, 224, 156)}, {768, rgb(255, 232, 176)},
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
