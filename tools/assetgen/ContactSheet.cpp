/*
 * Builds one large PNG with the town and its crows at the top, the other pictures below and the
 * sounds at the end. A first pass over the pictures only assigns places, because the canvas needs
 * its final height before drawing starts. The town is then painted in layers: sky, pieces, and
 * crows with their marks. A town piece, sky or crow sheet missing from the set is left out, while
 * a sound that cannot be decoded ends the work before the PNG is written.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "Canvas.h"
#include "PerchTable.h"
#include "PngFile.h"
#include "SoundPanel.h"

namespace {

// Six town pieces 1021 pixels apart make 6126; the 40 is a margin of 20 on either side.
constexpr int kSheetWidth = 6126 + 40;
constexpr int kTownTop = 40;
constexpr int kMargin = 20;

void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // Trims the 8-pixel squares at the right and bottom where w or h is not a multiple of 8.
    cairo_clip(cr);
    fillWith(cr, rgb(200, 200, 206));
    cairo_rectangle(cr, x, y, w, h);
    fillWith(cr, rgb(200, 200, 206));
    setColor(cr, rgb(150, 150, 160));
    for (double yy = y; yy < y + h; yy += 8) {
        // Odd rows start 8 pixels further right, which makes the squares alternate.
        for (double xx = x + (static_cast<int>((yy - y) / 8) % 2) * 8; xx < x + w; xx += 16) {
            cairo_rectangle(cr, xx, yy, 8, 8);
        }
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// A perched crow of the sitting sheet (pose 0) at a spot, as the game draws it.
void drawCrow(Canvas& sheet, const Image& pose, const Spot& s, double originX) {
    if (pose.empty()) {
        return;
    }
    // Puts the middle of the 16 x 32 pose on the spot: at scale 1.5 its corner lies 12 pixels to
    // the left and 24 above.
    sheet.drawImage(pose, originX + s.x - 8 * s.scale, kTownTop + s.y - 16 * s.scale, s.scale);
}

}  // namespace

bool writeContactSheet(const std::string& path, const AssetSet& assets, const FontFace& font,
                       const std::vector<PerchProblem>& problems,
                       const std::vector<std::string>& soundFiles, std::string& error) {
    // Lay out the other pictures in rows first, to know the height of the sheet.
    struct Slot {
        const NamedImage* image;
        double x, y, scale;
    };
    std::vector<Slot> slots;
    double x = kMargin, y = kTownTop + 768 + 60, rowHeight = 0;
    for (const NamedImage& n : assets.images()) {
        // A prefix test; the town pieces are shown joined in the strip instead.
        if (n.name.rfind("Siluett", 0) == 0) {
            continue;
        }
        double scale = n.image.width() <= 64 && n.image.height() <= 64 ? 2.0 : 1.0;
        double w = n.image.width() * scale, h = n.image.height() * scale;
        if (n.image.width() <= 4) {
            w = 48;  // the sky gradient, stretched as in the game
        }
        if (x + w + kMargin > kSheetWidth) {
            x = kMargin;
            // The 44 pixels between rows leave room for the labels, which sit 8 pixels above their
            // pictures.
            y += rowHeight + 44;
            rowHeight = 0;
        }
        slots.push_back({&n, x, y, scale});
        // A slot counts as at least 230 wide to give its label room: a 64-pixel icon doubled to
        // 128 still moves x on by 258.
        x += std::max(w, 230.0) + 28;
        rowHeight = std::max(rowHeight, h);
    }
    const double soundsTop = y + rowHeight + 50;
    const int perRow = static_cast<int>((kSheetWidth - kMargin) / (kSoundPanelWidth + 24));
    // Rounds up: 9 sounds at 4 a row need (9 + 3) / 4 = 3 rows, and an empty list needs none.
    const int soundRows = (static_cast<int>(soundFiles.size()) + perRow - 1) / perRow;
    const int height = static_cast<int>(soundsTop + soundRows * (kSoundPanelHeight + 16) + 20);

    Canvas sheet(kSheetWidth, height);
    cairo_t* cr = sheet.cr();
    cairo_rectangle(cr, 0, 0, kSheetWidth, height);
    fillWith(cr, rgb(40, 40, 46));

    // The town over the sky, pieces at their places in the strip.
    const double originX = kMargin + 1021.0;  // level x 0 is strip position 1021
    if (const Image* sky = assets.find("Gradient.png")) {
        cairo_surface_t* s = surfaceFromImage(*sky);
        cairo_save(cr);
        cairo_translate(cr, kMargin, kTownTop);
        // Stretches a sky 2 pixels wide over the whole strip. The rectangle below is in picture
        // pixels, so its 2 x 768 covers 6126 x 768 on the sheet.
        cairo_scale(cr, 6126.0 / 2.0, 1.0);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_rectangle(cr, 0, 0, 2, 768);
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_surface_destroy(s);
    }
    for (int i = 0; i < 6; ++i) {
        const Image* piece = assets.find("Siluett" + std::to_string(i) + ".png");
        if (piece == nullptr) {
            continue;
        }
        // Pieces 1022 wide are placed 1021 apart, so neighbours overlap by one column and no gap
        // opens at the joins.
        sheet.drawImage(piece->crop(1, 0, 1022, 768), kMargin + 1021.0 * i, kTownTop);
        drawLabel(cr, font, 18, "Siluett" + std::to_string(i) + ".png", kMargin + 1021.0 * i + 8,
                  kTownTop - 10, Align::Left, rgb(255, 255, 255));
        cairo_rectangle(cr, kMargin + 1021.0 * i + 0.5, kTownTop, 1, 768);
        fillWith(cr, rgb(255, 255, 255, 0.35));
    }

    // Crows on every perch, spaced as the level generator spaces them on a line.
    std::set<int> bad;
    for (const PerchProblem& p : problems) {
        // A set, because a perch with several problems still gets just one colour.
        bad.insert(p.perch);
    }
    const Image* crows = assets.find("KrakaSittande.png");
    // Without the crow sheet the pose is empty and drawCrow does nothing, but the foot marks and
    // numbers still appear.
    const Image pose = crows != nullptr ? crows->crop(0, 0, 16, 32) : Image();
    for (const Perch& p : kPerches) {
        std::vector<Spot> spots;
        if (!p.isLine) {
            spots.push_back(p.a);
        } else {
            double len = std::hypot(p.b.x - p.a.x, p.b.y - p.a.y);
            // Every third place the level generator could use, so the support stays visible.
            double gap = 3.0 * 8.0 * (p.a.scale + p.b.scale);
            int n = std::max(1, static_cast<int>(len / gap));
            for (int k = 0; k <= n; ++k) {
                spots.push_back(p.at(static_cast<double>(k) / n));
            }
        }
        for (const Spot& s : spots) {
            drawCrow(sheet, pose, s, originX);
        }
        Color mark = bad.count(p.number) ? rgb(255, 40, 40) : rgb(60, 255, 90);
        // A second loop keeps the marks on top of this perch's crows.
        for (const Spot& s : spots) {
            cairo_arc(cr, originX + s.x, kTownTop + s.footY(), 1.3, 0, 6.2832);
            fillWith(cr, mark);
        }
        drawLabel(cr, font, 11, std::to_string(p.number), originX + p.a.x - 4,
                  kTownTop + p.a.y - 16 * p.a.scale - 3, Align::Right, rgb(255, 255, 255),
                  rgb(0, 0, 0), 2.5);
    }

    for (const Slot& s : slots) {
        const Image& img = s.image->image;
        double w = img.width() * s.scale, h = img.height() * s.scale;
        if (img.width() <= 4) {
            cairo_surface_t* surface = surfaceFromImage(img);
            cairo_save(cr);
            cairo_translate(cr, s.x, s.y);
            // Only the width is stretched: a picture 2 pixels wide is scaled by 24 to fill the 48
            // reserved in the layout.
            cairo_scale(cr, 48.0 / img.width(), 1.0);
            cairo_set_source_surface(cr, surface, 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(surface);
        } else {
            // The squares show through wherever the picture is transparent.
            checkerboard(cr, s.x, s.y, w, h);
            sheet.drawImage(img, s.x, s.y, s.scale);
        }
        std::string label = s.image->name + "  " + std::to_string(img.width()) + " x " +
                            std::to_string(img.height());
        drawLabel(cr, font, 14, label, s.x, s.y - 8, Align::Left, rgb(235, 235, 240));
    }
    for (std::size_t i = 0; i < soundFiles.size(); ++i) {
        const std::string& file = soundFiles[i];
        // The remainder gives the column and the whole quotient the row: with 4 panels a row,
        // sound 9 goes to column 1 of row 2, both counted from 0.
        const double sx = kMargin + static_cast<double>(i % perRow) * (kSoundPanelWidth + 24);
        const double sy = soundsTop + static_cast<double>(i / perRow) * (kSoundPanelHeight + 16);
        // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, so the whole name is
        // kept.
        const std::string label = std::to_string(i) + " " + file.substr(file.find_last_of('/') + 1);
        if (!drawSoundPanel(cr, sx, sy, file, label, font)) {
            error = "cannot decode " + file + " for the contact sheet";
            return false;
        }
    }
    return writePng(path, sheet.toImage(), error, 3);
}
