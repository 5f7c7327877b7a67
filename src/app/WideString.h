#pragma once

#include <string>

// Narrows a UTF-16 string by keeping the low byte of each code unit (characters outside
// Latin-1 are mangled, not converted).
std::string Narrow(const std::u16string& wide);

// Widens a byte string, one code unit per byte (Latin-1).
std::u16string Widen(const std::string& narrow);
