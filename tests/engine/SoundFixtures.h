#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Test helpers for sound: Ogg Vorbis fixture files and the WAV file that OpenAL Soft's "wave"
// output writes.

// A sample value in -1..1 for one frame (sample index) and one channel.
using SampleFunction = std::function<float(long frame, int channel)>;

// Encodes `frames` frames of `channels` channels at `rate` Hz as an Ogg Vorbis file, creating
// its folders. False on any error.
bool WriteOggFile(const std::string& path, int channels, long rate, long frames,
                  const SampleFunction& sample);

// A sine tone of `hertz` at `amplitude` for a file of the given rate.
SampleFunction Tone(double hertz, long rate, float amplitude = 0.5f);

// Writes an alsoft.conf that sends the device's output (stereo, 16-bit, 44.1 kHz) into
// `wavPath`, and points OpenAL Soft at it through ALSOFT_CONF (and ALSOFT_DRIVERS=wave, which
// overrides any driver list of the caller's environment). Must run before the first device opens.
bool UseWaveOutput(const std::string& confPath, const std::string& wavPath);

// A 16-bit PCM WAV file, samples interleaved.
struct WavData {
    int channels = 0;
    int rate = 0;
    std::vector<std::int16_t> samples;

    std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
    std::int16_t At(std::size_t frame, int channel) const {
        return samples[frame * channels + channel];
    }
};

// Reads a 16-bit PCM WAV file (plain or extensible format). False when it is not one.
bool ReadWavFile(const std::string& path, WavData& wav);

// The frames [first, last] of the output whose absolute value on any channel exceeds
// `threshold`; false when every frame is quieter.
bool FindSound(const WavData& wav, int threshold, std::size_t& first, std::size_t& last);

// The tone frequency on one channel between two frames, from its rising zero crossings.
double MeasureFrequency(const WavData& wav, int channel, std::size_t first, std::size_t last);

// Root mean square of one channel between two frames.
double Rms(const WavData& wav, int channel, std::size_t first, std::size_t last);

// Number of open file descriptors of this process.
int CountOpenFiles();
