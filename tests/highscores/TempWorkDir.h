#pragma once

#include <filesystem>
#include <string>

// Makes a fresh temporary folder with an empty data folder "Source/" and makes it the working
// directory for the lifetime of the object; the error log goes to "ErrorLog.txt" inside it.
class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    // Path of a file in the data folder.
    std::filesystem::path Data(const std::string& name) const { return path / "Source" / name; }

private:
    std::filesystem::path previous;
    std::filesystem::path path;
};

// Whole-file helpers for byte images (reading stops after 1 MiB).
std::string ReadBytesOf(const std::filesystem::path& file);
void WriteBytesTo(const std::filesystem::path& file, const std::string& bytes);
