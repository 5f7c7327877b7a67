#pragma once
// The colours shared by the interface pictures: warm orange and cream plates with dark brown
// outlines (the game's own orange is (1, 0.67, 0.1)).

#include "Canvas.h"

namespace palette {

inline constexpr Color kOrange = {1.0, 0.67, 0.1, 1.0};
inline constexpr Color kCream = rgb(255, 241, 214);
inline constexpr Color kOutline = rgb(62, 36, 14);
inline constexpr Color kShadow = rgb(0, 0, 0, 0.35);
inline constexpr Color kRed = rgb(232, 36, 30);
inline constexpr Color kWhite = rgb(255, 255, 255);

}  // namespace palette
