#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes straight-alpha RGBA pixels (rows top first, 4 bytes a pixel) as a PNG file in memory:
// IHDR, gAMA, cHRM, one IDAT, IEND.
std::vector<unsigned char> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

// Writes bytes to a file, creating its folders. False on any error.
bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// A width x height image of one colour.
std::vector<std::uint8_t> SolidImage(int width, int height, std::uint8_t r, std::uint8_t g,
                                     std::uint8_t b, std::uint8_t a = 255);

// Writes an RGBA image as "Source/<name>" under the working directory, where LoadTexture(name)
// finds it. False on any error.
bool WriteTextureFile(const std::string& name, int width, int height,
                      const std::vector<std::uint8_t>& rgba);
