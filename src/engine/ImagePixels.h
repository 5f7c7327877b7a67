#pragma once

#include <string>
#include <vector>

// A picture of the data folder decoded to straight RGBA bytes, top row first, for code that needs
// the pixels rather than a texture (the window's icon).
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // width x height x 4 bytes
};

// Reads the PNG `name` of the data folder (e.g. "Graphics/WindowIcon.png") with the image library,
// which the graphics engine's Init has started. False, logging nothing, when the file is missing,
// not a regular file, or not a whole PNG.
bool LoadImagePixels(const std::string& name, ImagePixels& image);
