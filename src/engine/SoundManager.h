#pragma once

#include <AL/alc.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Sound.h"
#include "engine/SoundChannel.h"
#include "engine/SoundId.h"

// Owns the audio device (OpenAL Soft), decodes Ogg Vorbis files completely into static buffers
// and plays them on a fixed set of 25 channels that are reused for the whole run. A sound is
// named by its id, its position in the order of loading (the start-up loads the game's sounds in
// SoundId order). When no device can be opened the game runs silent: nothing loads and every Play
// returns null. Main thread only.
class SoundManager {
public:
    static constexpr int kChannelCount = 25;

    // Told of every Play request: the sound, the loop flag and the volume asked for.
    using PlayObserver = std::function<void(SoundId id, bool loop, float volume)>;

    static SoundManager& Get();

    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    ~SoundManager();

    // Opens the default device and a context and fills the free list with 25 channels. True when
    // the engine is (already) running. A missing device is logged and shown in a message box;
    // the other failures are logged.
    bool StartEngine();
    // Decodes "Source/<name>.ogg" into a new buffer; the new sound's id is the next index. A name
    // already loaded returns its record. Null (logged) when not started or the file cannot be
    // read, decoded (no samples counts as a failure) or uploaded.
    Sound* Load(const std::u16string& name);
    // Starts sound `id` on a free channel, looping or once, at `volume` (gain 0..1). When no
    // channel is free, channels whose sound has finished are released first. Null when not
    // started, the id is out of range (both logged) or all 25 channels are busy.
    Channel* Play(SoundId id, bool loop, float volume);
    // Stops the channel's sound and returns the channel to the free list. Null is ignored.
    void Stop(Channel* channel);
    // Sets the channel's gain and remembers it in channel->volume. Null is ignored.
    void SetVolume(Channel* channel, float volume);
    // Lets a looping channel end after the pass that is playing; the channel stays active (a
    // later Play recycles it once it has stopped). Null and one-shot channels are ignored.
    void StopLooping(Channel* channel);

    // Pauses every sound that is playing, where it is; until ResumeAll, Play starts no sound
    // either: it hands out the channel with its sound waiting to begin. Stop and SetVolume work
    // as ever. A second PauseAll does nothing.
    void PauseAll();
    // Plays on every sound the pause holds, from where it was (or from its start).
    void ResumeAll();
    bool IsPaused() const { return paused; }

    // The listener's gain, which scales every channel's: 0 silences everything, 1 is full. It is
    // kept for the run and applied again when the engine starts.
    void SetMasterGain(float gain);
    float GetMasterGain() const { return masterGain; }

    // Closes the context and the device and frees every sound and channel; the engine can then
    // be started again. The destructor does this at exit; tests call it to finish a run.
    void Shutdown();

    // True after a successful StartEngine.
    bool IsReady() const { return ready; }
    // Number of loaded sounds (one past the highest valid id).
    std::size_t GetSoundCount() const { return sounds.size(); }
    // The sound with that id, or null.
    const Sound* GetSound(SoundId id) const;
    std::size_t GetFreeChannelCount() const { return freeChannels.size(); }
    std::size_t GetActiveChannelCount() const { return activeChannels.size(); }
    // The active channel at index i (in the order they were handed out); null when out of range.
    const Channel* GetActiveChannel(std::size_t i) const {
        return i < activeChannels.size() ? activeChannels[i].get() : nullptr;
    }

    // Lets a test hear which sounds the game asks for: the observer is called at the start of
    // every Play, before anything can refuse it (so in a silent run too). An empty one removes it.
    void SetPlayObserverForTesting(PlayObserver observer) { playObserver = std::move(observer); }

private:
    SoundManager() = default;

    // Moves a finished or stopped channel back to the free list (the second half of Stop).
    void Release(Channel* channel);
    // Releases every active channel whose source has stopped.
    void RecycleFinished();

    ALCcontext* context = nullptr;
    ALCdevice* device = nullptr;
    bool ready = false;
    bool paused = false;
    float masterGain = 1.0f;
    std::vector<std::unique_ptr<Sound>> sounds;
    std::vector<std::unique_ptr<Channel>> freeChannels;
    std::vector<std::unique_ptr<Channel>> activeChannels;
    PlayObserver playObserver;
};
