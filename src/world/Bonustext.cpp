/*
 * Runs the banner from one countdown that decides when it hides, flickers and fades.
 */
#include "world/Bonustext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Bonustext::Bonustext() : Entity(u"Graphics/MenyKnapparEN.png", 24, 512.0f, 40.0f) {}

void Bonustext::Setup() {
    SetSize(192.0f, 64.0f);
    SetTextureRect(0.0f, 448.0f, 192.0f, 64.0f);
    SetCentered(true);
    Hide();
}

void Bonustext::Update(float dt) {
    timeLeft -= dt;
    if (timeLeft <= 0.0f) {
        Hide();
        return;
    }
    // The 90 degree phase ends the flicker at its peak; 1.5 s left gives 2010 degrees and a
    // flicker of 0.625.
    const float degrees = timeLeft * 1280.0f + 90.0f;
    const float flicker = std::sin(degrees * std::numbers::pi_v<float> / 180.0f) * 0.25f + 0.75f;
    SetAlpha(flicker * std::min(timeLeft, 1.0f));
}
