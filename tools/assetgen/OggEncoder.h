#pragma once
// Writes float samples (one buffer per channel, 44.1 kHz) as an Ogg Vorbis file. The stream's
// serial number is given, and libvorbis adds nothing that depends on time, so the same samples
// always give the same bytes.

#include <string>
#include <vector>

#include "Synth.h"

bool writeOggVorbis(const std::string& path, const std::vector<synth::Buffer>& channels, int serial,
                    float quality, std::string& error);

// Largest sample magnitude (0..1) of an Ogg Vorbis file as a player decodes it, or a negative
// value when the file cannot be decoded.
double decodedPeak(const std::string& path);
