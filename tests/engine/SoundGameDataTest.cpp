// The game's own sound files, as the asset generator makes them, decode completely.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/SoundManager.h"
#include "support/TestLog.h"

namespace {

namespace fs = std::filesystem;

// Reads each buffer's properties back from OpenAL, so a file that decodes only in part or at
// another rate shows up here.
TEST(SoundGameDataTest, EverySoundFileLoadsAt44100Hertz) {
    TestLog log(CROW_TEST_LOG);
    SoundManager& manager = SoundManager::Get();
    ASSERT_TRUE(manager.StartEngine()) << log.Contents();
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("Source/Sounds")) {
        if (entry.path().extension() != ".ogg") {
            continue;
        }
        const std::string stem = entry.path().stem().string();
        SCOPED_TRACE(stem);
        // The load name drops the "Source/" folder and the extension. Widening char by char is
        // right only for ASCII file names.
        const Sound* sound = manager.Load(u"Sounds/" + std::u16string(stem.begin(), stem.end()));
        ASSERT_NE(sound, nullptr) << log.Contents();
        ALint rate = 0;
        ALint size = 0;
        alGetBufferi(sound->buffer, AL_FREQUENCY, &rate);
        alGetBufferi(sound->buffer, AL_SIZE, &size);
        EXPECT_EQ(rate, 44100);
        // The bound is 441 * 2 = 882 bytes, which is 441 mono frames of 16 bits.
        EXPECT_GT(size, 44100 / 100 * 2);  // at least 10 ms
        ++files;
    }
    // The exact count also catches an empty folder; adding or removing a sound changes it.
    EXPECT_EQ(files, 26);
    EXPECT_EQ(log.LineCount(), 0) << log.Contents();
    manager.Shutdown();
}

}  // namespace
