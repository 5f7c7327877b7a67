#pragma once

#include "engine/SoundChannel.h"
#include "weapons/Weapon.h"

// The particle gun: while the button is held it launches a black hole every 2.1 s. A hum fades
// in while it is selected.
class IonCannon : public Weapon {
public:
    IonCannon();

    bool Update(float dt) override;
    bool Fire(Vector2 point) override;
    // Shows the crosshair and starts the hum silently; Update fades it in.
    bool Select() override;
    // Lets the hum end after its current pass and hides the crosshair.
    bool Deselect() override;

    Channel* GetHumChannel() const { return humChannel; }

private:
    float fade = 0.0f;  // the hum's fade-in, 0 to 1
    Channel* humChannel = nullptr;
};
