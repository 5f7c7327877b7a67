#pragma once

#include <cstdint>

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
};
