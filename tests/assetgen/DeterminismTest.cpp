// Running the generator again gives byte-identical files, and it leaves the rest of the data
// folder (the high-score file) alone; it reports failure when it cannot do its work.

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DataFiles.h"

namespace fs = std::filesystem;

namespace {

// The quotes keep paths with spaces whole for the shell. Whatever the generator prints is thrown
// away; callers look only at the returned status, which is 0 when it exits with success.
int runGenerator(const fs::path& out, const std::string& font) {
    const std::string command = std::string("\"") + CROW_ASSETGEN + "\" --out \"" + out.string() +
                                "\" --font \"" + font + "\" > /dev/null 2>&1";
    return std::system(command.c_str());
}

class Generator : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Clearing the folder first removes what an earlier process with the same id may
        // have left.
        dir_ = fs::temp_directory_path() / ("crow-assetgen-test-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Source");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(Generator, WritesTheSameBytesAgainAndKeepsTheHighScores) {
    const std::vector<std::uint8_t> scores = {'C', 'R', 'O', 'W', 1, 2, 3, 4, 0, 255};
    {
        std::FILE* f = std::fopen((dir_ / "Source" / "HighScores.bin").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(scores.data(), 1, scores.size(), f);
        std::fclose(f);
    }
    ASSERT_EQ(runGenerator(dir_ / "Source", CROW_ASSET_FONT), 0);

    std::size_t compared = 0;
    // Goes through the files the build made and looks each one up by name in the fresh output, so
    // two separate runs are compared.
    for (const char* sub : {"Graphics", "Sounds"}) {
        const fs::path built = fs::path(datafiles::dataDir()) / sub;
        for (const auto& entry : fs::directory_iterator(built)) {
            std::vector<std::uint8_t> a, b;
            ASSERT_TRUE(datafiles::readBytes(entry.path().string(), a));
            ASSERT_TRUE(
                datafiles::readBytes((dir_ / "Source" / sub / entry.path().filename()).string(), b))
                << entry.path().filename() << " was not written again";
            EXPECT_TRUE(a == b) << entry.path().filename() << " differs between two runs";
            ++compared;
        }
    }
    // 46 pictures with the two font files, and 26 sounds. Without this count, empty built folders
    // would compare nothing and still pass.
    EXPECT_EQ(compared, 48u + 26u);

    std::vector<std::uint8_t> after;
    ASSERT_TRUE(datafiles::readBytes((dir_ / "Source" / "HighScores.bin").string(), after));
    EXPECT_EQ(after, scores);
}

TEST_F(Generator, FailsWhenTheFontFaceIsMissing) {
    // SetUp has just emptied this folder, so there is no such font file in it.
    EXPECT_NE(runGenerator(dir_ / "Source", (dir_ / "no-such-face.ttf").string()), 0);
}

}  // namespace
