#include "app/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Wraps a descriptor opened with O_NONBLOCK in a stream, back in blocking mode so that reads and
// writes behave as on any file. Closes the descriptor on failure.
std::FILE* BlockingStream(int descriptor, const char* mode) {
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) {
        close(descriptor);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, mode);
    if (file == nullptr) {
        close(descriptor);
    }
    return file;
}

}  // namespace

std::FILE* OpenRegularFileForReading(const std::string& path) {
    // Non-blocking, so that opening a named pipe returns at once and can be refused below.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor == -1) {
        return nullptr;
    }
    struct stat info;
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    return BlockingStream(descriptor, "rb");
}

std::FILE* OpenFileForWriting(const std::string& path) {
    // A named pipe without a reader fails with ENXIO here instead of blocking.
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor == -1) {
        return nullptr;
    }
    return BlockingStream(descriptor, "wb");
}

bool ReadWholeFile(std::FILE* file, std::vector<unsigned char>& bytes) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return false;
    }
    const long size = std::ftell(file);
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}
