#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Frame value that makes a sequence start again at its first entry.
constexpr std::int32_t kAnimationLoop = -2;
// Frame value that ends a sequence that plays once.
constexpr std::int32_t kAnimationStop = -1;

// The flip-book sequences of the game: lists of frame indices ended by kAnimationLoop or
// kAnimationStop, addressed by their position in the table. Filled once at start-up.
class AnimationTable {
public:
    static AnimationTable& Get();

    AnimationTable(const AnimationTable&) = delete;
    AnimationTable& operator=(const AnimationTable&) = delete;

    // Copies count entries (which end with their own marker) and appends one more loop marker,
    // so that a player can never step past the end of the array.
    void AddSequence(int count, const std::int32_t* entries);
    // The sequence with that number, or null (logged) when the table has no such number.
    const std::int32_t* GetSequence(int number) const;
    int GetSequenceCount() const { return static_cast<int>(sequences.size()); }

private:
    AnimationTable() = default;
    ~AnimationTable() = default;

    std::vector<std::unique_ptr<std::int32_t[]>> sequences;
};
