#pragma once

#include <filesystem>

// The player's settings that outlive a run: the master volume and whether the sound is muted.
// They are kept in a small text file, one "key=value" a line:
//
//     volume=0.70
//     muted=0
//
// volume is a decimal number from 0 to 1, muted 0 or 1. Blank lines and lines starting with '#'
// are skipped, and so are keys this version does not know (a later one may add some). Anything
// else makes the file damaged: it is then ignored as a whole, with a line in the error log, and
// replaced at the next save.
class Settings {
public:
    static constexpr float kDefaultVolume = 1.0f;

    float volume = kDefaultVolume;
    bool muted = false;

    // ${XDG_CONFIG_HOME}/crow-of-tarnvik/settings, or ${HOME}/.config/crow-of-tarnvik/settings
    // when XDG_CONFIG_HOME is unset, empty or not an absolute path. Empty when neither gives a
    // folder.
    static std::filesystem::path DefaultPath();

    // The settings of the file at path. A missing file gives the defaults quietly; a damaged or
    // unreadable one (a folder, a named pipe, a file far too large) gives them with a log line.
    static Settings Load(const std::filesystem::path& path);
    // Writes the settings to path atomically: a temporary file beside it is written, synced to
    // disk and renamed over it, so the old file stays whole if anything fails. Makes the folder
    // when it is missing. False (logged) on failure.
    bool Save(const std::filesystem::path& path) const;

    bool operator==(const Settings&) const = default;
};
