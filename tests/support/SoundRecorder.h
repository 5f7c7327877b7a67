#pragma once

#include <ostream>
#include <vector>

#include "engine/SoundId.h"

// Hears, for as long as it lives, every sound the game asks the SoundManager to play (whether a
// device plays it or the manager runs silent), through the manager's test observer.
class SoundRecorder {
public:
    struct Played {
        SoundId id;
        bool loop;
        float volume;
    };

    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    // Every Play request since construction (or the last Clear), in order.
    const std::vector<Played>& All() const { return played; }
    // Their sound ids, in order.
    std::vector<SoundId> Ids() const;
    // How often that sound was asked for.
    int Count(SoundId id) const;
    void Clear() { played.clear(); }

private:
    std::vector<Played> played;
};

// How GoogleTest shows a sound id in a failure: its name and number.
void PrintTo(SoundId id, std::ostream* os);
