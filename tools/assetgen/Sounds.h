#pragma once
// The 26 sounds of the game, in the order of their ids (0 Menu ... 25 Crow5). Music and
// ambience are stereo, the effects mono; the loops (0, 1, 11, 13, 15) are rendered as cycles,
// so their end runs straight on into their start, and begin on a quiet zero crossing.

#include <string>
#include <vector>

#include "Synth.h"

struct SoundAsset {
    std::string name;  // file name inside Sounds/, e.g. "Menu.ogg"
    bool loops = false;
    std::vector<synth::Buffer> channels;  // one buffer per channel
};

std::vector<SoundAsset> makeSounds();

// Pieces of makeSounds in their own files.
SoundAsset makeMenuMusic();
SoundAsset makeAmbience();
