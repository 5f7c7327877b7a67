/*
 * Builds the path from environment text alone and never touches the disk, so whether the folder
 * exists is left open.
 */
#include "app/UserFolder.h"

#include <cstdlib>

std::filesystem::path UserFolder(const char* variable, const char* underHome) {
    std::filesystem::path base;
    const char* value = std::getenv(variable);
    if (value != nullptr && std::filesystem::path(value).is_absolute()) {
        base = value;
    } else {
        const char* home = std::getenv("HOME");
        // A null HOME must not reach the path constructor.
        if (home == nullptr || *home == '\0') {
            return {};
        }
        base = std::filesystem::path(home) / underHome;
    }
    return base / "crow-of-tarnvik";
}
