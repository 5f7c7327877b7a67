#pragma once

#include <cstdint>
#include <filesystem>

#include "app/Settings.h"

// The sound keys: M mutes and unmutes everything, - and + step the master volume by a tenth
// between 0 and 1 (a step while muted unmutes, so that it is heard). Each change goes at once to
// the sound manager's master gain and into the settings file, so the next run starts with it.
// The window procedure hands it key-downs only while no text box has the keyboard.
class SoundKeys {
public:
    static constexpr float kVolumeStep = 0.1f;

    // The program's sound keys.
    static SoundKeys& Get();
    // Keys of their own for tests, that start from the defaults until Load.
    SoundKeys() = default;
    SoundKeys(const SoundKeys&) = delete;
    SoundKeys& operator=(const SoundKeys&) = delete;

    // Reads the settings file (Settings::DefaultPath, looked up now) and applies it; the start-up
    // calls this once the sound engine runs.
    void Load();
    // Acts on a key-down with that code; true when it was one of the sound keys.
    bool HandleKeyDown(std::uint32_t code);

    const Settings& GetSettings() const { return settings; }

private:
    // The master gain the settings ask for: 0 while muted, else the volume.
    void Apply() const;
    void Changed();

    Settings settings;
    std::filesystem::path path;
};
