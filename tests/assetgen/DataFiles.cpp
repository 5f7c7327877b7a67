/*
 * Loads pictures and sounds of the generated data folder into plain structs for the tests. A
 * picture is read whole into memory, has its chunks checked and only then goes to DevIL; a sound
 * is decoded from its open file piece by piece. The loaders report failure by returning false with
 * a short reason, leaving the output struct as it was.
 */
#include "DataFiles.h"

#include <IL/il.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <mutex>

namespace datafiles {

std::string dataDir() {
    // The macro has to come from the build and expand to a string.
    return CROW_DATA_DIR;
}
std::string graphicsPath(const std::string& name) {
    return dataDir() + "/Graphics/" + name;
}
std::string soundPath(const std::string& name) {
    return dataDir() + "/Sounds/" + name;
}

bool readBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    out.clear();
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.insert(out.end(), buf, buf + n);
    }
    std::fclose(f);
    return true;
}

bool pngChunksIntact(const std::vector<std::uint8_t>& b) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || std::memcmp(b.data(), signature, 8) != 0) {
        return false;
    }
    std::size_t at = 8;
    // A chunk has 12 bytes besides its data: length, type and checksum of four bytes each. The
    // condition keeps the reads of length and type inside the buffer.
    while (at + 12 <= b.size()) {
        const std::size_t len = (static_cast<std::size_t>(b[at]) << 24) | (b[at + 1] << 16) |
                                (b[at + 2] << 8) | b[at + 3];
        // The loop condition keeps this subtraction from wrapping below zero. A final IEND has
        // length 0 with 0 bytes left over, so it passes.
        if (len > b.size() - at - 12) {
            return false;
        }
        const bool end = std::memcmp(&b[at + 4], "IEND", 4) == 0;
        at += 12 + len;
        // Bytes after IEND are not looked at, while running out of data before it gives false.
        if (end) {
            return true;
        }
    }
    return false;
}

bool loadPicture(const std::string& name, Picture& out, std::string& why) {
    return loadPictureFile(graphicsPath(name), out, why);
}

bool loadPictureFile(const std::string& path, Picture& out, std::string& why) {
    // DevIL is started on first use and only once, even when several threads load pictures.
    static std::once_flag started;
    std::call_once(started, [] { ilInit(); });
    std::vector<std::uint8_t> bytes;
    if (!readBytes(path, bytes)) {
        why = "missing";
        return false;
    }
    if (!pngChunksIntact(bytes)) {
        why = "broken PNG chunk structure";
        return false;
    }
    ILuint image = 0;
    ilGenImages(1, &image);
    // The IL calls that follow act on whichever image is bound.
    ilBindImage(image);
    bool ok = ilLoadL(IL_PNG, bytes.data(), static_cast<ILuint>(bytes.size())) == IL_TRUE &&
              ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE) == IL_TRUE;
    if (ok) {
        out.width = ilGetInteger(IL_IMAGE_WIDTH);
        out.height = ilGetInteger(IL_IMAGE_HEIGHT);
        const ILubyte* data = ilGetData();
        // The pixels belong to the DevIL image deleted below, so they are copied out first, four
        // bytes per pixel.
        out.rgba.assign(data, data + static_cast<std::size_t>(out.width) * out.height * 4);
    } else {
        why = "DevIL cannot decode it";
    }
    ilDeleteImages(1, &image);
    return ok;
}

bool loadSound(const std::string& name, Sound& out, std::string& why) {
    std::FILE* f = std::fopen(soundPath(name).c_str(), "rb");
    if (f == nullptr) {
        why = "missing";
        return false;
    }
    OggVorbis_File vf;
    if (ov_open(f, &vf, nullptr, 0) != 0) {
        // Only a failed open needs this; after a successful one the file belongs to vorbisfile.
        std::fclose(f);  // vorbisfile leaves the file open when it fails
        why = "not an Ogg Vorbis stream";
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    out.samples.clear();
    std::vector<char> chunk(32768);
    int section = 0;
    for (;;) {
        // ov_read hands out at most one packet per call, so a chunk fills over several calls.
        std::size_t filled = 0;
        long got = 0;
        while (filled < chunk.size() &&
               (got = ov_read(&vf, chunk.data() + filled, static_cast<int>(chunk.size() - filled),
                              0, 2, 1, &section)) > 0) {
            filled += static_cast<std::size_t>(got);
        }
        // Samples are two bytes each and counted over all channels, so a stereo frame adds two.
        const std::size_t count = filled / 2;
        const std::size_t old = out.samples.size();
        out.samples.resize(old + count);
        std::memcpy(out.samples.data() + old, chunk.data(), count * 2);
        // Tested after the copy, so that the last, partly filled chunk is kept.
        if (got <= 0) {
            break;
        }
    }
    // This also closes the file, so there is no fclose here.
    ov_clear(&vf);
    return true;
}

}  // namespace datafiles
