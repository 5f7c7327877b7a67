/*
 * Checks that a replay comes back unchanged from encoding and decoding, that frame times become
 * limited whole ticks, and that broken files are refused without touching the caller's replay.
 * Files with bad contents are built by RawFile, which takes an encoded header, sets its frame
 * count, deflates hand-written frame bytes and lets WithChecksums renew both CRCs. The plain cuts
 * and byte flips work on a finished file and leave its checksums as they were.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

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
    // The index spreads the cases: frame 0 has a move and then a click, frame 1200 is level-ready
    // with no messages (1200 % 7 is 3, 1200 % 90 is 30), and frame 2900 holds just the three
    // messages pushed for it.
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

// Little-endian, lowest byte first: 0x01020304 is stored as 04 03 02 01. The string must already
// reach at + 4, as nothing here grows it.
void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

std::uint32_t Crc(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string Deflated(const std::string& raw) {
    // compressBound gives a worst-case buffer size; compress2 then overwrites size with the bytes
    // it really used, and the resize drops the zeros left over, which would otherwise count in the
    // body's CRC.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string body(size, '\0');
    compress2(reinterpret_cast<Bytef*>(body.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    body.resize(size);
    return body;
}

// A 40-byte header and a body as one file, both CRCs put right, so that a file is refused only
// for what the header's other fields or the body hold.
std::string WithChecksums(std::string header, const std::string& body) {
    // The body's CRC goes in first because it fills bytes 32 to 35, inside the 36 bytes that the
    // header's own CRC covers. The other order would leave the header's CRC stale.
    Put32(header, 32, Crc(body));
    Put32(header, 36, Crc(std::string_view(header).substr(0, 36)));
    return header + body;
}

// A real file's header with this frame count, over these frames' bytes deflated, for files no
// writer makes.
std::string RawFile(const Replay& header, const std::string& raw, std::uint32_t frames) {
    std::string head = EncodeReplay(header).substr(0, 40);
    Put32(head, 28, frames);
    return WithChecksums(head, Deflated(raw));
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

    // read still holds the sample's 3000 frames, so this also shows that decoding replaces old
    // contents instead of adding to them.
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
    // A varint holds seven bits a byte, low bits first, with the top bit set when more follow. So
    // 88 01 is 8 + 128 = 136 ticks, 80 A0 05 is 32 * 128 + 5 * 16384 = 86016 ticks, and 80 89 7A
    // is 2000000, which halves to a million messages with the level-ready bit clear. Literals with
    // a zero byte need their explicit length, or the string would end there.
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
             // RawFile's header CRC covers the old version byte, so the byte is changed on the
             // bare header and the CRCs are made again; otherwise a stale checksum could be what
             // refuses the file.
             std::string head = RawFile(sample, oneFrame, 1).substr(0, 40);
             head[8] = 9;
             return WithChecksums(head, Deflated(oneFrame));
         }},
        {"a frame of 10 s", [&] { return RawFile(sample, std::string("\x80\xA0\x05\x00", 4), 1); }},
        {"a frame of -1 (a huge count of ticks)",
         [&] {
             // Nine FF bytes give 63 one bits and the 01 adds the 64th, which is -1 seen as an
             // unsigned 64-bit number. The last 00 is a head with no messages.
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
             // The head 02 means one message, and after its kind byte 00 come five bytes of seven
             // one bits each: 35 bits, or 2^35 - 1.
             return RawFile(sample, std::string("\x88\x01\x02\x00\xFF\xFF\xFF\xFF\x7F", 9), 1);
         }},
        {"a frame with a million messages",
         [&] { return RawFile(sample, std::string("\x88\x01\x80\x89\x7A", 5), 1); }},
        {"a body that is no zlib stream",
         [&] { return WithChecksums(RawFile(sample, oneFrame, 1).substr(0, 40), "not deflated"); }},
    };
    // The raw-file helper itself makes files that read, so each case fails for its own reason.
    Replay read;
    std::string error;
    ASSERT_TRUE(DecodeReplay(RawFile(sample, oneFrame, 1), read, error)) << error;
    ASSERT_EQ(read.frames.size(), 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a filled replay exposes a decoder that writes to its output before it
        // finds the fault, and clearing error ties the text to this case.
        Replay untouched = sample;
        error.clear();
        EXPECT_FALSE(DecodeReplay(c.bytes(), untouched, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(untouched, sample);
    }
}

}  // namespace
