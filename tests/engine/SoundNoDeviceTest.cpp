// With no usable audio device the sound engine reports the failure once and the game runs
// silent: nothing loads and every Play returns no channel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/SoundFixtures.h"
#include "engine/SoundManager.h"
#include "support/TestLog.h"

namespace {

namespace fs = std::filesystem;

TEST(SoundNoDeviceTest, FailedStartLeavesASilentManager) {
    setenv("CROW_NO_MESSAGE_BOX", "1", 1);
    char pattern[] = "/tmp/crow-sound-nodev-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::current_path(pattern);
    // The wave output cannot create its file in a folder that does not exist, so the device
    // does not open, on any machine.
    ASSERT_TRUE(UseWaveOutput((fs::current_path() / "alsoft.conf").string(),
                              "/nonexistent-folder/out.wav"));
    ASSERT_TRUE(WriteOggFile("Source/Sounds/Menu.ogg", 1, 44100, 4410, Tone(441.0, 44100)));

    SoundManager& manager = SoundManager::Get();
    TestLog log;
    EXPECT_FALSE(manager.StartEngine());
    EXPECT_FALSE(manager.IsReady());
    EXPECT_TRUE(log.Contains("Sound Engine - Couldn't create openAL device")) << log.Contents();
    // The message box is only logged in unattended runs.
    EXPECT_TRUE(log.Contains("Sound Engine Error")) << log.Contents();
    EXPECT_TRUE(log.Contains("Couldn't start sound engine")) << log.Contents();

    EXPECT_EQ(manager.Load(u"Sounds/Menu"), nullptr);
    EXPECT_EQ(manager.GetSoundCount(), 0u);
    const int linesBefore = log.LineCount();
    for (int id : {0, 1, 25}) {
        EXPECT_EQ(manager.Play(static_cast<SoundId>(id), true, 0.5f), nullptr);
    }
    EXPECT_EQ(log.LineCount(), linesBefore + 3);
    EXPECT_TRUE(log.Contains("Sound Manager - Sound id out of bounds - 0"));
    EXPECT_TRUE(log.Contains("Sound Manager - Sound id out of bounds - 25"));

    // Callers pass on the null channel they were given.
    manager.Stop(nullptr);
    manager.SetVolume(nullptr, 0.5f);
    manager.StopLooping(nullptr);
    EXPECT_EQ(log.LineCount(), linesBefore + 3);

    // A second attempt tries the device again (and fails again) rather than claiming success.
    EXPECT_FALSE(manager.StartEngine());

    fs::current_path("/tmp");
    fs::remove_all(pattern);
}

}  // namespace
