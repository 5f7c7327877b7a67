/*
 * Collects play requests through a callback set on the shared SoundManager, which appends to
 * played; the queries read that list, and destruction takes the callback off again.
 */
#include "support/SoundRecorder.h"

#include <algorithm>
#include <cstdint>

#include "app/WideString.h"
#include "engine/SoundManager.h"

SoundRecorder::SoundRecorder() {
    // The callback holds this, so the recorder must stay where it is until the destructor clears
    // the observer.
    SoundManager::Get().SetPlayObserverForTesting([this](SoundId id, bool loop, float volume) {
        played.push_back({id, loop, volume});
    });
}

SoundRecorder::~SoundRecorder() {
    SoundManager::Get().SetPlayObserverForTesting(nullptr);
}

std::vector<SoundId> SoundRecorder::Ids() const {
    std::vector<SoundId> ids;
    for (const Played& sound : played) {
        ids.push_back(sound.id);
    }
    return ids;
}

int SoundRecorder::Count(SoundId id) const {
    return static_cast<int>(std::count_if(played.begin(), played.end(),
                                          [id](const Played& sound) { return sound.id == id; }));
}

void PrintTo(SoundId id, std::ostream* os) {
    // An id outside the sound table prints as its number alone, without indexing kSounds.
    const std::int32_t index = SoundIndex(id);
    if (index >= 0 && index < kSoundCount) {
        *os << Narrow(kSounds[index].name) << ' ';
    }
    *os << '(' << index << ')';
}
