#pragma once

#include <cstdint>

// Receives every window message: the input state sees all of them, the destroy message posts the
// quit, and key-down and character messages go to the focused text box. While no text box has
// the keyboard, key-downs are the game's keys: Escape or P pauses and resumes a round, M and
// - / + are the sound keys. Losing the focus pauses a round.
void WindowProcedure(std::uint32_t code, std::uint64_t first, std::uint64_t second);
