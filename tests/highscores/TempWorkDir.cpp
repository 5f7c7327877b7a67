/*
 * Moves the test process into a new temporary folder and back again, and reads and writes whole
 * files as bytes. The working directory and the error log path belong to the whole process, so two
 * such objects must not overlap unless nested.
 */
#include "highscores/TempWorkDir.h"

#include <cstdlib>
#include <fstream>

#include "app/ErrorLog.h"

TempWorkDir::TempWorkDir() : previous(std::filesystem::current_path()) {
    // mkdtemp replaces the six X characters in place, so this string then holds the real folder
    // name.
    std::string pattern = (std::filesystem::temp_directory_path() / "crow-hs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    path = pattern;
    std::filesystem::create_directory(path / "Source");
    std::filesystem::current_path(path);
    ErrorLog::SetPathForTesting((path / "ErrorLog.txt").string());
}

TempWorkDir::~TempWorkDir() {
    ErrorLog::SetPathForTesting("ErrorLog.txt");
    // Leave the folder before it is deleted. The error_code overload keeps a failed removal from
    // throwing out of the destructor.
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string ReadBytesOf(const std::filesystem::path& file) {
    // Bounded, so that a file wrongly replaced by a device (a failure under test) cannot hang.
    constexpr std::size_t kLimit = 1 << 20;
    std::ifstream in(file, std::ios::binary);
    std::string bytes(kLimit, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(kLimit));
    // A file shorter than the limit ends the read early; gcount gives the bytes really read, 0 for
    // a file that could not be opened.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void WriteBytesTo(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
