/*
 * Holds the pixel storage, block copying and edge colouring of a picture. Pixels sit in one
 * row-major vector, with (x, y) at y * width + x, and the methods here keep that size once it is
 * set. Edge colouring works in place and changes only pixels that start with alpha 0.
 */
#include "Image.h"

Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height) {}

Image Image::crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            out.at(col, row) = at(x + col, y + row);
        }
    }
    return out;
}

void Image::bleedEdges(int passes) {
    std::vector<bool> filled(pixels_.size());
    // Alpha only seeds the mask. Pixels coloured below keep alpha 0, so the mask has to remember
    // them as sources for the next pass.
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        filled[i] = pixels_[i].a != 0;
    }
    for (int pass = 0; pass < passes; ++pass) {
        // Sources are read from filled and marks go to next, so a pass grows the colour by one
        // pixel whatever the scan order. With one mask, colour would run right and down within a
        // single pass.
        std::vector<bool> next = filled;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
                if (filled[i]) {
                    continue;
                }
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) {
                            continue;
                        }
                        const std::size_t j = static_cast<std::size_t>(ny) * width_ + nx;
                        if (filled[j]) {
                            r += pixels_[j].r;
                            g += pixels_[j].g;
                            b += pixels_[j].b;
                            ++n;
                        }
                    }
                }
                if (n > 0) {
                    // The mean rounds down: neighbours with red 200 and 101 give 150.
                    pixels_[i] =
                        Rgba{static_cast<std::uint8_t>(r / n), static_cast<std::uint8_t>(g / n),
                             static_cast<std::uint8_t>(b / n), 0};
                    next[i] = true;
                }
            }
        }
        filled.swap(next);
    }
}
