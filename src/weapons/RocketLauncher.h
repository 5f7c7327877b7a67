#pragma once

#include "weapons/Singel.h"

// Fires a rocket that wobbles around the shot point for half a second and then blows away the
// crows within its blast.
class RocketLauncher : public Singel {
public:
    RocketLauncher();

    bool Fire(Vector2 point) override;
};
