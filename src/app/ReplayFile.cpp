/*
 * Turns a Replay into file bytes and back. Encoding writes the frames into a plain byte string,
 * deflates it, and puts a header in front whose checksums are filled in last, since they cover
 * what comes before. Decoding goes the other way and tests each layer before using the next:
 * length, magic, header checksum, version, flags, frame count, body checksum, inflation, then the
 * frames one by one. Both directions share the kind table, so its order is part of the file
 * format.
 */
#include "app/ReplayFile.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "app/WindowMessage.h"

namespace {

// Eight characters without a terminating zero, so it is written and compared by sizeof, not as a C
// string.
constexpr char kMagic[8] = {'C', 'r', 'o', 'w', 'R', 'p', 'l', 'y'};
constexpr std::size_t kHeaderSize = 40;
// The frames of the longest game inflate to far less than this; a body that inflates to more is
// not a game's.
constexpr std::size_t kMaxBodyBytes = 64u << 20;

// The recordable messages; a message's kind byte is its index here.
constexpr std::array<std::uint32_t, 10> kKinds = {
    kMsgMouseMove, kMsgLeftButtonDown, kMsgLeftButtonUp, kMsgRightButtonDown, kMsgRightButtonUp,
    kMsgKeyDown,   kMsgChar,           kMsgFocusLost,    kMsgDestroy,         kMsgQuit,
};

// A linear search; -1 marks a code that has no place in the file, which the encoder uses to skip
// the message.
int KindOf(std::uint32_t code) {
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (kKinds[i] == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool IsMouse(std::uint32_t code) {
    return code == kMsgMouseMove || code == kMsgLeftButtonDown || code == kMsgLeftButtonUp ||
           code == kMsgRightButtonDown || code == kMsgRightButtonUp;
}

bool IsKey(std::uint32_t code) {
    return code == kMsgKeyDown || code == kMsgChar;
}

// Seven bits a byte, lowest group first, with the top bit set while more follow: 300 becomes 0xAC
// 0x02, and 0 still takes one byte.
void PutVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Shifting instead of copying memory keeps the byte order the same on any host. The width comes
// from T, so callers name the type explicitly to fix the header's layout.
template <typename T>
void PutLittle(std::string& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.push_back(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
    }
}

// Does no bounds check: the caller must have made sure that at + sizeof(T) bytes exist. The cast
// through unsigned char keeps bytes of 0x80 and above from being sign-extended over the higher
// ones.
template <typename T>
T GetLittle(std::string_view bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return static_cast<T>(value);
}

std::uint32_t Crc(std::string_view bytes) {
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                            reinterpret_cast<const Bytef*>(bytes.data()),
                                            static_cast<uInt>(bytes.size())));
}

// Reads the frames' bytes one varint at a time; any read past the end fails from then on.
class Reader {
public:
    // Keeps a view, not a copy, so the string passed in must outlive the reader and stay
    // unmodified.
    explicit Reader(std::string_view bytes) : bytes(bytes) {}

    // Takes at most ten bytes, at shifts 0 to 63. On false, value may hold part of a number and
    // must not be used.
    bool Varint(std::uint64_t& value) {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= bytes.size()) {
                return false;
            }
            const auto byte = static_cast<unsigned char>(bytes[at++]);
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                // The tenth byte may carry one bit only.
                return shift < 63 || byte <= 1;
            }
        }
        return false;
    }
    bool Byte(unsigned char& value) {
        if (at >= bytes.size()) {
            return false;
        }
        value = static_cast<unsigned char>(bytes[at++]);
        return true;
    }
    bool AtEnd() const { return at == bytes.size(); }

private:
    std::string_view bytes;
    std::size_t at = 0;
};

bool Deflate(const std::string& raw, std::string& out) {
    // The buffer first gets zlib's worst-case size; compress2 then replaces size with the length
    // really written, and the second resize trims to it.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    out.resize(size);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    out.resize(size);
    return true;
}

// Inflates a whole zlib stream of at most kMaxBodyBytes; false for anything else.
bool Inflate(std::string_view compressed, std::string& out) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::array<char, 1 << 16> chunk{};
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        // The call that reaches the end marker can still deliver output, so Z_STREAM_END goes on
        // to the append below and ends the loop only afterwards.
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            break;
        }
        out.append(chunk.data(), chunk.size() - stream.avail_out);
        // Tested after each 64 KiB chunk, so a small body that expands enormously is stopped at
        // most one chunk past the limit.
        if (out.size() > kMaxBodyBytes) {
            status = Z_DATA_ERROR;
            break;
        }
        // Input used up with room left in the chunk means no more output can come. A chunk filled
        // to the brim proves nothing, so that case goes round again.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_BUF_ERROR;  // the stream ends before its end marker
        }
    }
    // Bytes left over after the end marker also make the stream invalid.
    const bool whole = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole;
}

bool Fail(std::string& error, const char* why) {
    error = why;
    return false;
}

}  // namespace

std::uint32_t QuantiseFrameTime(float seconds) {
    // Written as a negation because a not-a-number time fails every comparison and so lands here
    // with zero and the negatives.
    if (!(seconds > 0.0f)) {
        return 0;
    }
    // Rounds to the nearest tick: 1/60 s is 136.53 ticks and becomes 137.
    const float ticks = std::round(seconds * static_cast<float>(Replay::kTicksPerSecond));
    // Compared while still a float, because converting an infinite or huge value to an integer
    // would be undefined.
    if (ticks >= static_cast<float>(Replay::kMaxDtTicks)) {
        return Replay::kMaxDtTicks;
    }
    return static_cast<std::uint32_t>(ticks);
}

bool IsReplayMessage(std::uint32_t code) {
    return KindOf(code) >= 0;
}

std::string EncodeReplay(const Replay& replay) {
    std::string raw;
    for (const ReplayFrame& frame : replay.frames) {
        // Counts just the messages that will be written; the decoder reads exactly this many, so
        // counting a skipped one would shift everything after it.
        std::uint64_t count = 0;
        for (const ReplayMessage& m : frame.messages) {
            count += IsReplayMessage(m.code) ? 1 : 0;
        }
        PutVarint(raw, frame.dtTicks);
        // The lowest bit carries levelReady and the rest the count: three messages in a frame with
        // the flag set give 7.
        PutVarint(raw, (count << 1) | (frame.levelReady ? 1u : 0u));
        for (const ReplayMessage& m : frame.messages) {
            const int kind = KindOf(m.code);
            if (kind < 0) {
                continue;
            }
            raw.push_back(static_cast<char>(kind));
            // Each kind stores the one parameter kept for it, and focus loss, destroy and quit
            // store none. The parameter left out comes back as 0 when decoded.
            if (IsMouse(m.code)) {
                PutVarint(raw, m.second);
            } else if (IsKey(m.code)) {
                PutVarint(raw, m.first);
            }
        }
    }
    std::string body;
    // An empty result means compression failed; a successful one has at least the header.
    if (!Deflate(raw, body)) {
        return {};
    }
    std::string out(kMagic, sizeof(kMagic));
    PutLittle<std::uint16_t>(out, Replay::kFormatVersion);
    PutLittle<std::uint16_t>(out, replay.rulesVersion);
    PutLittle<std::uint32_t>(out, replay.finished ? 1u : 0u);
    PutLittle<std::uint64_t>(out, replay.seed);
    PutLittle<std::uint32_t>(out, static_cast<std::uint32_t>(replay.finalScore));
    PutLittle<std::uint32_t>(out, static_cast<std::uint32_t>(replay.frames.size()));
    PutLittle<std::uint32_t>(out, Crc(body));
    // The argument is computed before anything is appended, so this checksum covers the 36 bytes
    // written so far. It must stay the last header field, ahead of the body.
    PutLittle<std::uint32_t>(out, Crc(out));
    return out + body;
}

bool DecodeReplay(std::string_view bytes, Replay& replay, std::string& error) {
    // The fixed offsets read below rely on this length check.
    if (bytes.size() < kHeaderSize) {
        return Fail(error, "the file is shorter than a replay's header");
    }
    if (std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
        return Fail(error, "the file is not a replay");
    }
    if (GetLittle<std::uint32_t>(bytes, 36) != Crc(bytes.substr(0, 36))) {
        return Fail(error, "the replay's header is damaged");
    }
    const auto format = GetLittle<std::uint16_t>(bytes, 8);
    if (format != Replay::kFormatVersion) {
        error = "the replay is of format version " + std::to_string(format) + ", this game reads " +
                std::to_string(Replay::kFormatVersion);
        return false;
    }
    // Filled in separately and moved out only at the very end, so that a failure at any step
    // leaves the caller's replay as it was.
    Replay read;
    read.rulesVersion = GetLittle<std::uint16_t>(bytes, 10);
    const auto flags = GetLittle<std::uint32_t>(bytes, 12);
    if ((flags & ~1u) != 0) {
        return Fail(error, "the replay's header has unknown flags");
    }
    read.finished = (flags & 1u) != 0;
    read.seed = GetLittle<std::uint64_t>(bytes, 16);
    read.finalScore = static_cast<std::int32_t>(GetLittle<std::uint32_t>(bytes, 24));
    const auto frameCount = GetLittle<std::uint32_t>(bytes, 28);
    if (frameCount > Replay::kMaxFrames) {
        return Fail(error, "the replay holds more frames than any game has");
    }
    // The body runs to the end of the file, so the checksum covers appended bytes as well as
    // missing ones.
    const std::string_view body = bytes.substr(kHeaderSize);
    if (GetLittle<std::uint32_t>(bytes, 32) != Crc(body)) {
        return Fail(error, "the replay's frames are damaged or cut short");
    }
    std::string raw;
    if (!Inflate(body, raw)) {
        return Fail(error, "the replay's frames cannot be unpacked");
    }
    Reader reader(raw);
    // Every frame takes at least two bytes: a damaged count cannot make this reserve much.
    read.frames.reserve(std::min<std::size_t>(frameCount, raw.size() / 2));
    for (std::uint32_t f = 0; f < frameCount; ++f) {
        ReplayFrame frame;
        std::uint64_t dt = 0;
        std::uint64_t countAndFlags = 0;
        if (!reader.Varint(dt) || !reader.Varint(countAndFlags)) {
            return Fail(error, "the replay's frames end early");
        }
        if (dt > Replay::kMaxDtTicks) {
            return Fail(error, "the replay holds a frame longer than a second");
        }
        // Undoes the encoder's packing: 7 gives three messages and levelReady set. The limit is
        // tested before the loop relies on the count.
        const std::uint64_t count = countAndFlags >> 1;
        if (count > Replay::kMaxMessagesPerFrame) {
            return Fail(error, "the replay holds a frame with too many messages");
        }
        frame.dtTicks = static_cast<std::uint32_t>(dt);
        frame.levelReady = (countAndFlags & 1u) != 0;
        for (std::uint64_t i = 0; i < count; ++i) {
            unsigned char kind = 0;
            if (!reader.Byte(kind)) {
                return Fail(error, "the replay's frames end early");
            }
            // The kind is an index into the table, so it must be checked before the lookup.
            if (kind >= kKinds.size()) {
                return Fail(error, "the replay holds a message of an unknown kind");
            }
            ReplayMessage m;
            m.code = kKinds[kind];
            std::uint64_t field = 0;
            if (IsMouse(m.code) || IsKey(m.code)) {
                if (!reader.Varint(field)) {
                    return Fail(error, "the replay's frames end early");
                }
                if (field > 0xFFFFFFFFu) {
                    return Fail(error, "the replay holds a message no window sends");
                }
            }
            if (IsMouse(m.code)) {
                m.second = field;
            } else if (IsKey(m.code)) {
                m.first = field;
            }
            frame.messages.push_back(m);
        }
        read.frames.push_back(std::move(frame));
    }
    // The frame count and the inflated bytes must agree exactly; data after the last frame is
    // refused like data that ends early.
    if (!reader.AtEnd()) {
        return Fail(error, "the replay holds more than its frames");
    }
    replay = std::move(read);
    return true;
}
