#pragma once
// FontFace: one TrueType face opened with FreeType, usable both directly (glyph bitmaps for the
// game's bitmap font) and through Cairo (labels drawn into pictures). Cairo gets explicit font
// options, so the rendering never depends on the machine's font configuration.

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

#include "Canvas.h"

class FontFace {
public:
    FontFace() = default;
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Opens the face file; false (with a message) when FreeType cannot read it.
    bool open(const std::string& path, std::string& error);

    FT_Face face() const { return face_; }

    // Makes this face the current font of `cr` at `pixelSize` (em size in user units).
    void use(cairo_t* cr, double pixelSize) const;

    // Width of UTF-8 `text` in the current font of `cr` (its advance).
    static double textWidth(cairo_t* cr, const std::string& text);
    // Ink extents of `text` in the current font: x bearing, y bearing, width, height.
    static cairo_text_extents_t inkExtents(cairo_t* cr, const std::string& text);

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    cairo_font_face_t* cairoFace_ = nullptr;
};

// Where a label's anchor lies relative to the text.
enum class Align { Left, Centre, Right };

// Adds the outline of `text` to the path of `cr` with its baseline at y and its anchor at x.
void textPath(cairo_t* cr, const FontFace& font, double size, const std::string& text, double x,
              double y, Align align);
// Fills `text` with `fill`; with outlineWidth > 0 strokes an outline of that width in `outline`
// first, so the fill stays crisp on top of it.
void drawLabel(cairo_t* cr, const FontFace& font, double size, const std::string& text, double x,
               double y, Align align, Color fill, Color outline = {}, double outlineWidth = 0.0);
// Baseline that centres the cap height of the font on y.
double baselineForCentre(cairo_t* cr, const FontFace& font, double size, double centreY);
