#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The 16-bit PCM samples of a RIFF WAVE file, as OpenAL Soft's wave output writes them.
struct WaveFile {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;  // interleaved
    // The data chunk's length field fits the bytes present: the writer closed the file.
    bool finalised = false;

    // The largest absolute sample value.
    int Peak() const;
    // Number of samples whose absolute value exceeds `threshold`.
    std::size_t CountAbove(int threshold) const;
};

// Reads a 16-bit PCM WAVE file. A data chunk whose length field is still a placeholder (the
// device was not closed) is read up to the end of the file and leaves `finalised` false. False,
// with `error` set, for a missing file, another format or a broken chunk list.
bool ReadWaveFile(const std::string& path, WaveFile& wave, std::string& error);
