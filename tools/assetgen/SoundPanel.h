#pragma once
// A review panel for one sound on the contact sheet: the file decoded as a player decodes it,
// drawn as a waveform over a spectrogram (log frequency, 40 Hz to 16 kHz), with its name,
// length and peak level.

#include <cairo.h>

#include <string>

#include "FontFace.h"

inline constexpr double kSoundPanelWidth = 360.0;
inline constexpr double kSoundPanelHeight = 150.0;

// False when the file cannot be decoded.
bool drawSoundPanel(cairo_t* cr, double x, double y, const std::string& path,
                    const std::string& label, const FontFace& font);
