#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One pixel, 8 bits a channel.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
};

// The largest difference of the red, green and blue channels (alpha is ignored: frames are opaque).
int ColorDistance(Rgba first, Rgba second);

// An image of straight-alpha RGBA pixels, rows top first: screenshots and the game's own pictures
// read back for comparison.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y), origin top-left; a position outside the image gives transparent black.
    Rgba At(int x, int y) const;
};

// Decodes a PNG file (any colour type) into RGBA. False, with `error` set, when it cannot.
bool ReadPngFile(const std::string& path, RgbaImage& image, std::string& error);

// Writes the image as a PNG file, creating its folders. False on any error.
bool WritePngFile(const std::string& path, const RgbaImage& image);
