#pragma once

#include <cstdint>

// Receives every window message: the input state sees all of them, the destroy message posts the
// quit, and key-down and character messages go to the focused text box.
void WindowProcedure(std::uint32_t code, std::uint64_t first, std::uint64_t second);
