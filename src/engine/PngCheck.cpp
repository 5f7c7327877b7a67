#include "engine/PngCheck.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Chunk length (4), type (4) and CRC (4) around the data.
constexpr std::size_t kChunkOverhead = 12;
// Chunk lengths are limited to 2^31 - 1 by the format.
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFFu;

std::uint32_t ReadBigEndian32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

}  // namespace

bool IsStructurallyValidPng(const unsigned char* data, std::size_t size) {
    if (data == nullptr || size < sizeof(kSignature) ||
        std::memcmp(data, kSignature, sizeof(kSignature)) != 0) {
        return false;
    }
    std::size_t offset = sizeof(kSignature);
    bool first = true;
    while (size - offset >= kChunkOverhead) {
        const std::uint32_t length = ReadBigEndian32(data + offset);
        if (length > kMaxChunkLength || length > size - offset - kChunkOverhead) {
            return false;
        }
        const unsigned char* type = data + offset + 4;
        // The header chunk must come first, so the decoder never starts on garbage.
        if (first && std::memcmp(type, "IHDR", 4) != 0) {
            return false;
        }
        first = false;
        if (std::memcmp(type, "IEND", 4) == 0) {
            return true;
        }
        offset += kChunkOverhead + length;
    }
    return false;
}
