#pragma once

#include <cstdint>
#include <string>

// One decoded sound held by the SoundManager: the name it was loaded under (without the data
// folder and extension, e.g. u"Sounds/Menu") and the OpenAL buffer that holds its samples.
struct Sound {
    std::u16string name;
    std::uint32_t buffer = 0;
};
