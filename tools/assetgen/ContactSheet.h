#pragma once
// The contact sheet: every picture of a run on one page for review. The six town pieces come
// first, joined as in the game over the sky, with crows on the perches (a green foot mark where
// the perch check passes, red where it fails) and the perch numbers; below them every other
// picture on a checkerboard, labelled with its name and size; then every sound.

#include <string>
#include <vector>

#include "AssetSet.h"
#include "FontFace.h"
#include "Town.h"

// `soundFiles` are the written sounds, shown as waveform and spectrogram panels at the end.
bool writeContactSheet(const std::string& path, const AssetSet& assets, const FontFace& font,
                       const std::vector<PerchProblem>& problems,
                       const std::vector<std::string>& soundFiles, std::string& error);
