/*
 * Encodes float channels to an Ogg Vorbis file and measures the peak of such a file after
 * decoding. Writing runs samples through the Vorbis analysis into packets, packs these into Ogg
 * pages and writes each page as soon as it is full. The first failed write stops the loops, but
 * the cleanup still runs. Measuring is a separate read of the finished file, useful because lossy
 * coding can move peaks away from those of the input.
 */
#include "OggEncoder.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

bool writePage(std::FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), f) ==
               static_cast<std::size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), f) ==
               static_cast<std::size_t>(page.body_len);
}

}  // namespace

bool writeOggVorbis(const std::string& path, const std::vector<synth::Buffer>& channels, int serial,
                    float quality, std::string& error) {
    const int count = static_cast<int>(channels.size());
    // The first channel sets the length, so the others must hold at least as many samples.
    const std::size_t frames = channels.empty() ? 0 : channels.front().size();
    vorbis_info vi;
    vorbis_info_init(&vi);
    // Settings are checked before the file is opened, because opening it for writing would already
    // empty an existing one.
    if (vorbis_encode_init_vbr(&vi, count, synth::kRate, quality) != 0) {
        vorbis_info_clear(&vi);
        error = "the Vorbis encoder refused the settings for " + path;
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        vorbis_info_clear(&vi);
        error = "cannot open " + path + " for writing";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    bool ok = true;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // Flushing forces the three header packets out even if their page is not full, so audio starts
    // on a fresh page, as the format requires.
    while (ok && ogg_stream_flush(&os, &page) != 0) {
        ok = writePage(f, page);
    }

    const std::size_t chunk = 1024;
    std::size_t done = 0;
    bool ended = false;
    bool eosSent = false;
    while (ok && !ended) {
        if (done < frames) {
            // 2500 frames go in as 1024, 1024 and 452, followed by the empty write that marks the
            // end.
            const std::size_t n = std::min(chunk, frames - done);
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (int c = 0; c < count; ++c) {
                std::copy_n(channels[static_cast<std::size_t>(c)].begin() +
                                static_cast<std::ptrdiff_t>(done),
                            n, buffer[c]);
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        } else if (!eosSent) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
            eosSent = true;
        } else {
            break;  // everything has been handed out
        }
        // Takes out every block that is ready before more samples go in. One chunk may yield none,
        // since the encoder waits for enough samples to fill its window.
        while (ok && vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (ok && ogg_stream_pageout(&os, &page) != 0) {
                    ok = writePage(f, page);
                    // The page carrying the end-of-stream mark is the last one and ends the outer
                    // loop.
                    if (ogg_page_eos(&page) != 0) {
                        ended = true;
                    }
                }
            }
        }
    }
    // Dependants are cleared first: the block belongs to the analysis state, which itself refers
    // to the info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Closing flushes buffered bytes, so a full disk may show up only here.
    if (std::fclose(f) != 0) {
        ok = false;
    }
    if (!ok) {
        error = "cannot write " + path;
    }
    return ok;
}

double decodedPeak(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        return -1.0;
    }
    double peak = 0.0;
    int section = 0;
    float** pcm = nullptr;
    long n;
    const int channels = ov_info(&vf, -1)->channels;
    // Returns samples per channel, 0 at the end and a negative code on an error or gap in the
    // data. A negative code ends the loop and discards the peak found so far.
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0) {
        for (int c = 0; c < channels; ++c) {
            for (long i = 0; i < n; ++i) {
                peak = std::max(peak, static_cast<double>(std::fabs(pcm[c][i])));
            }
        }
    }
    ov_clear(&vf);
    return n < 0 ? -1.0 : peak;
}
