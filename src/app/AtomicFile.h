#pragma once

#include <ctime>
#include <filesystem>
#include <string_view>

// Small files that must never be left half written, and damaged ones kept for inspection.

// Replaces path with bytes atomically: the bytes go to "<path>.tmp", which is synced to disk and
// renamed over path, and the folder is synced so the rename survives a crash. On any failure the
// temporary file is removed and the old file stays as it was. Makes the folder when it is missing.
// Returns whether path now holds bytes; the caller logs a failure.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// A name beside path for a damaged copy of it that no entry of the folder has yet:
// "<path>.damaged-YYYYMMDD-HHMMSS" in local time at `now`, with "-2", "-3", ... added when that
// name is taken, so that no earlier damaged copy is ever replaced.
std::filesystem::path FreeDamagedPath(const std::filesystem::path& path, std::time_t now);
