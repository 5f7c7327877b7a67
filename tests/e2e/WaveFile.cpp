/*
 * Loads a whole WAVE file into memory and walks its chunk list up to the sample data, putting the
 * little-endian fields together byte by byte so the result does not depend on the host's byte
 * order. The format chunk has to come before the data chunk, and reading stops at the data. Peak
 * and CountAbove then measure the decoded samples of all channels together.
 */
#include "e2e/WaveFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::uint32_t Little32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Little16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

int WaveFile::Peak() const {
    int peak = 0;
    for (std::int16_t sample : samples) {
        // Held as an int because a sample of -32768 gives 32768, one more than 16 bits can hold;
        // without samples the peak stays 0.
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    return peak;
}

std::size_t WaveFile::CountAbove(int threshold) const {
    std::size_t count = 0;
    for (std::int16_t sample : samples) {
        if (std::abs(static_cast<int>(sample)) > threshold) {
            ++count;
        }
    }
    return count;
}

bool ReadWaveFile(const std::string& path, WaveFile& wave, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = path + ": cannot open";
        return false;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                           std::istreambuf_iterator<char>()};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = path + ": not a RIFF WAVE file";
        return false;
    }
    // Clears what an earlier read left. A failure before this point leaves the caller's wave
    // untouched; a later one can leave it partly filled.
    wave = {};
    bool haveFormat = false;
    std::size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + offset;
        const std::uint32_t length = Little32(chunk + 4);
        // The loop condition guarantees the 8-byte chunk header, so this subtraction cannot wrap.
        const std::size_t available = bytes.size() - offset - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at byte 24 of the chunk: the header plus these 16 bytes.
            if (length < 16 || length > available) {
                error = path + ": broken fmt chunk";
                return false;
            }
            const std::uint16_t format = Little16(chunk + 8);
            const std::uint16_t bits = Little16(chunk + 22);
            // 1 is plain PCM; 0xFFFE (extensible) is what the writer uses for more than two
            // channels or when it labels the channel layout.
            if ((format != 1 && format != 0xFFFE) || bits != 16) {
                error = path + ": not 16-bit PCM (format " + std::to_string(format) + ", " +
                        std::to_string(bits) + " bits)";
                return false;
            }
            wave.channels = Little16(chunk + 10);
            wave.sampleRate = static_cast<int>(Little32(chunk + 12));
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = path + ": data before fmt";
                return false;
            }
            // The writer leaves a placeholder larger than the file until it closes.
            wave.finalised = length <= available;
            const std::size_t size = length <= available ? length : available;
            // Two bytes make one sample, so an odd last byte is dropped: 7 bytes give 3 samples.
            wave.samples.resize(size / 2);
            for (std::size_t i = 0; i < wave.samples.size(); ++i) {
                wave.samples[i] = static_cast<std::int16_t>(Little16(chunk + 8 + 2 * i));
            }
            return true;
        }
        if (length > available) {
            error = path + ": chunk runs past the end of the file";
            return false;
        }
        // Chunks are padded to an even length: one of 5 bytes moves the offset by 8 + 5 + 1 = 14.
        offset += 8 + length + (length & 1u);
    }
    error = path + ": no data chunk";
    return false;
}
