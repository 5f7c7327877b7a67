// The settings file: where it lives, what a saved file holds and reads back as, that its folder is
// made when missing, that a save replaces the file only once the new one is whole, and that a
// damaged or unreadable file gives the defaults with a log line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Settings.h"
#include "support/FifoGuard.h"
#include "support/TestLog.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            saved = old;
            hadValue = true;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (hadValue) {
            setenv(name, saved.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name;
    std::string saved;
    bool hadValue = false;
};

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) /
                 ("settings-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    TestLog log{(fs::path(::testing::TempDir()) / "SettingsTestLog.txt").string()};
};

TEST_F(SettingsFile, PathFollowsXdgConfigHomeThenHome) {
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/xdg/config", "/home/ann", "/xdg/config/crow-of-tarnvik/settings"},
        {nullptr, "/home/ann", "/home/ann/.config/crow-of-tarnvik/settings"},
        {"", "/home/ann", "/home/ann/.config/crow-of-tarnvik/settings"},
        {"relative/config", "/home/ann", "/home/ann/.config/crow-of-tarnvik/settings"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        const ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Settings::DefaultPath().string(), c.expected)
            << "XDG_CONFIG_HOME=" << (c.xdg ? c.xdg : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

TEST_F(SettingsFile, SavedSettingsReadBackIntoAFolderMadeForThem) {
    // Neither the program's folder nor the configuration folder above it exists yet.
    const fs::path path = folder / "config" / "crow-of-tarnvik" / "settings";
    Settings saved;
    saved.volume = 0.3f;
    saved.muted = true;
    ASSERT_TRUE(saved.Save(path));
    EXPECT_EQ(ReadFile(path),
              "# Crow of Tarnvik: master volume 0 to 1, muted 0 or 1\nvolume=0.30\nmuted=1\n");
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    EXPECT_EQ(Settings::Load(path), saved);
    EXPECT_EQ(log.LineCount(), 0);
}

TEST_F(SettingsFile, MissingFileGivesTheDefaultsQuietly) {
    EXPECT_EQ(Settings::Load(folder / "none" / "settings"), Settings{});
    EXPECT_EQ(Settings::Load({}), Settings{});
    EXPECT_EQ(log.LineCount(), 0);
}

TEST_F(SettingsFile, ReadsWhatAPersonMightWrite) {
    const fs::path path = folder / "settings";
    // Spaces, Windows line ends, comments, no final line end, and a key of a later version.
    WriteFile(path, "# mine\r\n\r\n  volume = 0.25 \r\ncolour=blue\nmuted=1");
    const Settings read = Settings::Load(path);
    EXPECT_FLOAT_EQ(read.volume, 0.25f);
    EXPECT_TRUE(read.muted);
    EXPECT_EQ(log.LineCount(), 0);
}

TEST_F(SettingsFile, DamagedFileGivesTheDefaultsWithALogLine) {
    const char* damaged[] = {
        "volume=loud\n", "volume=1.5\n", "volume=-0.1\n", "volume=0.5x\n", "volume=\n",
        "volume=nan\n",  "muted=2\n",    "muted=yes\n",   "just words\n",  "volume=0.5\nmuted\n",
    };
    const fs::path path = folder / "settings";
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        WriteFile(path, text);
        const int before = log.LineCount();
        EXPECT_EQ(Settings::Load(path), Settings{});
        EXPECT_EQ(log.LineCount(), before + 1);
    }
    EXPECT_TRUE(log.Contains("Settings - Ignoring " + path.string()));

    // Far too large to be a settings file (a log written over it, say).
    WriteFile(path, "volume=0.5\n" + std::string(10000, '#'));
    EXPECT_EQ(Settings::Load(path), Settings{});
    EXPECT_TRUE(log.Contains("larger than"));
}

TEST_F(SettingsFile, SomethingElseAtThePathIsNotRead) {
    const fs::path path = folder / "settings";
    fs::create_directories(path);
    EXPECT_EQ(Settings::Load(path), Settings{});
    EXPECT_EQ(log.LineCount(), 1);
    fs::remove(path);

    FifoGuard pipe(path);
    ASSERT_TRUE(pipe.Created());
    EXPECT_EQ(Settings::Load(path), Settings{});
    EXPECT_FALSE(pipe.Finish()) << "reading waited on a named pipe";
    EXPECT_EQ(log.LineCount(), 2);
}

TEST_F(SettingsFile, FailedSaveKeepsTheOldFileWhole) {
    const fs::path path = folder / "settings";
    Settings old;
    old.volume = 0.8f;
    ASSERT_TRUE(old.Save(path));
    const std::string before = ReadFile(path);
    // The temporary file cannot be made: something is in its way.
    fs::create_directories(path.string() + ".tmp");
    Settings changed;
    changed.muted = true;
    EXPECT_FALSE(changed.Save(path));
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_TRUE(log.Contains("Settings - Couldn't write " + path.string()));
}

}  // namespace
