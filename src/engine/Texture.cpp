#include "engine/Texture.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

// A ramp of more pieces is not kept, and its texture is sampled instead: each piece is two more
// triangles for every sprite (the game's sky takes 41).
constexpr std::size_t kMaxRampPieces = 192;
// Rows tried past the longest fitting piece before the search for a longer one stops.
constexpr std::uint32_t kRampLookAhead = 16;

}  // namespace

void Texture::RecordCoverage(const std::uint8_t* rgba) {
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
                row[x / 64] |= std::uint64_t{1} << (x % 64);
            }
            opaque = opaque && alpha == 255;
            white = white && alpha == 255 && pixel[x * 4] == 255 && pixel[x * 4 + 1] == 255 &&
                    pixel[x * 4 + 2] == 255;
        }
    }
    FitRamp(rgba);
}

void Texture::FitRamp(const std::uint8_t* rgba) {
    ramp.clear();
    if (!opaque || width == 0 || height == 0) {
        return;
    }
    // For each row and channel, the colours within one step of every texel of the row.
    struct Window {
        std::array<float, 3> low;
        std::array<float, 3> high;
    };
    std::vector<Window> rows(height);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* pixel = rgba + static_cast<std::size_t>(y) * width * 4;
        for (int c = 0; c < 3; ++c) {
            int least = 255;
            int most = 0;
            for (std::uint32_t x = 0; x < width; ++x) {
                least = std::min<int>(least, pixel[x * 4 + c]);
                most = std::max<int>(most, pixel[x * 4 + c]);
            }
            if (most - least > 1) {
                return;
            }
            rows[y].low[c] = static_cast<float>(most - 1);
            rows[y].high[c] = static_cast<float>(least + 1);
        }
    }
    // The window at half-row place h (y = h / 2 texels): a row's own at its centre; on a
    // boundary between two rows, where filtering blends them half and half, the mean of theirs;
    // the first and last rows' own at the image's edges (samples stop at their centres).
    const auto windowAt = [&rows, this](std::uint32_t h) {
        if (h % 2 == 1) {
            return rows[h / 2];
        }
        const std::uint32_t k = h / 2;
        if (k == 0 || k == height) {
            return rows[k == 0 ? 0 : height - 1];
        }
        Window mean{};
        for (int c = 0; c < 3; ++c) {
            mean.low[c] = (rows[k - 1].low[c] + rows[k].low[c]) * 0.5f;
            mean.high[c] = (rows[k - 1].high[c] + rows[k].high[c]) * 0.5f;
        }
        return mean;
    };
    // Each piece runs straight between the centres of the windows at its two boundaries.
    const auto colourAt = [&windowAt](std::uint32_t k, int c) {
        const Window w = windowAt(2 * k);
        return (w.low[c] + w.high[c]) * 0.5f;
    };
    // Between two half-row places both the line and the window's edges are straight, so a line
    // inside the window at every half-row place of the piece stays inside it all along.
    const auto fits = [&](std::uint32_t top, std::uint32_t bottom) {
        float first[3];
        float last[3];
        for (int c = 0; c < 3; ++c) {
            first[c] = colourAt(top, c);
            last[c] = colourAt(bottom, c);
        }
        for (std::uint32_t h = 2 * top; h <= 2 * bottom; ++h) {
            const float t = (static_cast<float>(h) * 0.5f - static_cast<float>(top)) /
                            static_cast<float>(bottom - top);
            const Window w = windowAt(h);
            for (int c = 0; c < 3; ++c) {
                const float colour = (1.0f - t) * first[c] + t * last[c];
                if (colour < w.low[c] - 1e-3f || colour > w.high[c] + 1e-3f) {
                    return false;
                }
            }
        }
        return true;
    };
    std::uint32_t top = 0;
    while (top < height) {
        std::uint32_t bottom = 0;
        for (std::uint32_t b = top + 1; b <= height && b <= std::max(bottom, top) + kRampLookAhead;
             ++b) {
            if (fits(top, b)) {
                bottom = b;
            }
        }
        if (bottom == 0 || ramp.size() == kMaxRampPieces) {
            ramp.clear();
            return;
        }
        RampPiece piece{static_cast<float>(top), static_cast<float>(bottom), {}, {}};
        for (int c = 0; c < 3; ++c) {
            piece.topColor[c] = colourAt(top, c) / 255.0f;
            piece.bottomColor[c] = colourAt(bottom, c) / 255.0f;
        }
        ramp.push_back(piece);
        top = bottom;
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
