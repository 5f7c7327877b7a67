#pragma once

#include <cstdint>

// One of the SoundManager's 25 playback channels. Play hands a channel out; the caller may read
// its volume and pass it back to SetVolume, StopLooping or Stop, but never changes the fields
// itself. A channel stays valid until the manager shuts down (it owns the channel); once released
// it may be handed to another caller, so keep a channel only while its sound is known to be yours
// (a looping sound is released only by Stop, or once it has ended after StopLooping).
struct Channel {
    // The loop flag of the Play that started the channel's sound.
    bool looping = false;
    // The gain last set on the channel; 1.0 while the channel is free.
    float volume = 1.0f;
    // OpenAL source name; 0 until the channel is first used, then kept for the run.
    std::uint32_t source = 0;
    // The manager's pause holds the sound: paused where it was, or not yet started when Play
    // came during the pause. The resume plays it.
    bool held = false;
};
