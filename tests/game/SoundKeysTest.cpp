// The sound keys: M mutes and unmutes, - and + step the master volume by tenths within 0 and 1,
// each change reaches the listener gain and the settings file, and the next run starts from the
// file (a damaged one is ignored, and replaced by the next change).
#include <AL/al.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/WindowMessage.h"
#include "engine/SoundManager.h"
#include "game/SoundKeys.h"
#include "support/TestLog.h"

namespace {

namespace fs = std::filesystem;

float ListenerGain() {
    ALfloat gain = -1.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

class SoundKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        config = fs::path(::testing::TempDir()) / "sound-keys-config";
        fs::remove_all(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ASSERT_TRUE(SoundManager::Get().StartEngine());
    }
    void TearDown() override {
        SoundManager::Get().SetMasterGain(1.0f);
        SoundManager::Get().Shutdown();
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(config);
    }

    std::string SettingsFile() const {
        std::ifstream in(config / "crow-of-tarnvik" / "settings", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path config;
    TestLog log{(fs::path(::testing::TempDir()) / "SoundKeysTestLog.txt").string()};
};

TEST_F(SoundKeysTest, KeysMuteAndStepTheMasterGainWithinItsRange) {
    SoundKeys keys;
    keys.Load();  // no file yet: full volume
    EXPECT_FLOAT_EQ(ListenerGain(), 1.0f);
    const struct {
        std::uint32_t key;
        float volume;
        bool muted;
        float gain;
    } steps[] = {
        {kKeyMinus, 0.9f, false, 0.9f}, {kKeyMinus, 0.8f, false, 0.8f},
        {'M', 0.8f, true, 0.0f},        {'M', 0.8f, false, 0.8f},
        {'M', 0.8f, true, 0.0f},        {kKeyPlus, 0.9f, false, 0.9f},  // a step unmutes
        {kKeyPlus, 1.0f, false, 1.0f},  {kKeyPlus, 1.0f, false, 1.0f},  // no further than full
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << "key " << step.key << " to " << step.volume);
        EXPECT_TRUE(keys.HandleKeyDown(step.key));
        EXPECT_FLOAT_EQ(keys.GetSettings().volume, step.volume);
        EXPECT_EQ(keys.GetSettings().muted, step.muted);
        EXPECT_FLOAT_EQ(ListenerGain(), step.gain);
    }
    // Ten steps down from full reach silence exactly, and it goes no lower.
    for (int i = 0; i < 12; ++i) {
        keys.HandleKeyDown(kKeyMinus);
    }
    EXPECT_EQ(keys.GetSettings().volume, 0.0f);
    EXPECT_EQ(ListenerGain(), 0.0f);

    // Other keys are not the sound keys and change nothing.
    const std::string file = SettingsFile();
    for (std::uint32_t other : {std::uint32_t{'P'}, std::uint32_t{'N'}, kKeyEscape, kKeyEnter,
                                kKeyBackspace, std::uint32_t{'m'}}) {
        EXPECT_FALSE(keys.HandleKeyDown(other)) << other;
    }
    EXPECT_EQ(SettingsFile(), file);
    EXPECT_EQ(log.LineCount(), 0);
}

TEST_F(SoundKeysTest, TheNextRunStartsWithTheSettingsLeftByThisOne) {
    {
        SoundKeys run;
        run.Load();
        run.HandleKeyDown(kKeyMinus);
        run.HandleKeyDown(kKeyMinus);
        run.HandleKeyDown(kKeyMinus);
        run.HandleKeyDown('M');
    }
    EXPECT_EQ(SettingsFile(),
              "# Crow of Tarnvik: master volume 0 to 1, muted 0 or 1\nvolume=0.70\nmuted=1\n");
    // The program ends and starts again: a new sound engine at full gain, new keys.
    SoundManager::Get().SetMasterGain(1.0f);
    SoundManager::Get().Shutdown();
    ASSERT_TRUE(SoundManager::Get().StartEngine());
    SoundKeys next;
    next.Load();
    EXPECT_FLOAT_EQ(next.GetSettings().volume, 0.7f);
    EXPECT_TRUE(next.GetSettings().muted);
    EXPECT_FLOAT_EQ(ListenerGain(), 0.0f);
    next.HandleKeyDown('M');
    EXPECT_FLOAT_EQ(ListenerGain(), 0.7f);
    EXPECT_EQ(log.LineCount(), 0);
}

TEST_F(SoundKeysTest, ADamagedFileIsIgnoredAndReplacedByTheNextChange) {
    fs::create_directories(config / "crow-of-tarnvik");
    std::ofstream(config / "crow-of-tarnvik" / "settings") << "volume=quiet\nmuted=1\n";
    SoundKeys keys;
    keys.Load();
    EXPECT_FLOAT_EQ(ListenerGain(), 1.0f);
    EXPECT_FALSE(keys.GetSettings().muted);
    EXPECT_TRUE(log.Contains("Settings - Ignoring")) << log.Contents();
    keys.HandleKeyDown(kKeyMinus);
    EXPECT_NE(SettingsFile().find("volume=0.90\nmuted=0\n"), std::string::npos);
}

}  // namespace
