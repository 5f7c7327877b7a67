/*
 * Opens a font file in FreeType and wraps the same face for Cairo, then measures and draws text
 * with it. Measuring reads whatever font the context currently has, so textPath() and
 * baselineForCentre() call use() first, while drawLabel() gets its font through textPath().
 */
#include "FontFace.h"

#include <cairo-ft.h>

// Released in reverse order of creation, because the Cairo face refers to the FreeType face, which
// belongs to the library.
FontFace::~FontFace() {
    if (cairoFace_ != nullptr) {
        cairo_font_face_destroy(cairoFace_);
    }
    if (face_ != nullptr) {
        FT_Done_Face(face_);
    }
    if (library_ != nullptr) {
        FT_Done_FreeType(library_);
    }
}

bool FontFace::open(const std::string& path, std::string& error) {
    if (FT_Init_FreeType(&library_) != 0) {
        error = "FreeType could not start";
        return false;
    }
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) {
        error = "cannot read the font face " + path;
        face_ = nullptr;
        return false;
    }
    cairoFace_ = cairo_ft_font_face_create_for_ft_face(face_, 0);
    return cairo_font_face_status(cairoFace_) == CAIRO_STATUS_SUCCESS;
}

void FontFace::use(cairo_t* cr, double pixelSize) const {
    cairo_set_font_face(cr, cairoFace_);
    cairo_set_font_size(cr, pixelSize);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double FontFace::textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

cairo_text_extents_t FontFace::inkExtents(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e;
}

void textPath(cairo_t* cr, const FontFace& font, double size, const std::string& text, double x,
              double y, Align align) {
    font.use(cr, size);
    double w = FontFace::textWidth(cr, text);
    // With x = 100 and a width of 40 the text starts at 100, 80 or 60.
    double left = align == Align::Left ? x : (align == Align::Centre ? x - w / 2 : x - w);
    cairo_move_to(cr, left, y);
    cairo_text_path(cr, text.c_str());
}

void drawLabel(cairo_t* cr, const FontFace& font, double size, const std::string& text, double x,
               double y, Align align, Color fill, Color outline, double outlineWidth) {
    cairo_save(cr);
    // Drops any leftover path, which the fill would otherwise paint too.
    cairo_new_path(cr);
    textPath(cr, font, size, text, x, y, align);
    if (outlineWidth > 0.0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        // The stroke straddles the glyph edge and the fill then hides its inner half, so a width
        // of 4 shows about 2.
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

double baselineForCentre(cairo_t* cr, const FontFace& font, double size, double centreY) {
    font.use(cr, size);
    // An H with y_bearing -14 and height 14 has its middle 7 above the baseline, so centreY 50
    // gives 57.
    cairo_text_extents_t e = FontFace::inkExtents(cr, "H");
    return centreY - (e.y_bearing + e.height / 2.0);
}
