#pragma once

#include <filesystem>

// The game's own folder under one of the user's base folders: "<$variable>/crow-of-tarnvik" when
// the environment variable holds an absolute path, "$HOME/<underHome>/crow-of-tarnvik" otherwise
// (a relative or empty value is ignored, as the XDG base-directory rules ask). Empty when neither
// names a folder.
std::filesystem::path UserFolder(const char* variable, const char* underHome);
