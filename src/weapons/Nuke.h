#pragma once

#include "weapons/Singel.h"

// One nuclear missile per round: it hides the crosshair after its shot, and its fire interval
// is so long that only the next round's Select makes it ready again.
class Nuke : public Singel {
public:
    Nuke();

    bool Fire(Vector2 point) override;
};
