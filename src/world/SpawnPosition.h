#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Types.h"

// A perch of the town: a place that hands out crow spawn points in level coordinates (x from
// the left edge of town piece 1, y on screen). A point gives one spot somewhere on its short
// stretch; a line gives spots along itself as long as they keep their distance. Perches can be
// written to and read from the shared data-file stream: the kind code as a 32-bit integer, then the
// points as float triples.
class SpawnPosition {
public:
    static constexpr std::int32_t kPoint = 0;
    static constexpr std::int32_t kLine = 1;

    explicit SpawnPosition(std::int32_t kindCode) : kind(kindCode) {}
    SpawnPosition(const SpawnPosition&) = delete;
    SpawnPosition& operator=(const SpawnPosition&) = delete;
    virtual ~SpawnPosition() = default;

    // A spot for a crow, or scale -1 when the perch has none left.
    virtual SpawnPoint GetSpawnPoint() = 0;
    // Forgets the spots handed out (lines, which remember them as the last generation's);
    // points have nothing to forget.
    virtual void Reset() {}
    // Reads the fields after the kind code from the open data file; false when the stream
    // failed (the perch may then hold partial values).
    virtual bool Load() = 0;
    // Writes the kind code and the fields to the open data file; false when the stream failed.
    virtual bool Save() const = 0;

    std::int32_t GetKind() const { return kind; }

    // Reads one perch from the open data file: the kind code, then that kind's fields. Null when
    // the stream failed or the code is unknown.
    static std::unique_ptr<SpawnPosition> Read();

protected:
    std::int32_t kind;
};

// A single place for one crow: a short level stretch from point.x - halfWidth to point.x +
// halfWidth at the point's height and scale (a twig end, a chimney cap, an aerial's bar). Each
// spot it gives lies at a random x on the stretch, so the crow sits somewhere else from one
// generation to the next; with half-width 0 it is always the point itself. The caller takes it
// out of use once it has been handed out. The data file holds the point only (the half-width
// is a property of the built-in table), so a loaded point has half-width 0.
class PointPosition : public SpawnPosition {
public:
    PointPosition() : SpawnPosition(kPoint) {}
    explicit PointPosition(SpawnPoint at, float halfWidth = 0.0f)
        : SpawnPosition(kPoint), point(at), halfWidth(halfWidth) {}

    // A random spot of the stretch (one draw when the half-width is above 0, none otherwise).
    SpawnPoint GetSpawnPoint() override;
    bool Load() override;
    bool Save() const override;

    SpawnPoint GetPoint() const { return point; }
    float GetHalfWidth() const { return halfWidth; }

private:
    SpawnPoint point;
    float halfWidth = 0.0f;
};

// A segment from p1 to p2 whose scale varies linearly along it. Hands out spots that lie at
// least 8 x (sum of the two scales) apart from every other spot given by this line since the
// last Reset: a random spot first, then a free spot found by bisecting toward either end.
// Reset remembers the spots it clears, and a spot closer than kRepeatDistance to one of them is
// not free either: a line holds a few crows, and spots drawn afresh on a short line would
// otherwise often fall where a crow of the last generation sat.
class LinePosition : public SpawnPosition {
public:
    LinePosition() : SpawnPosition(kLine) {}
    LinePosition(SpawnPoint from, SpawnPoint to);

    // Closer than this (pixels) to a spot of the last generation, a spot looks the same.
    static constexpr float kRepeatDistance = 3.0f;

    SpawnPoint GetSpawnPoint() override;
    // Forgets the spots handed out, keeping them as the last generation's.
    void Reset() override;
    bool Load() override;
    bool Save() const override;

    SpawnPoint GetStart() const { return p1; }
    SpawnPoint GetEnd() const { return p2; }
    float GetLength() const { return length; }
    const std::vector<SpawnPoint>& GetOccupied() const { return occupied; }
    const std::vector<SpawnPoint>& GetLastGeneration() const { return lastGeneration; }

    // Whether two spots keep the spacing rule: their distance is at least 8 x (a.scale +
    // b.scale).
    static bool FarEnough(SpawnPoint a, SpawnPoint b);

private:
    // Far enough from every occupied spot and not on a spot of the last generation.
    bool IsFree(SpawnPoint c) const;
    // Bisects between a and b (in random order) for a free spot; on success leaves it in
    // candidate. Gives up on a stretch too short to hold two spots.
    bool FindFree(SpawnPoint a, SpawnPoint b);
    void ComputeLength();

    SpawnPoint p1;
    SpawnPoint p2;
    float length = 0.0f;
    SpawnPoint candidate;
    std::vector<SpawnPoint> occupied;
    std::vector<SpawnPoint> lastGeneration;
};
