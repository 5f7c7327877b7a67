/*
 * Runs a score text through its life: each update adds to age, and the height and opacity are
 * worked out afresh from age rather than accumulated.
 */
#include "world/ScorePopup.h"

#include <algorithm>
#include <string>

#include "app/WideString.h"
#include "ui/IUIText.h"
#include "ui/UIRoot.h"

namespace {
constexpr float kAbove = 18.0f;  // the text starts this far above the kills
}  // namespace

ScorePopup::ScorePopup(std::int32_t shotPoints, Vector2 at) : points(shotPoints) {
    // The smallest starting y is 20 + 36 = 56, so the full rise still ends at 20.
    start =
        Vector2{std::clamp(at.x, 40.0f, 984.0f), std::clamp(at.y - kAbove, 20.0f + kRise, 740.0f)};
    text = new IUIText(u"Graphics/FranklinGothicDemiCond18", u"+" + Widen(std::to_string(points)),
                       kLayer, start, Color{}, true);
}

ScorePopup::~ScorePopup() {
    UIRoot::Get().DeleteChild(text);
}

bool ScorePopup::Update(float dt) {
    age += dt;
    if (age >= kLife) {
        return false;
    }
    Place();
    const float fade = std::clamp((kLife - age) / kFadeTime, 0.0f, 1.0f);
    text->SetAlpha(fade);
    return true;
}

void ScorePopup::Move(float dx) {
    // Shifts start, not the text, because Place recomputes the text's position from start.
    start.x += dx;
    Place();
}

Vector2 ScorePopup::GetPosition() const {
    return text->GetAnchor();
}

void ScorePopup::Place() {
    // Half way through the life the rise is already 36 * (1 - 0.25) = 27 pixels.
    const float t = std::min(age / kLife, 1.0f);
    // Quick at first, slowing towards the top.
    const float rise = kRise * (1.0f - (1.0f - t) * (1.0f - t));
    text->SetPosition(start.x, start.y - rise);
}
