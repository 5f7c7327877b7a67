/*
 * Stores private copies of the sequences in one shared table and lends out pointers to them by
 * number, in the order they were added.
 */
#include "engine/AnimationTable.h"

#include <algorithm>
#include <string>

#include "app/ErrorLog.h"

AnimationTable& AnimationTable::Get() {
    static AnimationTable instance;
    return instance;
}

void AnimationTable::AddSequence(int count, const std::int32_t* entries) {
    const int copied = std::max(count, 0);
    // One entry more than copied, for the closing loop marker; even a count of 0 gives a readable
    // array.
    auto sequence = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(copied) + 1);
    std::copy(entries, entries + copied, sequence.get());
    sequence[static_cast<std::size_t>(copied)] = kAnimationLoop;
    // Each array has its own allocation, so growing the vector leaves lent pointers valid.
    sequences.push_back(std::move(sequence));
}

const std::int32_t* AnimationTable::GetSequence(int number) const {
    if (number < 0 || number >= GetSequenceCount()) {
        ErrorLog::Log("Animation Table - Sequence out of bounds - " + std::to_string(number));
        return nullptr;
    }
    return sequences[static_cast<std::size_t>(number)].get();
}
