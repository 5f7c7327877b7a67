// Fuzz target: arbitrary bytes as "HighScores.bin". Reading must never crash, and merging a score
// into whatever is there must always leave a well-formed list (count at most 100, ranks 1..n) and
// keep a damaged file's bytes aside.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ErrorLog.h"
#include "app/WideString.h"
#include "highscores/HighScoreTable.h"

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "high-score file property broken: %s\n", what);
        std::abort();
    }
}

// A private working folder with its own data folder, made once per process. The process works
// in it only while an input runs: libFuzzer opens corpus and artifact paths relative to the
// folder it was started in.
class ScratchFolder {
public:
    ScratchFolder() : home(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        // Memory-backed when possible: every run writes, syncs and renames files.
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/crow-hs-fuzz-XXXXXX";
        Check(home >= 0 && mkdtemp(pattern.data()) != nullptr, "scratch folder");
        path = pattern;
        Check(mkdir((path + "/Source").c_str(), 0700) == 0, "data folder");
        ErrorLog::SetPathForTesting("/dev/null");
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
        close(home);
    }
    void Enter() const { Check(chdir(path.c_str()) == 0, "enter scratch folder"); }
    void Leave() const { Check(fchdir(home) == 0, "leave scratch folder"); }

private:
    int home;
    std::string path;
};

void WriteFile(const char* path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path, "wb");
    Check(file != nullptr, "write input");
    Check(size == 0 || std::fwrite(data, 1, size, file) == size, "write input");
    std::fclose(file);
}

std::string ReadFile(const char* path) {
    std::string bytes;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return bytes;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        bytes.append(buffer, n);
    }
    std::fclose(file);
    return bytes;
}

// The files the damaged lists were moved to ("HighScores.bin.damaged-<time>[-<n>]").
std::vector<std::filesystem::path> DamagedFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator("Source")) {
        if (entry.path().filename().string().starts_with(HighScoreTable::kDamagedFileName)) {
            files.push_back(entry.path());
        }
    }
    return files;
}

long long Number(const std::u16string& text) {
    return std::stoll(Narrow(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder scratch;
    scratch.Enter();
    for (const std::filesystem::path& file : DamagedFiles()) {
        std::remove(file.c_str());
    }
    WriteFile("Source/HighScores.bin", data, size);

    std::vector<std::u16string> ranks, names, scores;
    const bool readable = HighScoreTable::LoadForDisplay(ranks, names, scores);
    Check(ranks.size() == names.size() && names.size() == scores.size(), "column sizes");
    Check(readable || ranks.empty(), "columns empty when unreadable");

    const std::int32_t score =
        size >= 4 ? static_cast<std::int32_t>(data[size - 4] | (data[size - 3] << 8) |
                                              (data[size - 2] << 16) |
                                              (static_cast<std::uint32_t>(data[size - 1]) << 24))
                  : 0;
    Check(HighScoreTable::AddScore(u"fuzz", score), "add score");
    if (!readable) {
        const std::vector<std::filesystem::path> aside = DamagedFiles();
        Check(aside.size() == 1 && ReadFile(aside[0].c_str()) ==
                                       std::string(reinterpret_cast<const char*>(data), size),
              "damaged bytes kept aside");
    }

    std::vector<std::u16string> newRanks, newNames, newScores;
    Check(HighScoreTable::LoadForDisplay(newRanks, newNames, newScores), "new list readable");
    Check(!newRanks.empty() && newRanks.size() <= 100, "new list size");
    if (readable) {
        const std::size_t expected = names.size() + 1 < 100 ? names.size() + 1 : 100;
        Check(newRanks.size() == expected, "old entries kept");
    }
    bool found = false;
    for (std::size_t i = 0; i < newRanks.size(); ++i) {
        Check(Number(newRanks[i]) == static_cast<long long>(i + 1), "ranks renumbered");
        found = found || (newNames[i] == u"fuzz" && Number(newScores[i]) == score);
    }
    Check(found || newRanks.size() == 100, "new score present unless cut");
    scratch.Leave();
    return 0;
}
