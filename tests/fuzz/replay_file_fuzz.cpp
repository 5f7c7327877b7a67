// Fuzz target: arbitrary bytes as a replay file, and the same bytes as the unpacked frames of a
// file whose header and checksums are right (so that the frame reader is reached past the CRCs).
// The reader must refuse with one line and leave its output alone, or read a replay that writes
// and reads back to the same replay.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/ReplayFile.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "replay reader property broken: %s\n", what);
        std::abort();
    }
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

// A file whose frame count is the input's first two bytes and whose frames are the rest,
// deflated.
std::string Wrap(const std::string& input) {
    const std::string raw = input.size() < 2 ? std::string() : input.substr(2);
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string body(size, '\0');
    compress2(reinterpret_cast<Bytef*>(body.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 1);
    body.resize(size);
    std::string file = EncodeReplay(Replay{}).substr(0, 40);
    const std::uint32_t frames =
        input.size() < 2
            ? 0u
            : static_cast<std::uint32_t>(static_cast<unsigned char>(input[0])) |
                  (static_cast<std::uint32_t>(static_cast<unsigned char>(input[1])) << 8);
    Put32(file, 28, frames);
    Put32(file, 32,
          static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), size)));
    Put32(file, 36,
          static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(file.data()), 36)));
    return file + body;
}

void CheckRead(const std::string& bytes) {
    Replay before;
    before.seed = 42;
    Replay replay = before;
    std::string error;
    if (!DecodeReplay(bytes, replay, error)) {
        Check(!error.empty() && error.find('\n') == std::string::npos, "one line on refusal");
        Check(replay == before, "a refused file leaves the replay alone");
        return;
    }
    Replay again;
    Check(DecodeReplay(EncodeReplay(replay), again, error), "a read replay writes readably");
    Check(again == replay, "a read replay round-trips");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckRead(bytes);
    CheckRead(Wrap(bytes));
    return 0;
}
