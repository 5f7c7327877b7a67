// Every texture is checked at start-up: the start-up list names each texture the code asks for,
// and the real executable ends with exit code 1 when any texture of the data folder is missing,
// instead of starting and failing (or quietly ending) when a later screen needs it. The window's
// icon, the one picture that is no texture, may be missing: the game says so once and plays.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/WideString.h"
#include "e2e/SanitizerExit.h"
#include "game/StartupLists.h"

#if !defined(CROW_SOURCE_DIR) || !defined(CROW_DATA_DIR) || !defined(CROW_GAME_EXE)
#error "CROW_SOURCE_DIR, CROW_DATA_DIR and CROW_GAME_EXE must be defined"
#endif

namespace {

namespace fs = std::filesystem;

// The six silhouettes are named from this stem; the scene loads them itself (and stops the start
// when one fails), so they are not in the start-up list.
const std::string kSilhouetteStem = "Graphics/Siluett";
// The window's icon: read at start-up, but not a texture.
const std::string kWindowIcon = "Graphics/WindowIcon.png";

std::set<std::string> StartupTextures() {
    std::set<std::string> names;
    for (const char16_t* name : kStartupTextures) {
        names.insert(Narrow(name));
    }
    return names;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(StartupTexturesTest, EveryTextureTheCodeNamesIsInTheStartupList) {
    const std::set<std::string> listed = StartupTextures();
    // Wide literals naming a data file under Graphics/: a texture ("....png") or a font or
    // silhouette stem, whose textures are the stem plus ".png" or plus a digit and ".png".
    const std::regex literal(R"re(u"(Graphics/[^"\\]*)")re");
    std::string missing;
    int found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(CROW_SOURCE_DIR)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
            continue;
        }
        const std::string text = ReadText(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal);
             it != std::sregex_iterator(); ++it) {
            ++found;
            const std::string name = (*it)[1];
            const bool covered = name.ends_with(".png")
                                     ? listed.contains(name)
                                     : listed.contains(name + ".png") || name == kSilhouetteStem;
            if (!covered) {
                missing += "  " + fs::relative(entry.path(), CROW_SOURCE_DIR).string() + ": " +
                           name + "\n";
            }
        }
    }
    EXPECT_GT(found, 0) << "no texture names found under " << CROW_SOURCE_DIR;
    EXPECT_TRUE(missing.empty()) << "not checked at start-up:\n" << missing;
}

// A working folder whose data folder is the built one without one texture.
class DataFolderWithout {
public:
    explicit DataFolderWithout(const std::string& texture) {
        std::string pattern = (fs::temp_directory_path() / "crow-start-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        path = pattern;
        const fs::path data = CROW_DATA_DIR;
        fs::create_directories(path / "Source" / "Graphics");
        fs::create_directory_symlink(data / "Sounds", path / "Source" / "Sounds");
        for (const auto& entry : fs::directory_iterator(data / "Graphics")) {
            if (entry.path().filename() != fs::path(texture).filename()) {
                fs::create_symlink(entry.path(),
                                   path / "Source" / "Graphics" / entry.path().filename());
            }
        }
    }
    ~DataFolderWithout() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    DataFolderWithout(const DataFolderWithout&) = delete;
    DataFolderWithout& operator=(const DataFolderWithout&) = delete;

    const fs::path& Path() const { return path; }

private:
    fs::path path;
};

struct Outcome {
    bool ended = false;  // false: still running after the cap, then killed
    int status = 0;
};

// Runs the game windowed in folder, its output going to files there, and waits for it to end
// (with a long cap: a start-up that misses the texture runs on and is killed). With a
// `whenLogged` text, the game is asked to close (SIGTERM, the window system's close) as soon as
// its error log holds that text.
Outcome RunGameIn(const fs::path& folder, const std::string& whenLogged = "") {
    const std::string directory = folder.string();
    const std::string out = (folder / "stdout.txt").string();
    const std::string err = (folder / "stderr.txt").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int outFile = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFile = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (chdir(directory.c_str()) != 0 || outFile < 0 || errFile < 0 ||
            dup2(outFile, STDOUT_FILENO) < 0 || dup2(errFile, STDERR_FILENO) < 0) {
            _exit(127);
        }
        execl(CROW_GAME_EXE, CROW_GAME_EXE, "-windowed", static_cast<char*>(nullptr));
        _exit(127);
    }
    Outcome outcome;
    if (pid < 0) {
        return outcome;
    }
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    bool closing = false;
    while (std::chrono::steady_clock::now() < cap) {
        if (waitpid(pid, &outcome.status, WNOHANG) == pid) {
            outcome.ended = true;
            outcome.status = StatusWithoutTracerCrash(outcome.status, folder / "stderr.txt");
            return outcome;
        }
        if (!whenLogged.empty() && !closing &&
            ReadText(folder / "ErrorLog.txt").find(whenLogged) != std::string::npos) {
            kill(pid, SIGTERM);
            closing = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &outcome.status, 0);
    return outcome;
}

TEST(StartupTexturesTest, AnyMissingTextureStopsTheStartWithExitCode1) {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs a display (Xvfb)";
    std::vector<std::string> textures;
    for (const auto& entry : fs::directory_iterator(fs::path(CROW_DATA_DIR) / "Graphics")) {
        const std::string name = "Graphics/" + entry.path().filename().string();
        if (entry.path().extension() == ".png" && name != kWindowIcon) {
            textures.push_back(name);
        }
    }
    std::sort(textures.begin(), textures.end());
    ASSERT_FALSE(textures.empty());
    for (const std::string& texture : textures) {
        SCOPED_TRACE(texture);
        const DataFolderWithout folder(texture);
        ASSERT_FALSE(folder.Path().empty());
        const Outcome outcome = RunGameIn(folder.Path());
        const std::string log = ReadText(folder.Path() / "ErrorLog.txt");
        if (!outcome.ended) {
            ADD_FAILURE() << "the game started without " << texture << "\n" << log;
            continue;
        }
        if (!WIFEXITED(outcome.status)) {
            ADD_FAILURE() << "ended by signal " << WTERMSIG(outcome.status) << "\n"
                          << ReadText(folder.Path() / "stderr.txt");
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(outcome.status), 1) << log;
        EXPECT_NE(log.find("Error Missing texture - " + texture + "\n"), std::string::npos) << log;
    }
}

TEST(StartupTexturesTest, WithoutTheWindowIconTheGameSaysSoOnceAndRuns) {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs a display (Xvfb)";
    const DataFolderWithout folder(kWindowIcon);
    ASSERT_FALSE(folder.Path().empty());
    const std::string line = "Window icon missing - " + kWindowIcon + "\n";
    // Closed once the line is logged: a start-up that went on to the first frame ends with 0.
    const Outcome outcome = RunGameIn(folder.Path(), line);
    const std::string log = ReadText(folder.Path() / "ErrorLog.txt");
    ASSERT_TRUE(outcome.ended) << log;
    ASSERT_TRUE(WIFEXITED(outcome.status)) << ReadText(folder.Path() / "stderr.txt");
    EXPECT_EQ(WEXITSTATUS(outcome.status), 0) << log;
    // One entry: the log's entries are stamped "hh:mm:ss \xBB " after its header.
    std::size_t entries = 0;
    for (std::size_t at = log.find('\xBB'); at != std::string::npos;
         at = log.find('\xBB', at + 1)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << log;
    EXPECT_NE(log.find("\xBB " + line), std::string::npos) << log;
}

}  // namespace
