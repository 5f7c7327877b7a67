/*
 * Hands out crow spots on points and lines and moves both kinds to and from the data-file stream.
 * A line tries a random spot and, if that is not free, bisects the stretches on either side of it;
 * a spot it finds goes into occupied, which later calls test against. Reset turns occupied into
 * lastGeneration, so those spots stay barred for one more generation.
 */
#include "world/SpawnPosition.h"

#include <cmath>
#include <utility>

#include "app/DataFile.h"
#include "app/Random.h"

namespace {

// ReadPoint must take the fields in this same order, since the stream holds bare numbers.
void WritePoint(SpawnPoint p) {
    WriteFloat32(p.x);
    WriteFloat32(p.y);
    WriteFloat32(p.scale);
}

void ReadPoint(SpawnPoint& p) {
    ReadFloat32(p.x);
    ReadFloat32(p.y);
    ReadFloat32(p.scale);
}

float Distance(SpawnPoint a, SpawnPoint b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

constexpr SpawnPoint kNoPoint{0.0f, 0.0f, -1.0f};

}  // namespace

std::unique_ptr<SpawnPosition> SpawnPosition::Read() {
    std::int32_t code = -1;
    ReadInt32(code);
    if (!DataFileGood()) {
        return nullptr;
    }
    std::unique_ptr<SpawnPosition> perch;
    if (code == kPoint) {
        perch = std::make_unique<PointPosition>();
    } else if (code == kLine) {
        perch = std::make_unique<LinePosition>();
    } else {
        return nullptr;
    }
    // The kind code is already consumed here, so Load starts at the fields, whereas Save writes
    // the code itself.
    if (!perch->Load()) {
        return nullptr;
    }
    return perch;
}

SpawnPoint PointPosition::GetSpawnPoint() {
    if (halfWidth <= 0.0f) {
        return point;
    }
    // A fraction of 0.75 with half-width 4 gives (1.5 - 1) x 4 = 2 pixels.
    const float offset = (2.0f * RandFraction() - 1.0f) * halfWidth;
    return SpawnPoint{point.x + offset, point.y, point.scale};
}

bool PointPosition::Load() {
    ReadPoint(point);
    halfWidth = 0.0f;
    return DataFileGood();
}

bool PointPosition::Save() const {
    WriteInt32(kind);
    WritePoint(point);
    return DataFileGood();
}

LinePosition::LinePosition(SpawnPoint from, SpawnPoint to)
    : SpawnPosition(kLine), p1(from), p2(to) {
    ComputeLength();
}

void LinePosition::ComputeLength() {
    length = Distance(p1, p2);
}

bool LinePosition::Load() {
    ReadPoint(p1);
    ReadPoint(p2);
    // The length is not stored in the file, and GetSpawnPoint scales its step by it.
    ComputeLength();
    occupied.clear();
    lastGeneration.clear();
    return DataFileGood();
}

bool LinePosition::Save() const {
    WriteInt32(kind);
    WritePoint(p1);
    WritePoint(p2);
    return DataFileGood();
}

bool LinePosition::FarEnough(SpawnPoint a, SpawnPoint b) {
    return Distance(a, b) >= 8.0f * (a.scale + b.scale);
}

bool LinePosition::IsFree(SpawnPoint c) const {
    for (const SpawnPoint& spot : occupied) {
        if (!FarEnough(c, spot)) {
            return false;
        }
    }
    for (const SpawnPoint& spot : lastGeneration) {
        if (Distance(c, spot) < kRepeatDistance) {
            return false;
        }
    }
    return true;
}

void LinePosition::Reset() {
    // The swap drops the older generation: a second Reset with no spot given in between leaves
    // both lists empty.
    lastGeneration.swap(occupied);
    occupied.clear();
}

SpawnPoint LinePosition::GetSpawnPoint() {
    // The step along the line is (x, y, scale) normalised as one vector, times the 2-D length.
    const float dx = p2.x - p1.x;
    const float dy = p2.y - p1.y;
    const float ds = p2.scale - p1.scale;
    const float norm = std::sqrt(dx * dx + dy * dy + ds * ds);
    const float nx = norm > 0.0f ? dx / norm : 0.0f;
    const float ny = norm > 0.0f ? dy / norm : 0.0f;
    const float t = static_cast<float>(Rand() % 100) * 0.01f;
    const SpawnPoint c{p1.x + nx * length * t, p1.y + ny * length * t, p1.scale + ds * t};
    if (IsFree(c)) {
        occupied.push_back(c);
        return c;
    }
    if (FindFree(p1, c) || FindFree(c, p2)) {
        occupied.push_back(candidate);
        return candidate;
    }
    return kNoPoint;
}

bool LinePosition::FindFree(SpawnPoint a, SpawnPoint b) {
    // Swapping the ends picks at random which half is searched first. With scales of 1, a stretch
    // of 40 pixels tries its middle at 20, then 10 and 30, and ends there because stretches of 10
    // are below 16.
    if (Rand() % 100 < 50) {
        std::swap(a, b);
    }
    if (Distance(a, b) < 8.0f * (a.scale + b.scale)) {
        return false;
    }
    const SpawnPoint m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.scale + b.scale) * 0.5f};
    if (IsFree(m)) {
        candidate = m;
        return true;
    }
    return FindFree(a, m) || FindFree(m, b);
}
