#pragma once

#include "weapons/Singel.h"

// Catapults a cat that drops onto the shot point and knocks out the crows around where it lands.
class CatCannon : public Singel {
public:
    CatCannon();

    bool Fire(Vector2 point) override;
};
