/*
 * Paints three effect pictures in two ways. The cloud puff and the black hole are computed one
 * pixel at a time, mostly from the distance to the picture's centre, with colour and alpha kept as
 * fractions until byte() turns them into channel values. The mushroom cloud is instead built on a
 * Cairo canvas from many calls of puff(), where later discs cover earlier ones, so the order of
 * its loops is the order of its layers.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "Geometry.h"
#include "Noise.h"
#include "Rng.h"

namespace {

std::uint8_t byte(double v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0));
}

// One soft round puff of smoke onto a Cairo context: a radial gradient from `inner` to clear.
void puff(cairo_t* cr, Pt c, double r, Color inner, Color outer) {
    // The inner circle sits up and to the left but stays inside the outer one (offset about 0.39 r
    // plus radius 0.1 r), so the gradient covers the whole disc.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(c.x - r * 0.25, c.y - r * 0.3, r * 0.1, c.x, c.y, r);
    cairo_pattern_add_color_stop_rgba(g, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(g, 0.7, outer.r, outer.g, outer.b, outer.a * 0.85);
    // Same colour with alpha 0, so the disc fades out without a tint or a hard edge.
    cairo_pattern_add_color_stop_rgba(g, 1, outer.r, outer.g, outer.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

}  // namespace

Image paintCloudPart() {
    Image out(128, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            double dx = (x + 0.5 - 64) / 60.0, dy = (y + 0.5 - 64) / 60.0;
            double r = std::sqrt(dx * dx + dy * dy);
            // Lumpy edge: the radius where the puff fades wobbles with low-frequency noise.
            double lump = noise::fbm(x / 22.0, y / 22.0, 3, 11) - 0.5;
            double edge = 0.86 + 0.22 * lump;
            double a = 1.0 - smoothstep(edge * 0.25, edge, r);
            a *= 0.75 + 0.25 * noise::fbm(x / 9.0, y / 9.0, 3, 29);
            a = std::pow(clamp01(a), 1.3) * 0.96;
            // Whatever the noise gives, alpha is 0 from 59.7 pixels out, which keeps the puff
            // clear of the picture's border.
            if (r >= 0.995) {
                a = 0.0;
            }
            // Lit from the upper left: white there, a cool grey underneath.
            double light = clamp01(0.72 - 0.28 * dy - 0.16 * dx);
            Color c = mix(rgb(150, 152, 166), rgb(255, 255, 255), light);
            out.at(x, y) = Rgba{byte(c.r), byte(c.g), byte(c.b), byte(a)};
        }
    }
    return out;
}

Image paintNukeCloud() {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    Rng rng(1945);
    const Color smoke = rgb(96, 82, 78, 0.95), ash = rgb(60, 52, 52, 0.9);
    const Color fire = rgb(255, 178, 70, 0.95), hot = rgb(255, 236, 170, 1.0);
    // The ground skirt, the stem and the cap, each built from overlapping puffs, dark ones
    // first and the glowing core last.
    for (int i = 0; i < 26; ++i) {
        double x = 128 + rng.range(-70, 70), y = 236 + rng.range(-10, 10);
        puff(cr, {x, y}, rng.range(16, 28), ash, ash);
    }
    for (int i = 0; i < 30; ++i) {
        double t = rng.uniform();
        double y = 220 - t * 120;
        // The stem narrows upwards: at t = 0 (y 220) puffs stray up to 13.2 pixels sideways, at t
        // = 1 (y 100) up to 8.4.
        double w = 14 + 8 * (1 - t);
        puff(cr, {128 + rng.range(-w, w) * 0.6, y}, rng.range(12, 20), smoke, ash);
    }
    for (int i = 0; i < 60; ++i) {
        double a = rng.range(0, 2 * kPi);
        double rx = rng.range(0, 82), ry = rng.range(0, 34);
        Pt p{128 + std::cos(a) * rx, 76 + std::sin(a) * ry};
        puff(cr, p, rng.range(18, 30), smoke, ash);
    }
    for (int i = 0; i < 24; ++i) {
        double a = rng.range(0, 2 * kPi);
        Pt p{128 + std::cos(a) * rng.range(0, 58), 82 + std::sin(a) * rng.range(0, 18)};
        puff(cr, p, rng.range(12, 22), fire, rgb(200, 90, 40, 0.8));
    }
    for (int i = 0; i < 12; ++i) {
        puff(cr, {128 + rng.range(-8, 8), 110 + rng.range(0, 80)}, rng.range(8, 13), fire,
             rgb(220, 110, 50, 0.7));
    }
    puff(cr, {128, 84}, 30, hot, fire);
    return c.toImage();
}

Image paintBlackHole() {
    Image out(128, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            double dx = x + 0.5 - 64, dy = y + 0.5 - 64;
            double r = std::sqrt(dx * dx + dy * dy);
            // The angle jumps by 2 pi on the left side; the whole factor 3 below turns that into
            // full periods of the sine, so no seam shows.
            double ang = std::atan2(dy, dx);
            // Three spiral arms winding in towards the centre.
            double arms = 0.5 + 0.5 * std::sin(3 * ang + 9.0 * std::log(std::max(r, 1.0) / 20.0));
            double swirl =
                std::pow(arms, 2.2) * (1.0 - smoothstep(34, 62, r)) * smoothstep(20, 28, r);
            double rim = std::exp(-std::pow((r - 23.5) / 3.2, 2));
            double core = 1.0 - smoothstep(19.5, 22.5, r);
            Color glow = mix(rgb(70, 40, 150), rgb(150, 110, 255), arms);
            double a =
                clamp01(std::max({core, rim, swirl * 0.85 + 0.25 * (1 - smoothstep(24, 60, r))}));
            a *= 1.0 - smoothstep(58, 63.5, r);
            // Mix the dark core, the violet arms and the white-hot rim.
            Color c = mix(glow, rgb(255, 245, 255), clamp01(rim * 1.1));
            // Mixed in after the rim so that the dark disc covers the rim's inner side; at r = 21
            // core is 0.5.
            c = mix(c, rgb(4, 2, 10), core);
            out.at(x, y) = Rgba{byte(c.r), byte(c.g), byte(c.b), byte(a)};
        }
    }
    return out;
}
