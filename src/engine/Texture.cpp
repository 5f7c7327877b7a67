/*
 * Keeps one bit for each pixel of an image, set where the pixel has any alpha, and finds from
 * these bits the smallest box around such pixels in a rectangle. RecordCoverage needs width and
 * height set first; while no coverage is recorded, FindCoveredBox answers with the whole clipped
 * rectangle. Sprite uses the boxes to trim its covered parts.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <bit>

void Texture::RecordCoverage(const std::uint8_t* rgba) {
    // Rounded up so that each row starts on a word of its own: a width of 100 takes 2 words, 130
    // takes 3.
    coverageStride = (width + 63) / 64;
    coverage.assign(static_cast<std::size_t>(coverageStride) * height, 0);
    opaque = true;
    white = true;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint64_t* row = coverage.data() + static_cast<std::size_t>(y) * coverageStride;
        const std::uint8_t* pixel = rgba + static_cast<std::size_t>(y) * width * 4;
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t alpha = pixel[x * 4 + 3];
            if (alpha != 0) {
                // Pixel 70 is bit 6 of word 1.
                row[x / 64] |= std::uint64_t{1} << (x % 64);
            }
            opaque = opaque && alpha == 255;
            white = white && alpha == 255 && pixel[x * 4] == 255 && pixel[x * 4 + 1] == 255 &&
                    pixel[x * 4 + 2] == 255;
        }
    }
}

bool Texture::FindCoveredBox(int left, int top, int right, int bottom, int box[4]) const {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, static_cast<int>(width));
    bottom = std::min(bottom, static_cast<int>(height));
    if (left >= right || top >= bottom) {
        return false;
    }
    if (coverage.empty()) {
        box[0] = left;
        box[1] = top;
        box[2] = right;
        box[3] = bottom;
        return true;
    }
    // Starts inside out, so that the first pixel found sets all four edges; if none is found, left
    // stays at or beyond right.
    int found[4] = {right, bottom, left, top};
    const int firstWord = left / 64;
    const int lastWord = (right - 1) / 64;
    for (int y = top; y < bottom; ++y) {
        const std::uint64_t* row = coverage.data() + static_cast<std::size_t>(y) * coverageStride;
        for (int word = firstWord; word <= lastWord; ++word) {
            std::uint64_t bits = row[word];
            // Only the columns inside [left, right).
            if (word == firstWord) {
                // With left = 70, the shift by 6 drops columns 64 to 69.
                bits &= ~std::uint64_t{0} << (left % 64);
            }
            // With right = 128 the last word counts in full; a shift by 0 would clear it all.
            if (word == lastWord && right % 64 != 0) {
                bits &= ~(~std::uint64_t{0} << (right % 64));
            }
            if (bits == 0) {
                continue;
            }
            // Bits 6 and 9 of word 1 give low 70 and high 73, so the exclusive right edge is 74.
            const int low = word * 64 + std::countr_zero(bits);
            const int high = word * 64 + 63 - std::countl_zero(bits);
            found[0] = std::min(found[0], low);
            found[2] = std::max(found[2], high + 1);
            found[1] = std::min(found[1], y);
            found[3] = std::max(found[3], y + 1);
        }
    }
    if (found[0] >= found[2]) {
        return false;
    }
    std::copy_n(found, 4, box);
    return true;
}
