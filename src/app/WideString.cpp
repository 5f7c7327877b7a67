/*
 * Converts unit by unit, so lengths always match and Narrow(Widen(s)) gives back s.
 */
#include "app/WideString.h"

std::string Narrow(const std::u16string& wide) {
    std::string out;
    out.reserve(wide.size());
    for (char16_t unit : wide) {
        out.push_back(static_cast<char>(static_cast<unsigned char>(unit & 0xFF)));
    }
    return out;
}

std::u16string Widen(const std::string& narrow) {
    std::u16string out;
    out.reserve(narrow.size());
    for (char c : narrow) {
        // Without the unsigned step, a signed char 0xE9 would widen to 0xFFE9.
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return out;
}
