#pragma once

#include "world/Entity.h"

// The "Multi kill!" banner the play screen shows for a while after one shot killed two or more
// crows: centred at (512, 40) on draw layer 24, flickering and fading out in its last second.
class Bonustext : public Entity {
public:
    // The banner's sprite; call Setup before use.
    Bonustext();

    // Sizes the banner, picks its picture from the menu-buttons sheet, centres and hides it.
    void Setup();
    // Counts the display time down; hides the banner when it has run out, otherwise flickers
    // (period 0.28125 s, alpha 0.5 to 1.0) and fades out over the last second.
    void Update(float dt);

    // Display time in seconds; the play screen sets it (1.5) and calls Show.
    void SetTimeLeft(float seconds) { timeLeft = seconds; }
    float GetTimeLeft() const { return timeLeft; }

private:
    float timeLeft = 0.0f;
};
