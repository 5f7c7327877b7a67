/*
 * Builds PNG files in memory and writes them to disk, so that tests can make their own images.
 * SolidImage supplies pixels, EncodePng turns them into a signature followed by chunks, and
 * WriteTextureFile joins the encoder to WriteFileBytes. Chunks are appended to one growing byte
 * vector, so the order of the PutChunk calls is the order in the file. The pixel buffer's size is
 * not checked against width and height; the caller must make them agree.
 */
#include "support/PngWriter.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>

namespace {

// PNG stores integers with the highest byte first: 45455 is 0xB18F and becomes 00 00 B1 8F.
void PutBigEndian32(std::vector<unsigned char>& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>(value >> 16));
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

// Appends length, type, data and checksum. The length counts the data alone, while the CRC covers
// type and data, which is why typeStart is taken after the length is written. The type must have
// at least four characters.
void PutChunk(std::vector<unsigned char>& out, const char* type,
              const std::vector<unsigned char>& data) {
    PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
    PutBigEndian32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<unsigned char> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    PutBigEndian32(header, static_cast<std::uint32_t>(width));
    PutBigEndian32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    PutChunk(out, "IHDR", header);
    // Gamma and chromaticities of sRGB, as image tools write them: ancillary chunks ahead of the
    // pixel data, where a cut-off file trips up some decoders.
    std::vector<unsigned char> gamma;
    // The chunk holds gamma times 100000, so this is 0.45455, about 1/2.2.
    PutBigEndian32(gamma, 45455);
    PutChunk(out, "gAMA", gamma);
    std::vector<unsigned char> chromaticities;
    for (std::uint32_t value : {31270u, 32900u, 64000u, 33000u, 30000u, 60000u, 15000u, 6000u}) {
        PutBigEndian32(chromaticities, value);
    }
    PutChunk(out, "cHRM", chromaticities);

    std::vector<unsigned char> raw;
    // Bytes of pixels in a row. A filter byte goes ahead of each row, so an image 2 pixels wide
    // takes 1 + 8 = 9 bytes a row before compression.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int row = 0; row < height; ++row) {
        raw.push_back(0);  // filter type none
        const auto begin = rgba.begin() + static_cast<std::ptrdiff_t>(row * stride);
        raw.insert(raw.end(), begin, begin + static_cast<std::ptrdiff_t>(stride));
    }
    // compressBound gives the worst-case size. compress reads packedSize as the room available and
    // overwrites it with the length used, and the resize then cuts off the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        // A failure here is not reported separately: if the folder is missing, fopen fails and the
        // function returns false.
        std::filesystem::create_directories(parent, error);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // because buffered bytes may fail to reach the disk until then.
    return std::fclose(file) == 0 && written;
}

std::vector<std::uint8_t> SolidImage(int width, int height, std::uint8_t r, std::uint8_t g,
                                     std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {r, g, b, a});
    }
    return pixels;
}

bool WriteTextureFile(const std::string& name, int width, int height,
                      const std::vector<std::uint8_t>& rgba) {
    return WriteFileBytes("Source/" + name, EncodePng(width, height, rgba));
}
