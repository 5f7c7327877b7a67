#pragma once

#include "engine/SoundChannel.h"
#include "weapons/Weapon.h"

// Twenty shots a second once its barrels have spun up for a second after Select; the kills are
// scored as combos. A hum fades in with the spin; the shot sound loops through a burst, and
// letting go of the button plays the wind-down and blocks firing for a second.
class Minigun : public Weapon {
public:
    Minigun();

    bool Update(float dt) override;
    // Does nothing (but counts as a shot) while the gun is still spinning up.
    bool Fire(Vector2 point) override;
    // Shows the crosshair, restarts the spin-up and starts the hum silently.
    bool Select() override;
    // Stops the shot loop (with the wind-down sound) and the hum, hides the crosshair.
    bool Deselect() override;
    // The wind-down time left after the trigger was let go, else 1.0.
    float GetReloadFraction() const override;

    float GetSpin() const { return spin; }
    bool IsIdle() const { return idle; }
    Channel* GetShootChannel() const { return shootChannel; }
    Channel* GetHumChannel() const { return humChannel; }

private:
    float spin = 0.0f;  // spin-up, 0 to 1
    Combo combo;
    Channel* shootChannel = nullptr;  // the looping shot sound of the burst
    Channel* humChannel = nullptr;    // the looping hum
    bool idle = false;                // the trigger has been let go since the last shot
    SoundId fireSound{};              // set from the catalogue
    std::int32_t deathKind = 0;
    float hitRadius = 0.0f;
    float fireVolume = 0.0f;
};
