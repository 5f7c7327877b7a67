#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "app/ReplayFile.h"
#include "app/WindowMessage.h"

namespace {

// A short game's worth of frames: moves, a click, keys, a generated level and varying times.
Replay SampleReplay() {
    Replay replay;
    replay.rulesVersion = 3;
    replay.finished = true;
    replay.seed = 0x0123456789ABCDEFull;
    replay.finalScore = 453253;
    for (int i = 0; i < 3000; ++i) {
        ReplayFrame frame;
        frame.dtTicks = 136 + static_cast<std::uint32_t>(i % 3);
        frame.levelReady = i == 1200;
        if (i % 7 == 0) {
            frame.messages.push_back({kMsgMouseMove, 0, PackMousePosition(i % 1024, i % 768)});
        }
        if (i % 90 == 0) {
            frame.messages.push_back({kMsgLeftButtonDown, 0, PackMousePosition(512, 300)});
            frame.messages.push_back({kMsgLeftButtonUp, 0, PackMousePosition(512, 300)});
        }
        if (i == 2900) {
            frame.messages.push_back({kMsgChar, u'Ø', 0});
            frame.messages.push_back({kMsgKeyDown, kKeyBackspace, 0});
            frame.messages.push_back({kMsgFocusLost, 0, 0});
        }
        replay.frames.push_back(frame);
    }
    return replay;
}

// The frames' bytes as a writer would make them, for files no writer makes.
std::string RawFile(const Replay& header, const std::string& raw, std::uint32_t frames) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string body(size, '\0');
    compress2(reinterpret_cast<Bytef*>(body.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    body.resize(size);
    // The header of a real file with the frame count and the body's CRC put right.
    std::string file = EncodeReplay(header).substr(0, 40);
    const auto put32 = [&file](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            file[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    put32(28, frames);
    put32(32,
          static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), size)));
    put32(36,
          static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(file.data()), 36)));
    return file + body;
}

TEST(ReplayFileTest, AGameRoundTripsAndStaysSmall) {
    const Replay replay = SampleReplay();
    const std::string bytes = EncodeReplay(replay);
    Replay read;
    std::string error;
    ASSERT_TRUE(DecodeReplay(bytes, read, error)) << error;
    EXPECT_EQ(read, replay);
    // 3000 frames, 50 s of play at 60 frames a second, in about a byte a frame.
    EXPECT_LT(bytes.size(), 3000u);

    Replay empty;
    ASSERT_TRUE(DecodeReplay(EncodeReplay(empty), read, error)) << error;
    EXPECT_EQ(read, empty);
}

TEST(ReplayFileTest, FrameTimesAreWholeTicksOfAtMostASecond) {
    EXPECT_EQ(QuantiseFrameTime(1.0f / 60.0f), 137u);
    EXPECT_EQ(QuantiseFrameTime(0.0f), 0u);
    EXPECT_EQ(QuantiseFrameTime(-0.5f), 0u);
    EXPECT_EQ(QuantiseFrameTime(std::numeric_limits<float>::quiet_NaN()), 0u);
    EXPECT_EQ(QuantiseFrameTime(10.0f), Replay::kMaxDtTicks);
    EXPECT_EQ(QuantiseFrameTime(std::numeric_limits<float>::infinity()), Replay::kMaxDtTicks);
    EXPECT_FLOAT_EQ(FrameTimeSeconds(QuantiseFrameTime(0.25f)), 0.25f);
}

TEST(ReplayFileTest, DamagedOrForeignFilesAreRefusedWithOneLine) {
    const Replay sample = SampleReplay();
    const std::string good = EncodeReplay(sample);
    // Varints of a frame: dt, then (message count << 1 | level ready).
    const std::string oneFrame = std::string("\x88\x01", 2) + '\x00';
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
    };
    const Case cases[] = {
        {"empty", [] { return std::string(); }},
        {"cut inside the header", [&] { return good.substr(0, 20); }},
        {"cut inside the frames", [&] { return good.substr(0, good.size() - 10); }},
        {"cut after the header", [&] { return good.substr(0, 40); }},
        {"a flipped byte in the header",
         [&] {
             std::string b = good;
             b[17] = static_cast<char>(b[17] ^ 0x04);
             return b;
         }},
        {"a flipped byte in the frames",
         [&] {
             std::string b = good;
             b[good.size() / 2] = static_cast<char>(b[good.size() / 2] ^ 0x20);
             return b;
         }},
        {"another magic",
         [&] {
             std::string b = good;
             b[0] = 'X';
             return b;
         }},
        {"an unknown format version",
         [&] {
             std::string b = RawFile(sample, oneFrame, 1);
             b[8] = 9;
             // The header's CRC put right, so that only the version is wrong.
             const auto crc =
                 static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(b.data()), 36));
             for (int i = 0; i < 4; ++i) {
                 b[36 + static_cast<std::size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
             }
             return b;
         }},
        {"a frame of 10 s", [&] { return RawFile(sample, std::string("\x80\xA0\x05\x00", 4), 1); }},
        {"a frame of -1 (a huge count of ticks)",
         [&] {
             return RawFile(sample, std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01\x00", 11),
                            1);
         }},
        {"ten million frames", [&] { return RawFile(sample, oneFrame, 10'000'000); }},
        {"fewer frames than the header says", [&] { return RawFile(sample, oneFrame, 2); }},
        {"more frames than the header says",
         [&] { return RawFile(sample, oneFrame + oneFrame, 1); }},
        {"a message of an unknown kind",
         [&] { return RawFile(sample, std::string("\x88\x01\x02\x0A", 4), 1); }},
        {"a mouse message past 32 bits",
         [&] {
             return RawFile(sample, std::string("\x88\x01\x02\x00\xFF\xFF\xFF\xFF\x7F", 9), 1);
         }},
        {"a frame with a million messages",
         [&] { return RawFile(sample, std::string("\x88\x01\x80\x89\x7A", 5), 1); }},
        {"a body that is no zlib stream",
         [&] {
             std::string b = RawFile(sample, oneFrame, 1).substr(0, 40) + "not deflated";
             const auto crc = static_cast<std::uint32_t>(
                 crc32(0, reinterpret_cast<const Bytef*>(b.data() + 40), 12));
             for (int i = 0; i < 4; ++i) {
                 b[32 + static_cast<std::size_t>(i)] = static_cast<char>((crc >> (8 * i)) & 0xFF);
             }
             const auto head =
                 static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(b.data()), 36));
             for (int i = 0; i < 4; ++i) {
                 b[36 + static_cast<std::size_t>(i)] = static_cast<char>((head >> (8 * i)) & 0xFF);
             }
             return b;
         }},
    };
    // The raw-file helper itself makes files that read, so each case fails for its own reason.
    Replay read;
    std::string error;
    ASSERT_TRUE(DecodeReplay(RawFile(sample, oneFrame, 1), read, error)) << error;
    ASSERT_EQ(read.frames.size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Replay untouched = sample;
        error.clear();
        EXPECT_FALSE(DecodeReplay(c.bytes(), untouched, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(untouched, sample);
    }
}

}  // namespace
