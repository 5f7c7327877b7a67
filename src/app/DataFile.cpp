/*
 * Reads and writes small binary files through one heap-allocated stream held in a file-local
 * pointer. The typed functions split values into little-endian bytes for WriteRaw or rebuild them
 * from what ReadRaw delivers, and those two test and clear the shared good flag. Opening closes
 * the previous stream first. A caller opens, runs its sequence, checks the state and only then
 * closes, because closing discards the flag along with the stream.
 */
#include "app/DataFile.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/DataPath.h"
#include "app/RegularFile.h"
#include "app/WideString.h"

namespace {

struct Stream {
    std::FILE* file = nullptr;
    bool good = false;
};

// Null when nothing is open. After a failed open it points to a Stream whose file is null, so
// CloseDataFile tests both.
Stream* stream = nullptr;

bool Good() {
    return stream != nullptr && stream->good;
}

void WriteRaw(const void* bytes, std::size_t count) {
    if (!Good()) {
        return;
    }
    if (count > 0 && std::fwrite(bytes, 1, count, stream->file) != count) {
        stream->good = false;
    }
}

// Reads into a scratch buffer first so that a short read leaves the destination untouched.
bool ReadRaw(void* destination, std::size_t count) {
    if (!Good()) {
        return false;
    }
    std::vector<unsigned char> scratch(count);
    // A count of zero succeeds without touching the file or the destination.
    if (count > 0 && std::fread(scratch.data(), 1, count, stream->file) != count) {
        stream->good = false;
        return false;
    }
    if (count > 0) {
        std::memcpy(destination, scratch.data(), count);
    }
    return true;
}

// The shifts pick bytes by value, so the host's byte order does not matter: 0x01020304 goes out as
// 04 03 02 01.
void PutLE32(std::uint32_t value) {
    unsigned char bytes[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    WriteRaw(bytes, 4);
}

bool GetLE32(std::uint32_t& value) {
    unsigned char bytes[4];
    if (!ReadRaw(bytes, 4)) {
        return false;
    }
    value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
            (static_cast<std::uint32_t>(bytes[2]) << 16) |
            (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

}  // namespace

bool OpenDataFile(const std::string& name, DataFileMode mode) {
    CloseDataFile();
    stream = new Stream;
    std::string path = DataPath("Source\\" + name);
    stream->file =
        mode == DataFileMode::Read ? OpenRegularFileForReading(path) : OpenFileForWriting(path);
    stream->good = stream->file != nullptr;
    return stream->good;
}

bool OpenDataFile(const std::u16string& name, DataFileMode mode) {
    return OpenDataFile(Narrow(name), mode);
}

void CloseDataFile() {
    if (stream == nullptr) {
        return;
    }
    if (stream->file != nullptr) {
        std::fclose(stream->file);
    }
    delete stream;
    stream = nullptr;
}

bool DataFileGood() {
    return Good();
}

bool SyncDataFile() {
    if (!Good()) {
        return false;
    }
    // The order matters: fflush hands stdio's buffer to the system, and fsync can only put on disk
    // what the system already has.
    if (std::fflush(stream->file) != 0 || fsync(fileno(stream->file)) != 0) {
        stream->good = false;
        return false;
    }
    return true;
}

void WriteInt32(std::int32_t value) {
    PutLE32(static_cast<std::uint32_t>(value));
}

void WriteFloat32(float value) {
    std::uint32_t bits;
    // Copies the bit pattern rather than converting the number: 1.0f becomes 0x3F800000, stored as
    // 00 00 80 3F.
    std::memcpy(&bits, &value, 4);
    PutLE32(bits);
}

// The count is in code units, not bytes or characters: "ab" takes eight bytes, 02 00 00 00 61 00
// 62 00.
void WriteString(const std::u16string& value) {
    PutLE32(static_cast<std::uint32_t>(value.size()));
    for (char16_t unit : value) {
        unsigned char bytes[2] = {static_cast<unsigned char>(unit & 0xFF),
                                  static_cast<unsigned char>(unit >> 8)};
        WriteRaw(bytes, 2);
    }
}

void ReadInt32(std::int32_t& destination) {
    std::uint32_t value;
    if (GetLE32(value)) {
        destination = static_cast<std::int32_t>(value);
    }
}

void ReadFloat32(float& destination) {
    std::uint32_t value;
    if (GetLE32(value)) {
        std::memcpy(&destination, &value, 4);
    }
}

void ReadString(std::u16string& destination) {
    std::uint32_t count;
    if (!GetLE32(count)) {
        return;
    }
    // Read in bounded chunks: a damaged count must not make us allocate gigabytes up front.
    std::u16string units;
    constexpr std::uint32_t kChunk = 4096;
    while (units.size() < count) {
        // A count of 5000 is read as 4096 units and then 904. If the second read falls short, the
        // destination receives the first 4096.
        std::uint32_t n =
            std::min<std::uint32_t>(kChunk, count - static_cast<std::uint32_t>(units.size()));
        std::vector<unsigned char> bytes(static_cast<std::size_t>(n) * 2);
        if (!ReadRaw(bytes.data(), bytes.size())) {
            // The stream is failed now, so the caller sees the damage; the destination keeps only
            // what could be read rather than a damaged count's worth of zeros.
            destination = units;
            return;
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            units.push_back(static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
        }
    }
    destination = units;
}

void ReadByte(unsigned char& destination) {
    ReadRaw(&destination, 1);
}

void ReadBytes(void* destination, std::size_t count) {
    ReadRaw(destination, count);
}
