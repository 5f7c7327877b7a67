#pragma once

#include <string>

// Maps a data-folder path as the game spells it ("source\Graphics\x.png", "Source/Sounds/x.ogg",
// "Source\HighScores.bin") onto this platform's relative path "Source/...": the folder name in
// any of its spellings becomes "Source" and every backslash becomes a slash.
std::string DataPath(const std::string& gamePath);
