#pragma once

#include <vector>

#include "app/Letterbox.h"

// What a frame changed in the window: everything (the whole window was drawn), some rectangles
// of the picture (only they were drawn again, the rest of the back buffer still holds the last
// frame), or nothing (no pixel would differ from the frame last presented).
struct FrameDamage {
    bool whole = true;
    // The redrawn rectangles when not whole, in drawable pixels from the bottom-left corner, none
    // overlapping another; empty: nothing changed.
    std::vector<PixelRect> parts;

    bool Nothing() const { return !whole && parts.empty(); }
};
