#pragma once
// Writes an Image as an 8-bit RGBA PNG (colour type 6, even when the picture is opaque, so the
// game's loader always sees four channels). No time stamp or text chunks: the bytes depend on
// the pixels only.

#include <string>

#include "Image.h"

// `level` is the zlib compression level (the contact sheet, written for a quick look, uses a
// low one).
bool writePng(const std::string& path, const Image& image, std::string& error, int level = 6);
