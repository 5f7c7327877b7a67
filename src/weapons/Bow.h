#pragma once

#include "weapons/Singel.h"

// The starting weapon: shoots an arrow that hops for a moment and then skewers the crows at its
// point. Its reload bar never shows and it does not alarm the flock itself.
class Bow : public Singel {
public:
    Bow();

    bool Fire(Vector2 point) override;
};
