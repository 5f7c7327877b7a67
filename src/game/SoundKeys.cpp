#include "game/SoundKeys.h"

#include <algorithm>
#include <cmath>

#include "app/WindowMessage.h"
#include "engine/SoundManager.h"

namespace {

// One step of the volume, kept on the tenths so that steps add up exactly (ten steps down from
// full reach 0, not a rounding error above it).
float Step(float volume, float direction) {
    const float next = std::round((volume + direction * SoundKeys::kVolumeStep) * 10.0f) / 10.0f;
    return std::clamp(next, 0.0f, 1.0f);
}

}  // namespace

SoundKeys& SoundKeys::Get() {
    static SoundKeys instance;
    return instance;
}

void SoundKeys::Load() {
    path = Settings::DefaultPath();
    settings = Settings::Load(path);
    Apply();
}

bool SoundKeys::HandleKeyDown(std::uint32_t code) {
    if (code == 'M') {
        settings.muted = !settings.muted;
    } else if (code == kKeyPlus || code == kKeyMinus) {
        settings.volume = Step(settings.volume, code == kKeyPlus ? 1.0f : -1.0f);
        settings.muted = false;
    } else {
        return false;
    }
    Changed();
    return true;
}

void SoundKeys::Apply() const {
    SoundManager::Get().SetMasterGain(settings.muted ? 0.0f : settings.volume);
}

void SoundKeys::Changed() {
    Apply();
    settings.Save(path);
}
