#pragma once

#include "app/State.h"

// The switch animation between two screens: the town strip runs the eased scroll that the
// leaving screen started (SilhouetteManager::BeginTransition), and the crows (and a mushroom
// cloud, if any) move with it. Ends when the eased scroll has run out.
class ScrollTransition : public State::Transition {
public:
    // Plays the scroll's swoosh (sound 18, once, volume 0.5). Always true.
    bool Begin() override;
    // Advances the town; moves the active crows by minus the scroll change and the current nuke
    // cloud's parts by the scroll change. Null once the eased scroll is over, else this.
    State::Transition* Update(float dt) override;
    // Always true.
    bool End() override;
};
