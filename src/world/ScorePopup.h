#pragma once

#include <cstdint>

#include "app/Types.h"

class IUIText;

// The points one shot or one combo scored, written "+N" in the white outlined UI font where the
// kills were: it rises for its life of 0.8 seconds, fully opaque at first and fading out over
// the last 0.35 seconds. It keeps its place in the town (the view's pans move it along).
class ScorePopup {
public:
    static constexpr float kLife = 0.8f;
    static constexpr float kRise = 36.0f;  // pixels over the life
    static constexpr float kFadeTime = 0.35f;
    static constexpr std::uint32_t kLayer = 26;

    // A pop-up of points centred a little above at, kept inside the screen.
    ScorePopup(std::int32_t points, Vector2 at);
    ~ScorePopup();
    ScorePopup(const ScorePopup&) = delete;
    ScorePopup& operator=(const ScorePopup&) = delete;

    // Rises and fades; false once the life has run out.
    bool Update(float dt);
    // Moves the pop-up along with the town.
    void Move(float dx);

    std::int32_t GetPoints() const { return points; }
    float GetAge() const { return age; }
    // The centre of the text now.
    Vector2 GetPosition() const;
    const IUIText& GetText() const { return *text; }

private:
    void Place();

    std::int32_t points = 0;
    Vector2 start;
    float age = 0.0f;
    IUIText* text = nullptr;  // owned, deleted through UIRoot
};
