#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/Types.h"
#include "world/ScorePopup.h"
#include "world/Spark.h"

// The marks that show a shot: the points it scored as pop-ups, and the short sprites of puffs,
// flashes, tracers and sparks. The weapons ask for them; the play screen updates them every
// frame of a running round, moves them with the town while the view pans or scrolls, and clears
// them when the round ends or is given up. Scattered marks draw from a generator of their own,
// so that showing a shot never changes the draws that decide play. Main thread only.
class ShotEffects {
public:
    static ShotEffects& Get();

    ShotEffects(const ShotEffects&) = delete;
    ShotEffects& operator=(const ShotEffects&) = delete;

    // A pop-up of points at the kills; nothing for 0 points.
    void ShowPoints(std::int32_t points, Vector2 at);
    // A light puff of size pixels that grows and thins in a quarter of a second.
    void Puff(Vector2 at, float size);
    // A star flash of size pixels, tinted, for life seconds.
    void Flash(Vector2 at, float size, Color color, float life);
    // A round spark of size pixels, tinted, for life seconds.
    void Dot(Vector2 at, float size, Color color, float life);
    // A tracer streak of that width from `from` to `to`, its bright head at `to`.
    void Tracer(Vector2 from, Vector2 to, float width, Color color, float life);
    // count sparks of size pixels scattered over a disc of radius around at.
    void Scatter(Vector2 at, float radius, int count, float size, Color color, float life);
    // A fireball that swells from half of size to size pixels over life seconds.
    void Fireball(Vector2 at, float size, float life);
    // A ring that widens from a fifth of size to size pixels over life seconds.
    void Ring(Vector2 at, float size, Color color, float life);
    // The landed cat tumbling in its dust cloud for life seconds.
    void CatBrawl(Vector2 at, float life);

    // A number in [0, 1) from the marks' own generator, never the game's.
    float Random();

    // Ages every mark; a mark whose life has run out is removed at once.
    void Update(float dt);
    // Moves every mark by dx along with the town.
    void MoveAll(float dx);
    // Removes every mark (a round over or given up).
    void Clear();

    std::size_t GetPopupCount() const { return popups.size(); }
    const ScorePopup* GetPopup(std::size_t i) const {
        return i < popups.size() ? popups[i].get() : nullptr;
    }
    std::size_t GetSparkCount() const { return sparks.size(); }
    const Spark* GetSpark(std::size_t i) const {
        return i < sparks.size() ? sparks[i].get() : nullptr;
    }

private:
    ShotEffects() = default;
    ~ShotEffects() = default;

    Spark& Add(const Spark::Look& look, Vector2 at, float rotation);

    std::vector<std::unique_ptr<ScorePopup>> popups;
    std::vector<std::unique_ptr<Spark>> sparks;
    std::uint32_t seed = 12345u;
};
