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

    // Records which texels have any alpha, and whether all are opaque (and white), from the image's
    // RGBA bytes (rows top first, width and height already set). A texture without that record
    // counts as covered everywhere, and not opaque.
    void RecordCoverage(const std::uint8_t* rgba);
    // The smallest box of whole texels, columns [left, right) and rows [top, bottom), that holds
    // every texel with alpha inside the given box of texels (clipped to the image). False when
    // there is none. Without a coverage record, the clipped box itself.
    bool FindCoveredBox(int left, int top, int right, int bottom, int box[4]) const;

private:
    // One bit per texel, set where alpha is not zero; rows of coverageStride words, top first.
    std::vector<std::uint64_t> coverage;
    std::uint32_t coverageStride = 0;
};
