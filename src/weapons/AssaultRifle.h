#pragma once

#include "weapons/Automatic.h"

// Ten shots a second while the button is held; hits that follow each other within 0.18 s are
// scored as one combo. Its reload bar never shows.
class AssaultRifle : public Automatic {
public:
    AssaultRifle();

    bool Fire(Vector2 point) override;
    bool Select() override;
    float GetReloadFraction() const override;
};
