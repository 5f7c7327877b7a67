/*
 * Makes sound files for tests and measures what was played from them. A sample function such as a
 * Tone is encoded to Ogg Vorbis, and OpenAL Soft is told through its configuration to write its
 * output to a WAV file. That file is then read into a WavData, in which the stretch with sound is
 * found and its frequency and loudness are measured. UseWaveOutput has to run before OpenAL Soft
 * reads its settings, and the frame range from FindSound suits the measuring functions, as they
 * too count the last frame in.
 */
#include "engine/SoundFixtures.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

namespace {

// An Ogg page comes as two separate blocks of memory, and the header has to be in the file before
// the body. A short write gives false.
bool WritePage(std::FILE* file, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file) ==
               static_cast<std::size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file) ==
               static_cast<std::size_t>(page.body_len);
}

// Built byte by byte, so neither the byte order of the machine nor alignment matters. The bytes 44
// AC 00 00 (hex) give 68 + 172 * 256 = 44100. Casting before the shift keeps a high top byte from
// overflowing a signed int.
std::uint32_t Little32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::uint16_t Little16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

}  // namespace

bool WriteOggFile(const std::string& path, int channels, long rate, long frames,
                  const SampleFunction& sample) {
    std::error_code error;
    // An error here is ignored, because opening the file then fails and reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }

    vorbis_info info;
    vorbis_info_init(&info);
    // Fails for a channel count or rate the encoder doesn't support. Only the info and the file
    // exist at this point, so only they are released.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&info);
        std::fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);

    bool ok = true;
    ogg_packet header;
    ogg_packet commentHeader;
    ogg_packet codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flush gives out pages that aren't full yet, so the headers are finished and the audio starts
    // on a fresh page, as Vorbis requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        // After a failed write nothing more is written, but the loop still empties the stream.
        ok = ok && WritePage(file, page);
    }

    constexpr long kBlock = 1024;
    long written = 0;
    bool finished = false;
    while (!finished) {
        // With 2500 frames the counts are 1024, 1024, 452 and then 0, which ends the stream.
        const long count = std::min(kBlock, frames - written);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (long i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c) {
                    // The buffer has one array per channel. The frame number counts from the start
                    // of the file, so a tone runs on smoothly across blocks.
                    buffer[c][i] = sample(written + i, c);
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            written += count;
        } else {
            vorbis_analysis_wrote(&dsp, 0);  // end of stream
            finished = true;
        }
        // The encoder holds samples back until it has enough for a block, so one round may give no
        // block or several.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    ok = ok && WritePage(file, page);
                }
            }
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) {
        ok = ok && WritePage(file, page);
    }

    // The info goes last, because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // Closing comes first so that it happens even after a failed write. It also reports errors
    // that show up when buffered data is written out.
    return std::fclose(file) == 0 && ok;
}

SampleFunction Tone(double hertz, long rate, float amplitude) {
    // The values are captured by copy, so the function can outlive this call. The channel is
    // ignored, which makes all channels equal. At 441 Hz and a rate of 44100 one wave takes 100
    // frames.
    return [hertz, rate, amplitude](long frame, int) {
        return amplitude *
               static_cast<float>(std::sin(2.0 * std::numbers::pi * hertz *
                                           static_cast<double>(frame) / static_cast<double>(rate)));
    };
}

bool UseWaveOutput(const std::string& confPath, const std::string& wavPath) {
    std::ofstream conf(confPath, std::ios::trunc);
    conf << "[general]\n"
         << "drivers = wave\n"
         << "channels = stereo\n"
         << "sample-type = int16\n"
         << "frequency = 44100\n"
         << "[wave]\n"
         << "file = " << wavPath << "\n";
    // Closed before the check, so that an error while writing out the buffer is seen as well.
    conf.close();
    if (!conf) {
        return false;
    }
    return setenv("ALSOFT_CONF", confPath.c_str(), 1) == 0 &&
           setenv("ALSOFT_DRIVERS", "wave", 1) == 0;
}

bool ReadWavFile(const std::string& path, WavData& wav) {
    std::ifstream in(path, std::ios::binary);
    // The extra brackets keep this from being read as a function declaration. A file that can't be
    // opened gives no bytes and fails the next check.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return false;
    }
    int bits = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Little32(bytes.data() + at + 4);
        const unsigned char* body = bytes.data() + at + 8;
        // What is really left in the file, which limits the reads below when a chunk claims to be
        // longer.
        const std::size_t available = bytes.size() - at - 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 16 && available >= 16) {
            wav.channels = Little16(body + 2);
            wav.rate = static_cast<int>(Little32(body + 4));
            bits = Little16(body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            const std::size_t length = std::min<std::size_t>(size, available) / 2;
            wav.samples.resize(length);
            for (std::size_t i = 0; i < length; ++i) {
                wav.samples[i] = static_cast<std::int16_t>(Little16(body + 2 * i));
            }
            // The format has to come before the data: without it bits is still 0 and the result is
            // false. The samples are filled in by then even so.
            return bits == 16 && wav.channels > 0;
        }
        // Chunks start at even offsets, so an odd size has one padding byte: a size of 5 moves on
        // by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return false;
}

// A frame counts as sound when at least one channel is louder than the threshold. Without sound,
// first and last keep the values they had.
bool FindSound(const WavData& wav, int threshold, std::size_t& first, std::size_t& last) {
    bool found = false;
    for (std::size_t frame = 0; frame < wav.Frames(); ++frame) {
        for (int c = 0; c < wav.channels; ++c) {
            if (std::abs(static_cast<int>(wav.At(frame, c))) > threshold) {
                if (!found) {
                    first = frame;
                }
                last = frame;
                found = true;
            }
        }
    }
    return found;
}

double MeasureFrequency(const WavData& wav, int channel, std::size_t first, std::size_t last) {
    // Rising crossings with a little hysteresis, so that noise near zero does not count twice.
    bool below = false;
    std::size_t firstCrossing = 0;
    std::size_t lastCrossing = 0;
    int crossings = 0;
    for (std::size_t frame = first; frame <= last && frame < wav.Frames(); ++frame) {
        const int value = wav.At(frame, channel);
        if (value < -200) {
            below = true;
        } else if (below && value >= 0) {
            below = false;
            if (crossings == 0) {
                firstCrossing = frame;
            }
            lastCrossing = frame;
            ++crossings;
        }
    }
    // One crossing spans no full wave, and this also avoids dividing by zero below.
    if (crossings < 2) {
        return 0.0;
    }
    // There is one wave fewer than there are crossings: 5 crossings over 400 frames at 44100 give
    // 4 * 44100 / 400 = 441 Hz.
    return static_cast<double>(crossings - 1) * wav.rate /
           static_cast<double>(lastCrossing - firstCrossing);
}

// The root of the mean square, in sample units. The range includes last and is cut at the end of
// the recording; an empty range gives 0.
double Rms(const WavData& wav, int channel, std::size_t first, std::size_t last) {
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t frame = first; frame <= last && frame < wav.Frames(); ++frame) {
        const double value = wav.At(frame, channel);
        sum += value * value;
        ++count;
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// Lists the process's descriptors on Linux. The listing itself holds one open, which is counted
// too, so compare two results and don't rely on a single number.
int CountOpenFiles() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}
