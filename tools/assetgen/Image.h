#pragma once
// Image: a picture as straight-alpha RGBA bytes, top row first: the form every PNG of the data
// folder is written in. Canvas converts Cairo's premultiplied pixels into it.

#include <cstdint>
#include <vector>

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

class Image {
public:
    Image() = default;
    Image(int width, int height);  // fully transparent

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    Rgba& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Rgba& at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const std::vector<Rgba>& pixels() const { return pixels_; }

    // Copies the w x h block at (x, y) into a new image; the block must lie inside.
    Image crop(int x, int y, int w, int h) const;

    // Gives fully transparent pixels next to visible ones the colour of those neighbours (alpha
    // stays 0), `passes` pixels deep, so that filtering a scaled sprite blends its edges with
    // their own colour instead of black.
    void bleedEdges(int passes);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};
