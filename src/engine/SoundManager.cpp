/*
 * Decodes Ogg Vorbis files into OpenAL buffers and plays them on sources that are reused through
 * two lists of channels. StartEngine has to succeed before anything loads or plays. Load appends
 * to the list of sounds, and the position there is the id that Play looks up. Play moves a channel
 * from the free list to the active one; Release moves it back, called by Stop or, when the free
 * list has run out, by RecycleFinished. PauseAll and Play mark channels that wait for ResumeAll as
 * held, so that recycling passes over them.
 */
#include "engine/SoundManager.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/DataPath.h"
#include "app/ErrorLog.h"
#include "app/MessageBox.h"
#include "app/WideString.h"

namespace {

// Whole-file decoding result: interleaved little-endian signed 16-bit samples.
struct DecodedSound {
    std::vector<char> data;
    ALenum format = AL_FORMAT_MONO16;
    ALsizei rate = 0;
};

// The size of a decoding step, not a limit on the sound: 40000 decoded bytes are appended as 32768
// and then 7232.
constexpr std::size_t kChunkBytes = 32768;

// Decodes "Source/<name>.ogg" completely. False when the file cannot be opened, is not an Ogg
// Vorbis stream, has more channels than stereo, or yields no samples; a decoding error part way
// simply ends the data.
bool DecodeFile(const std::u16string& name, DecodedSound& decoded) {
    const std::string path = DataPath("Source/" + Narrow(name) + ".ogg");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    OggVorbis_File stream;
    if (ov_open(file, &stream, nullptr, 0) < 0) {
        // vorbisfile takes the file over only when it could open the stream.
        std::fclose(file);
        return false;
    }
    const vorbis_info* info = ov_info(&stream, -1);
    // The two formats chosen below cover one and two channels only, so any other count is refused
    // before decoding starts.
    if (info == nullptr || info->channels < 1 || info->channels > 2) {
        ov_clear(&stream);
        return false;
    }
    decoded.format = info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    decoded.rate = static_cast<ALsizei>(info->rate);

    // ov_read hands out at most one packet per call, so a chunk takes several calls to fill.
    std::vector<char> chunk(kChunkBytes);
    bool more = true;
    while (more) {
        std::size_t filled = 0;
        while (filled < chunk.size()) {
            int bitstream = 0;
            // The arguments 0, 2, 1 ask for little-endian, two-byte, signed samples, which must
            // agree with the 16-bit formats above. Only the room left is offered: with 4096 bytes
            // filled, 28672.
            const long count =
                ov_read(&stream, chunk.data() + filled, static_cast<int>(chunk.size() - filled), 0,
                        2, 1, &bitstream);
            // Zero is the end of the stream and a negative count an error. Either one ends both
            // loops, but what the chunk holds so far is still appended below.
            if (count <= 0) {
                more = false;
                break;
            }
            filled += static_cast<std::size_t>(count);
        }
        decoded.data.insert(decoded.data.end(), chunk.begin(),
                            chunk.begin() + static_cast<std::ptrdiff_t>(filled));
    }
    ov_clear(&stream);  // also closes the file
    return !decoded.data.empty();
}

// Gives the short form for the log: 0.5 becomes "0.5", where std::to_string would write
// "0.500000".
std::string FormatFloat(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

// The instance is built at the first call and destroyed at exit, when its destructor closes
// whatever is still open.
SoundManager& SoundManager::Get() {
    static SoundManager instance;
    return instance;
}

SoundManager::~SoundManager() {
    Shutdown();
}

// A non-null device is the mark of a running engine. Every failure after the device has opened
// goes through Shutdown, which sets it back to null, so a later call tries again from the
// beginning.
bool SoundManager::StartEngine() {
    if (device != nullptr) {
        return true;
    }
    ready = false;
    device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        ErrorLog::Log("Sound Engine - Couldn't create openAL device");
        ShowMessageBox("Sound Engine Error", "Couldn't start sound engine");
        return false;
    }
    context = alcCreateContext(device, nullptr);
    if (context == nullptr) {
        ErrorLog::Log("Sound Engine - Couldn't create context");
        Shutdown();
        return false;
    }
    // OpenAL calls act on the current context, so this has to come before the first alGetError and
    // before any source, buffer or listener call.
    if (alcMakeContextCurrent(context) == ALC_FALSE) {
        ErrorLog::Log("Sound Engine - Couldn't make context current");
        Shutdown();
        return false;
    }
    if (alGetError() != AL_NO_ERROR) {
        ErrorLog::Log("Sound Engine - Something went wrong");
        Shutdown();
        return false;
    }

    freeChannels.clear();
    for (int i = 0; i < kChannelCount; ++i) {
        // Channels start without an OpenAL source; Play generates one the first time it uses the
        // channel.
        freeChannels.push_back(std::make_unique<Channel>());
    }
    activeChannels.clear();
    sounds.clear();
    ready = true;
    paused = false;
    // Applies a gain that was set before the start or kept from an earlier run. It must follow
    // ready = true, as SetMasterGain leaves the listener alone until then.
    SetMasterGain(masterGain);
    return true;
}

// Also cleans up a start that failed half way, when the context may still be null. The context is
// released, then destroyed, and only then is its device closed. Sound and Channel pointers handed
// out earlier are dead afterwards.
void SoundManager::Shutdown() {
    ready = false;
    paused = false;
    if (device != nullptr) {
        alcMakeContextCurrent(nullptr);
        if (context != nullptr) {
            alcDestroyContext(context);  // takes the sources with it
        }
        alcCloseDevice(device);  // frees the buffers and finishes the device's output
    }
    context = nullptr;
    device = nullptr;
    sounds.clear();
    freeChannels.clear();
    activeChannels.clear();
}

Sound* SoundManager::Load(const std::u16string& name) {
    if (!ready) {
        return nullptr;
    }
    for (const std::unique_ptr<Sound>& sound : sounds) {
        if (sound->name == name) {
            return sound.get();
        }
    }

    DecodedSound decoded;
    if (!DecodeFile(name, decoded)) {
        ErrorLog::Log("Sound Manager - Couldn't load " + Narrow(name));
        return nullptr;
    }

    auto sound = std::make_unique<Sound>();
    sound->name = name;
    alGenBuffers(1, &sound->buffer);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        ErrorLog::Log("Sound Manager - Couldn't create sound buffer - " + std::to_string(error));
        return nullptr;
    }
    // OpenAL copies the samples, so the decoded data can go when the function returns.
    alBufferData(sound->buffer, decoded.format, decoded.data.data(),
                 static_cast<ALsizei>(decoded.data.size()), decoded.rate);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        ErrorLog::Log("Sound Manager - Couldn't fill sound buffer - " + std::to_string(error));
        // Dropping the record would not free the OpenAL buffer, so it is deleted by hand. The
        // alGetError after it clears any error the deletion leaves, which the next check would
        // otherwise report as its own.
        alDeleteBuffers(1, &sound->buffer);
        alGetError();
        return nullptr;
    }
    // The sound gets its id only here: with three sounds loaded it becomes 3, and a failed load
    // uses up no id. The records live on the heap, so pointers returned earlier survive the
    // vector's growth.
    sounds.push_back(std::move(sound));
    return sounds.back().get();
}

const Sound* SoundManager::GetSound(SoundId id) const {
    const std::int32_t index = SoundIndex(id);
    if (index < 0 || static_cast<std::size_t>(index) >= sounds.size()) {
        return nullptr;
    }
    return sounds[static_cast<std::size_t>(index)].get();
}

Channel* SoundManager::Play(SoundId id, bool loop, float volume) {
    if (playObserver) {
        playObserver(id, loop, volume);
    }
    const Sound* sound = ready ? GetSound(id) : nullptr;
    if (sound == nullptr) {
        ErrorLog::Log("Sound Manager - Sound id out of bounds - " + std::to_string(SoundIndex(id)));
        return nullptr;
    }

    // A channel whose sound has ended stays in the active list until this sweep, so the active
    // count can include silent channels.
    if (freeChannels.empty()) {
        RecycleFinished();
        if (freeChannels.empty()) {
            return nullptr;
        }
    }
    // Only ownership moves between the lists; the Channel keeps its address. The emptied slot left
    // at the back is then popped.
    activeChannels.push_back(std::move(freeChannels.back()));
    freeChannels.pop_back();
    Channel* channel = activeChannels.back().get();

    // A source is generated once and stays with its channel through later sounds, until Shutdown
    // destroys the context.
    if (channel->source == 0) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            ErrorLog::Log("Sound Manager - Couldn't generate sound source - " +
                          std::to_string(error));
        } else {
            channel->source = source;
        }
    }
    // OpenAL refuses a new buffer on a playing or paused source; Release has stopped a reused one
    // beforehand.
    alSourcei(channel->source, AL_BUFFER, static_cast<ALint>(sound->buffer));
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        ErrorLog::Log("Sound Manager - Couldn't fill sound buffer - " + std::to_string(error));
    }

    channel->looping = loop;
    alSourcei(channel->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    if (paused) {
        // The sound begins with the resume; rewound, so its source reports that it has not
        // played yet and nothing takes the channel for finished.
        alSourceRewind(channel->source);
        channel->held = true;
    } else {
        alSourcePlay(channel->source);
    }
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        ErrorLog::Log("Sound Manager - Couldn't play sound - " + std::to_string(error) + ", " +
                      std::to_string(SoundIndex(id)));
        return channel;
    }
    // The source still carries the gain of its previous sound, since Release resets only
    // channel->volume.
    SetVolume(channel, volume);
    return channel;
}

void SoundManager::RecycleFinished() {
    // Collected first and released afterwards, because Release erases from activeChannels and
    // would upset the loop over it.
    std::vector<Channel*> finished;
    for (const std::unique_ptr<Channel>& channel : activeChannels) {
        if (channel->held) {
            continue;  // waits for the resume
        }
        // Starts as playing so that a failed query leaves the channel in use.
        ALint state = AL_PLAYING;
        alGetSourcei(channel->source, AL_SOURCE_STATE, &state);
        alGetError();
        if (state == AL_STOPPED || state == AL_UNUSED) {
            finished.push_back(channel.get());
        }
    }
    for (Channel* channel : finished) {
        Release(channel);
    }
}

// The caller must forget the pointer afterwards: the same Channel may be handed out by a later
// Play for another sound.
void SoundManager::Stop(Channel* channel) {
    if (!ready || channel == nullptr) {
        return;
    }
    alSourceStop(channel->source);
    if (alGetError() != AL_NO_ERROR) {
        ErrorLog::Log("Sound Manager - Couldn't stop sound - " + std::to_string(channel->source));
    }
    Release(channel);
}

void SoundManager::Release(Channel* channel) {
    // The channel is looked up by address, so one already returned is not found and cannot enter
    // the free list twice.
    const auto found = std::find_if(
        activeChannels.begin(), activeChannels.end(),
        [channel](const std::unique_ptr<Channel>& active) { return active.get() == channel; });
    if (!ready || found == activeChannels.end()) {
        return;
    }
    alSourceStop(channel->source);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        ErrorLog::Log("Sound Manager - Couldn't stop sound sorce - " + std::to_string(error));
        return;
    }
    channel->volume = 1.0f;
    channel->looping = false;
    channel->held = false;
    // Filling the other list leaves found valid, and erase then removes the emptied slot while
    // keeping the order of the remaining active channels.
    freeChannels.push_back(std::move(*found));
    activeChannels.erase(found);
}

void SoundManager::SetVolume(Channel* channel, float volume) {
    if (!ready || channel == nullptr) {
        return;
    }
    // OpenAL multiplies this by the listener's gain: 0.5 here under a master gain of 0.4 is heard
    // at 0.2.
    alSourcef(channel->source, AL_GAIN, volume);
    if (alGetError() != AL_NO_ERROR) {
        ErrorLog::Log("Sound Manager - Couldn't set volume sound - " + FormatFloat(volume) + ", " +
                      std::to_string(channel->source));
    }
    channel->volume = volume;
}

void SoundManager::StopLooping(Channel* channel) {
    if (!ready || channel == nullptr || !channel->looping) {
        return;
    }
    // The source plays its pass to the end and then reports AL_STOPPED, the state RecycleFinished
    // looks for.
    alSourcei(channel->source, AL_LOOPING, AL_FALSE);
    alGetError();
}

void SoundManager::PauseAll() {
    if (!ready || paused) {
        return;
    }
    paused = true;
    for (const std::unique_ptr<Channel>& channel : activeChannels) {
        ALint state = AL_STOPPED;
        alGetSourcei(channel->source, AL_SOURCE_STATE, &state);
        // Only playing sources are held. A finished one must not be, or ResumeAll would play it
        // again from its start.
        if (state == AL_PLAYING) {
            alSourcePause(channel->source);
            channel->held = true;
        }
    }
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        ErrorLog::Log("Sound Manager - Couldn't pause sounds - " + std::to_string(error));
    }
}

void SoundManager::ResumeAll() {
    if (!ready || !paused) {
        return;
    }
    paused = false;
    // A sound stopped during the pause has left this list and lost its held mark in Release, so it
    // does not start up again.
    for (const std::unique_ptr<Channel>& channel : activeChannels) {
        if (channel->held) {
            // Plays a paused source on from where it stopped, a rewound one from its start.
            alSourcePlay(channel->source);
            channel->held = false;
        }
    }
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        ErrorLog::Log("Sound Manager - Couldn't resume sounds - " + std::to_string(error));
    }
}

void SoundManager::SetMasterGain(float gain) {
    masterGain = gain;
    if (!ready) {
        return;
    }
    alListenerf(AL_GAIN, gain);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        ErrorLog::Log("Sound Manager - Couldn't set the master volume - " + FormatFloat(gain));
    }
}
