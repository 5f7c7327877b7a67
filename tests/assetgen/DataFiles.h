#pragma once
// Reading the generated data folder the way the game does: PNGs through DevIL from a memory
// buffer (after checking the PNG chunk structure, which DevIL needs to be safe), sounds through
// vorbisfile into 16-bit samples.

#include <cstdint>
#include <string>
#include <vector>

namespace datafiles {

// The data folder the build generated.
std::string dataDir();
std::string graphicsPath(const std::string& name);
std::string soundPath(const std::string& name);

bool readBytes(const std::string& path, std::vector<std::uint8_t>& out);

// True when the bytes are a PNG whose chunks all lie inside the buffer and which ends in IEND.
bool pngChunksIntact(const std::vector<std::uint8_t>& bytes);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first

    std::uint8_t alpha(int x, int y) const {
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
    }
    const std::uint8_t* pixel(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Decodes a picture of the data folder with DevIL; false (and a reason) when it cannot.
bool loadPicture(const std::string& name, Picture& out, std::string& why);
// The same for a PNG file anywhere.
bool loadPictureFile(const std::string& path, Picture& out, std::string& why);

struct Sound {
    int channels = 0;
    long rate = 0;
    std::vector<std::int16_t> samples;  // interleaved

    std::size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

// Decodes a sound of the data folder with vorbisfile, reading chunks as the game does.
bool loadSound(const std::string& name, Sound& out, std::string& why);

}  // namespace datafiles
