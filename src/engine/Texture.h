#pragma once

#include <cstdint>
#include <vector>

// One decoded image uploaded as an OpenGL texture. Owned by the engine's texture cache and shared
// by every sprite that shows it; it lives until the engine shuts down.
struct Texture {
    // The OpenGL texture object. First field, so the record's address also points at the name.
    std::uint32_t glName = 0;
    std::uint32_t width = 0;   // image width in pixels
    std::uint32_t height = 0;  // image height in pixels
    // 1 / width and 1 / height: turn texture-pixel rectangles into texture coordinates.
    float reciprocalWidth = 0.0f;
    float reciprocalHeight = 0.0f;
    // Every texel fully opaque (set by RecordCoverage): drawn with full alpha, such a texture
    // covers what is behind it, and blending gives the texels themselves.
    bool opaque = false;
    // Every texel opaque white (set by RecordCoverage): modulating by it changes nothing, so
    // such a texture is drawn as its sprites' colours without sampling it.
    bool white = false;
    // The image as a vertical colour ramp, when it is one (set by RecordCoverage): every texel
    // opaque and the texels of each row within one step of one another, as in a dithered sky.
    // Straight pieces from the top of the image to its bottom, each from one row boundary to
    // another (in texels) with its colour (0-1) at both ends, so that wherever filtering
    // samples the image the ramp's colour there is within one step of every texel the sample
    // blends. Drawing the ramp's pieces as shaded colours then gives the textured picture to
    // within a step, without sampling the texture. Empty when the image is no such ramp.
    struct RampPiece {
        float top;
        float bottom;
        float topColor[3];
        float bottomColor[3];

        // The piece's colour (0-1) at a row (texels) between its top and bottom.
        void ColourAt(float row, float out[3]) const {
            const float t = (row - top) / (bottom - top);
            for (int c = 0; c < 3; ++c) {
                out[c] = (1.0f - t) * topColor[c] + t * bottomColor[c];
            }
        }
    };
    std::vector<RampPiece> ramp;

    // Records which texels have any alpha, whether all are opaque (and white) and the image's
    // ramp, from the image's RGBA bytes (rows top first, width and height already set). A
    // texture without that record counts as covered everywhere, and not opaque, and has no ramp.
    void RecordCoverage(const std::uint8_t* rgba);
    // The smallest box of whole texels, columns [left, right) and rows [top, bottom), that holds
    // every texel with alpha inside the given box of texels (clipped to the image). False when
    // there is none. Without a coverage record, the clipped box itself.
    bool FindCoveredBox(int left, int top, int right, int bottom, int box[4]) const;

private:
    // Fills ramp from the RGBA bytes of an opaque image, or leaves it empty.
    void FitRamp(const std::uint8_t* rgba);

    // One bit per texel, set where alpha is not zero; rows of coverageStride words, top first.
    std::vector<std::uint64_t> coverage;
    std::uint32_t coverageStride = 0;
};
