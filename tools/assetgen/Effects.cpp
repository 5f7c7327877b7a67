#include "Effects.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "Geometry.h"
#include "Noise.h"
#include "Props.h"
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

namespace {

// Writes the pixel (x, y) of `out` from a colour and an alpha, both 0-1.
void put(Image& out, int x, int y, Color c, double a) {
    out.at(x, y) = Rgba{byte(c.r), byte(c.g), byte(c.b), byte(a)};
}

// One frame of the hit puff in the 32 x 32 cell at (ox, 0): a lumpy cream disc that grows and
// opens into a ring as it thins.
void paintPuffFrame(Image& out, int ox, int frame) {
    const double t = frame / 3.0;
    const double radius = 6.5 + 8.0 * t;
    const double hole = radius * 0.65 * t;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double lump = noise::fbm((x + ox) / 5.0, y / 5.0, 2, 71 + frame) - 0.5;
            const double edge = radius * (1.0 + 0.35 * lump);
            double a = 1.0 - smoothstep(edge * 0.6, edge, r);
            a *= smoothstep(hole * 0.5, hole + 2.0, r) * (1.0 - t) + t * smoothstep(hole, edge, r);
            a *= 1.0 - 0.55 * t;
            if (r > 15.0) {
                a = 0.0;
            }
            const Color c = mix(rgb(255, 250, 236), rgb(238, 214, 170), clamp01(r / edge));
            put(out, ox + x, y, c, clamp01(a));
        }
    }
}

// A white star flash in the 32 x 32 cell at (ox, oy): eight rays round a hot core.
void paintStar(Image& out, int ox, int oy) {
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
            const double r = std::sqrt(dx * dx + dy * dy) / 15.0;
            const double ang = std::atan2(dy, dx);
            const double rays = std::pow(std::abs(std::cos(ang * 4.0)), 14.0);
            const double shorter = std::pow(std::abs(std::cos(ang * 4.0 + kPi / 2)), 20.0) * 0.55;
            const double reach = std::max(rays, shorter);
            double a = std::exp(-r * r * 9.0) + reach * (1.0 - smoothstep(0.1, 1.0, r));
            a = clamp01(a) * (1.0 - smoothstep(0.92, 1.0, r));
            put(out, ox + x, oy + y, rgb(255, 255, 255), a);
        }
    }
}

// A round white spark in the 16 x 16 cell at (ox, oy): a solid dot inside a soft glow.
void paintSpark(Image& out, int ox, int oy) {
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const double dx = x + 0.5 - 8, dy = y + 0.5 - 8;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double a = std::max(1.0 - smoothstep(2.0, 3.2, r), 0.6 * std::exp(-r * r / 10.0));
            put(out, ox + x, oy + y, rgb(255, 255, 255), r < 7.5 ? a : 0.0);
        }
    }
}

// The tracer in the 8 x 64 cell at (ox, oy): a bright head at the top, a tail fading below.
void paintTracer(Image& out, int ox, int oy) {
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 8; ++x) {
            const double across = std::abs(x + 0.5 - 4) / 3.5;
            const double along = (y + 0.5) / 64.0;
            const double core = 1.0 - smoothstep(0.2, 1.0, across);
            const double tail = std::pow(1.0 - along, 1.6) * smoothstep(0.0, 0.06, along);
            put(out, ox + x, oy + y, rgb(255, 255, 255), clamp01(core * tail * 1.2));
        }
    }
}

// The rocket's fireball in the 64 x 64 cell at (ox, oy): a lumpy yellow core in orange flames
// with a dark sooty rim.
void paintFireball(Image& out, int ox, int oy) {
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
            const double r = std::sqrt(dx * dx + dy * dy) / 30.0;
            const double lump = noise::fbm(x / 7.0, y / 7.0, 3, 401) - 0.5;
            const double edge = 0.85 + 0.35 * lump;
            const double a = (1.0 - smoothstep(edge * 0.7, edge, r)) * (r < 1.03 ? 1.0 : 0.0);
            const double heat = clamp01(1.0 - r / edge + 0.25 * lump);
            Color c = mix(rgb(150, 40, 16), rgb(255, 140, 30), smoothstep(0.05, 0.4, heat));
            c = mix(c, rgb(255, 246, 190), smoothstep(0.45, 0.85, heat));
            put(out, ox + x, oy + y, c, clamp01(a));
        }
    }
}

// A thin white ring in the 64 x 64 cell at (ox, oy).
void paintRing(Image& out, int ox, int oy) {
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
            const double r = std::sqrt(dx * dx + dy * dy);
            const double a =
                std::exp(-std::pow((r - 27.0) / 2.2, 2)) + 0.18 * smoothstep(12, 27, r);
            put(out, ox + x, oy + y, rgb(255, 255, 255), r < 31.0 ? clamp01(a) : 0.0);
        }
    }
}

}  // namespace

Image paintShotEffects() {
    Image out(256, 128);
    for (int f = 0; f < 4; ++f) {
        paintPuffFrame(out, f * 32, f);
    }
    paintStar(out, 128, 0);
    paintSpark(out, 160, 0);
    paintTracer(out, 176, 0);
    paintFireball(out, 0, 32);
    paintRing(out, 64, 32);
    return out;
}

Image paintNukeFlash() {
    Image out(128, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const double dx = x + 0.5 - 64, dy = y + 0.5 - 64;
            const double r = std::sqrt(dx * dx + dy * dy) / 63.0;
            const double ang = std::atan2(dy, dx);
            const double rays = 0.12 * std::pow(0.5 + 0.5 * std::cos(ang * 12.0), 6.0);
            double a = 1.0 - smoothstep(0.0, 1.0, r) + rays * (1.0 - r);
            a = clamp01(a) * (1.0 - smoothstep(0.96, 1.0, r));
            Color c = mix(rgb(255, 252, 236), rgb(255, 214, 110), smoothstep(0.05, 0.35, r));
            c = mix(c, rgb(250, 120, 40), smoothstep(0.35, 0.8, r));
            put(out, x, y, c, a);
        }
    }
    return out;
}

Image paintCatBrawl() {
    Canvas c(128, 128);
    cairo_t* cr = c.cr();
    cairo_rectangle(cr, 0, 0, 112, 104);
    cairo_clip(cr);
    Rng rng(1412);
    // A light, dusty cloud, so that the dark cat stands out on the black town as on the sky.
    const Color dust = rgb(236, 222, 196, 0.96), shade = rgb(196, 176, 146, 0.9);
    for (int i = 0; i < 22; ++i) {
        const double a = rng.range(0, 2 * kPi);
        const Pt p{56 + std::cos(a) * rng.range(8, 34), 54 + std::sin(a) * rng.range(6, 28)};
        puff(cr, p, rng.range(13, 20), dust, shade);
    }
    // Motion strokes round the cloud.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 7; ++i) {
        const double a = -2.6 + i * 0.75;
        const Pt from{56 + std::cos(a) * 40, 54 + std::sin(a) * 34};
        const Pt to{56 + std::cos(a + 0.45) * 46, 54 + std::sin(a + 0.45) * 40};
        cairo_move_to(cr, from.x, from.y);
        cairo_curve_to(cr, from.x + (to.x - from.x) * 0.2, to.y, to.x, to.y, to.x, to.y);
        strokeWith(cr, rgb(40, 30, 24, 0.8), 2.0);
    }
    // The cat itself, a little smaller, tilted as it tumbles.
    const Image cat = paintCat().crop(0, 0, 72, 70);
    cairo_save(cr);
    cairo_translate(cr, 56, 52);
    cairo_rotate(cr, -0.22);
    cairo_translate(cr, -36 * 0.95, -35 * 0.95);
    cairo_surface_t* catSurface = surfaceFromImage(cat);
    cairo_scale(cr, 0.95, 0.95);
    cairo_set_source_surface(cr, catSurface, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(catSurface);
    cairo_restore(cr);
    // Stars thrown out of the scuffle.
    const Pt stars[3] = {{16, 18}, {96, 22}, {92, 88}};
    for (const Pt& s : stars) {
        cairo_new_path(cr);
        for (int k = 0; k < 10; ++k) {
            const double a = -kPi / 2 + k * kPi / 5;
            const double r = k % 2 == 0 ? 7.0 : 3.0;
            const Pt p{s.x + std::cos(a) * r, s.y + std::sin(a) * r};
            if (k == 0) {
                cairo_move_to(cr, p.x, p.y);
            } else {
                cairo_line_to(cr, p.x, p.y);
            }
        }
        cairo_close_path(cr);
        setColor(cr, rgb(255, 224, 70));
        cairo_fill_preserve(cr);
        setColor(cr, rgb(40, 30, 24));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
    return c.toImage();
}
