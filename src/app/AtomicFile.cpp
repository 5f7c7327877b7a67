#include "app/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "app/RegularFile.h"

namespace fs = std::filesystem;

namespace {

// Asks the system to put the folder's entries on disk, so that a rename in it survives a crash.
void SyncFolder(const fs::path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor != -1) {
        fsync(descriptor);
        close(descriptor);
    }
}

}  // namespace

bool ReplaceFileAtomically(const fs::path& path, std::string_view bytes) {
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), error);
        if (error) {
            return false;
        }
    }
    const fs::path temporary = path.string() + ".tmp";
    std::FILE* file = OpenFileForWriting(temporary.string());
    bool written = file != nullptr &&
                   std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                   std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    if (file != nullptr && std::fclose(file) != 0) {
        written = false;
    }
    // The old file is replaced only by one whose every byte is on disk.
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Only a temporary file this call made is removed, never something else in its way.
        if (file != nullptr) {
            std::remove(temporary.c_str());
        }
        return false;
    }
    SyncFolder(path.has_parent_path() ? path.parent_path() : fs::path("."));
    return true;
}

fs::path FreeDamagedPath(const fs::path& path, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), ".damaged-%Y%m%d-%H%M%S", &local);
    const std::string base = path.string() + stamp;
    fs::path name = base;
    std::error_code error;
    for (int n = 2; fs::exists(fs::symlink_status(name, error)); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}
