#pragma once
// Canvas: a transparent Cairo ARGB32 surface with its drawing context, for antialiased vector
// drawing. toImage() turns Cairo's premultiplied, native-endian pixels into straight RGBA.

#include <cairo.h>

#include <initializer_list>

#include "Geometry.h"
#include "Image.h"

struct Color {
    double r = 0.0, g = 0.0, b = 0.0, a = 1.0;
};

// Colours from 0-255 components.
constexpr Color rgb(int r, int g, int b, double a = 1.0) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}
Color mix(Color a, Color b, double t);

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    Image toImage() const;
    // Paints an image (straight RGBA) with its top-left corner at (x, y), scaled by `scale`, over
    // what is there.
    void drawImage(const Image& image, double x, double y, double scale = 1.0);

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Path and paint helpers on a context.
void setColor(cairo_t* cr, Color c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A closed path through the points, in order.
void polygon(cairo_t* cr, std::initializer_list<Pt> points);
void fillWith(cairo_t* cr, Color c);  // fill the current path and clear it
void strokeWith(cairo_t* cr, Color c, double width);
// Vertical linear gradient from `top` at y0 to `bottom` at y1 as the current source.
void setVerticalGradient(cairo_t* cr, double y0, Color top, double y1, Color bottom);
// A Cairo image surface holding `image` (premultiplied); the caller destroys it.
cairo_surface_t* surfaceFromImage(const Image& image);
