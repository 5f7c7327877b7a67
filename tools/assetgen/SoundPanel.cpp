/*
 * Decodes an Ogg Vorbis file to mono samples and draws a caption, a waveform and a spectrogram on
 * the caller's cairo context. Both plots map a column to a position in the whole clip, so they
 * line up in time whatever its length. The samples are held in memory, and nothing is drawn unless
 * decoding succeeds and yields at least one.
 */
#include "SoundPanel.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

#include "Canvas.h"
#include "Geometry.h"

namespace {

// In-place radix-2 FFT; the size must be a power of two.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Reorders the elements by bit-reversed index, with j tracking the reverse of i: for n = 8, i
    // = 1 gives j = 4. Swapping only when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> u = 1.0;
            for (std::size_t k = 0; k < len / 2; ++k) {
                std::complex<double> t = a[i + k + len / 2] * u;
                a[i + k + len / 2] = a[i + k] - t;
                a[i + k] += t;
                u *= w;
            }
        }
    }
}

// Averages the channels into mono, appending to the vector. ov_read_float returns 0 at the end and
// a negative value on trouble, so samples already read do not count as success after an error.
// ov_clear also closes the file.
bool decodeMono(const std::string& path, std::vector<float>& mono, long& rate, int& channels) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    rate = info->rate;
    channels = info->channels;
    float** pcm = nullptr;
    int section = 0;
    long n;
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
        for (long i = 0; i < n; ++i) {
            float v = 0;
            for (int c = 0; c < channels; ++c) {
                v += pcm[c][i];
            }
            mono.push_back(v / static_cast<float>(channels));
        }
    }
    ov_clear(&vf);
    return n == 0;
}

// Dark blue through violet and orange to pale yellow for quiet to loud.
Color heat(double v) {
    v = clamp01(v);
    if (v < 0.33) {
        return mix(rgb(10, 8, 24), rgb(90, 30, 120), v / 0.33);
    }
    if (v < 0.66) {
        return mix(rgb(90, 30, 120), rgb(240, 120, 40), (v - 0.33) / 0.33);
    }
    return mix(rgb(240, 120, 40), rgb(255, 250, 200), (v - 0.66) / 0.34);
}

}  // namespace

bool drawSoundPanel(cairo_t* cr, double x, double y, const std::string& path,
                    const std::string& label, const FontFace& font) {
    std::vector<float> mono;
    long rate = 0;
    int channels = 0;
    if (!decodeMono(path, mono, rate, channels) || mono.empty() || rate <= 0) {
        return false;
    }
    const int width = static_cast<int>(kSoundPanelWidth);
    const double waveTop = y + 22, waveHeight = 40, specTop = y + 66, specHeight = 80;
    float peak = 0;
    for (float v : mono) {
        peak = std::max(peak, std::fabs(v));
    }
    char text[200];
    std::snprintf(text, sizeof text, "%s  %.2f s  %s  peak %.2f", label.c_str(),
                  static_cast<double>(mono.size()) / rate, channels == 2 ? "stereo" : "mono", peak);
    drawLabel(cr, font, 13, text, x, y + 14, Align::Left, rgb(235, 235, 240));

    cairo_rectangle(cr, x, waveTop, width, waveHeight);
    fillWith(cr, rgb(16, 16, 22));
    // Waveform: the range of the samples under each column.
    for (int col = 0; col < width; ++col) {
        // Columns split the clip evenly: with 44100 samples, column 1 covers 122 to 244. A clip
        // shorter than 360 samples would give empty ranges, so b is at least a + 1.
        const std::size_t a = mono.size() * static_cast<std::size_t>(col) / width;
        const std::size_t b =
            std::max(a + 1, mono.size() * static_cast<std::size_t>(col + 1) / width);
        float lo = 0, hi = 0;
        for (std::size_t i = a; i < b && i < mono.size(); ++i) {
            lo = std::min(lo, mono[i]);
            hi = std::max(hi, mono[i]);
        }
        const double mid = waveTop + waveHeight / 2;
        // Since lo and hi start at 0, the bar always touches the centre line; the 0.5 minimum
        // keeps silence visible.
        cairo_rectangle(cr, x + col, mid - hi * waveHeight / 2, 1,
                        std::max(0.5, (hi - lo) * waveHeight / 2));
    }
    fillWith(cr, rgb(120, 220, 140));

    // Spectrogram: a 1024-point window under each column, shown on a log frequency scale.
    const std::size_t n = 1024;
    const int rows = static_cast<int>(specHeight);
    Image spectrum(width, rows);
    std::vector<std::complex<double>> frame(n);
    for (int col = 0; col < width; ++col) {
        const std::size_t centre = mono.size() * static_cast<std::size_t>(col) / width;
        for (std::size_t i = 0; i < n; ++i) {
            const std::ptrdiff_t at =
                static_cast<std::ptrdiff_t>(centre + i) - static_cast<std::ptrdiff_t>(n / 2);
            // The Hann window tapers the frame's ends to zero, limiting leakage between bins;
            // positions outside the clip count as silence.
            const double w = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(i) / (n - 1));
            frame[i] = (at >= 0 && at < static_cast<std::ptrdiff_t>(mono.size()))
                           ? mono[static_cast<std::size_t>(at)] * w
                           : 0.0;
        }
        fft(frame);
        for (int row = 0; row < rows; ++row) {
            // Row 0 is the top, near 15.4 kHz, and row 79 is near 41.5 Hz; equal steps in rows are
            // equal ratios in frequency. The bin is capped at 511, the last below half the sample
            // rate.
            const double f = 40.0 * std::pow(16000.0 / 40.0, 1.0 - (row + 0.5) / specHeight);
            const std::size_t bin = std::min(n / 2 - 1, static_cast<std::size_t>(f * n / rate));
            // A full-scale sine gives a magnitude of about n / 4 after the window, which becomes 0
            // dB. The 1e-9 avoids the logarithm of zero. heat then gets 0 for -90 dB and 0.5 for
            // -45 dB.
            const double db = 20.0 * std::log10(std::abs(frame[bin]) / (n / 4.0) + 1e-9);
            const Color c = heat((db + 90.0) / 90.0);
            spectrum.at(col, row) =
                Rgba{static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
                     static_cast<std::uint8_t>(c.b * 255), 255};
        }
    }
    cairo_surface_t* surface = surfaceFromImage(spectrum);
    cairo_set_source_surface(cr, surface, x, specTop);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
    return true;
}
