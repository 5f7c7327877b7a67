#include "Icon.h"

#include "Canvas.h"
#include "Crows.h"
#include "Geometry.h"
#include "Palette.h"

namespace {

constexpr double kInset = 10.0, kSide = 236.0, kCorner = 46.0;
const Color kRoofs = rgb(30, 24, 40);

// The town's roofline across the foot of the plate: two gabled houses, a chimney and a church
// spire, in the silhouette colour of the town.
void roofline(cairo_t* cr) {
    polygon(cr, {{0, 256},
                 {0, 212},
                 {30, 190},
                 {62, 212},
                 {62, 204},
                 {150, 204},
                 {150, 214},
                 {176, 196},
                 {176, 150},
                 {184, 104},
                 {192, 150},
                 {192, 196},
                 {214, 214},
                 {232, 198},
                 {256, 214},
                 {256, 256}});
    cairo_rectangle(cr, 120, 188, 10, 18);
    fillWith(cr, kRoofs);
}

}  // namespace

Image paintIcon(int size) {
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    cairo_scale(cr, size / 256.0, size / 256.0);
    roundedRect(cr, kInset, kInset, kSide, kSide, kCorner);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // The dusk of the game's sky, from twilight blue through mauve and rose to gold.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, kInset, 0, kInset + kSide);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 46 / 255.0, 132 / 255.0, 200 / 255.0);
    cairo_pattern_add_color_stop_rgb(sky, 0.4, 164 / 255.0, 110 / 255.0, 168 / 255.0);
    cairo_pattern_add_color_stop_rgb(sky, 0.65, 244 / 255.0, 150 / 255.0, 100 / 255.0);
    cairo_pattern_add_color_stop_rgb(sky, 0.9, 255 / 255.0, 224 / 255.0, 156 / 255.0);
    cairo_set_source(cr, sky);
    cairo_fill(cr);
    cairo_pattern_destroy(sky);
    // A low sun behind the spire.
    cairo_arc(cr, 190, 170, 40, 0, 2 * kPi);
    fillWith(cr, rgb(255, 236, 180, 0.85));
    roofline(cr);
    // The crow, a third of the plate tall, on the ridge of the first house and facing the spire.
    perchedCrowShape(cr, {96, 205}, 150, true, rgb(10, 10, 14));
    cairo_restore(cr);
    roundedRect(cr, kInset, kInset, kSide, kSide, kCorner);
    strokeWith(cr, palette::kOutline, 8.0);
    return c.toImage();
}
