#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A recorded game: its seed and, frame by frame, the frame time the game logic saw and the
// window messages handed to it. The file is small and versioned: a fixed header, checked by a
// CRC, and the frames compressed with zlib.
//
// Header (little-endian, 40 bytes): the magic "CrowRply", the format version (u16), the rules
// version (u16: changes whenever a change alters play, so that an old game is never replayed
// under new rules), flags (u32: bit 0 the game reached its end), the seed (u64), the final score
// (i32, only ever compared with the score the frames give), the number of frames (u32), the CRC-32
// of the compressed frames (u32) and the CRC-32 of the header's first 36 bytes (u32).
//
// Frames, deflated: per frame the frame time in ticks of 1/8192 s and the message count with the
// frame's flags, then each message as a kind byte and its fields, all numbers as LEB128 varints.

// One window message as the window procedure takes it.
struct ReplayMessage {
    std::uint32_t code = 0;
    std::uint64_t first = 0;
    std::uint64_t second = 0;

    bool operator==(const ReplayMessage&) const = default;
};

struct ReplayFrame {
    std::uint32_t dtTicks = 0;  // the frame time in ticks of 1/8192 s
    // The frame in which the game first saw the round's level generated: a replay waits for the
    // generation there, so that play never depends on how long it took.
    bool levelReady = false;
    std::vector<ReplayMessage> messages;

    bool operator==(const ReplayFrame&) const = default;
};

struct Replay {
    static constexpr std::uint16_t kFormatVersion = 1;
    static constexpr std::uint32_t kTicksPerSecond = 8192;
    // No frame is longer than a second: the recorder clamps longer ones.
    static constexpr std::uint32_t kMaxDtTicks = kTicksPerSecond;
    // Eight hours at 144 frames a second: more than any game lasts.
    static constexpr std::uint32_t kMaxFrames = 4'200'000;
    static constexpr std::uint32_t kMaxMessagesPerFrame = 4096;

    std::uint16_t rulesVersion = 0;
    bool finished = false;
    std::uint64_t seed = 0;
    std::int32_t finalScore = 0;
    std::vector<ReplayFrame> frames;

    bool operator==(const Replay&) const = default;
};

// The frame time the game logic sees for a measured one: whole ticks, at most kMaxDtTicks,
// negative and not-a-number times as 0.
std::uint32_t QuantiseFrameTime(float seconds);
inline float FrameTimeSeconds(std::uint32_t ticks) {
    return static_cast<float>(ticks) / static_cast<float>(Replay::kTicksPerSecond);
}

// Whether a message of this code can be recorded.
bool IsReplayMessage(std::uint32_t code);

// The file's bytes. Messages of codes IsReplayMessage refuses are left out.
std::string EncodeReplay(const Replay& replay);

// Reads a replay's bytes. False, with one line saying why in `error`, for a file that is cut
// short, damaged, of another format version, or holds a frame or message no game could make;
// `replay` is then unchanged. The rules version is read as it stands: the caller compares it.
bool DecodeReplay(std::string_view bytes, Replay& replay, std::string& error);
