// Sound playback through a real OpenAL Soft device whose output goes to a WAV file, so that the
// tests can check what was heard: pitch (sample rate), channel layout, volume and stopping, and
// the channel bookkeeping (25 channels, recycling finished ones).
#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/SoundFixtures.h"
#include "engine/SoundManager.h"
#include "support/TestLog.h"

namespace {

namespace fs = std::filesystem;

// Fixture lengths are written as fractions of this rate, so kFileRate / 50 is 882 frames or 20 ms.
constexpr long kFileRate = 44100;

// Depends on the current folder, so it is right only once the environment's SetUp has entered the
// temporary one. The path given to OpenAL Soft and the path read back later must come from the
// same folder.
std::string WavPath() {
    return (fs::current_path() / "out.wav").string();
}

void Wait(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Waits (at most a few seconds, for loaded machines) until every channel's sound has ended.
bool WaitUntilStopped(const std::vector<Channel*>& channels) {
    // The steady clock keeps the limit at five seconds even if the system time is changed
    // meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        bool allStopped = true;
        for (const Channel* channel : channels) {
            // Starts as playing, so a query that fails and writes nothing counts as not yet
            // stopped.
            ALint state = AL_PLAYING;
            alGetSourcei(channel->source, AL_SOURCE_STATE, &state);
            // Only AL_STOPPED counts. A looping, paused or never started source keeps the wait
            // going until the deadline, and the result is then false.
            allStopped = allStopped && state == AL_STOPPED;
        }
        if (allStopped) {
            return true;
        }
        Wait(20);
    }
    return false;
}

// Runs every test in a fresh folder holding the fixture sounds, with the device writing into
// out.wav there. The configuration must be in place before the first device opens.
class SoundOutputEnvironment : public ::testing::Environment {
public:
    // Runs once, before the first test, and not once per test. The fixture files stay in place for
    // the whole run, while out.wav belongs to whichever device was opened last.
    void SetUp() override {
        // With this set, the text of an error box is only logged, so a failed start cannot hold up
        // an unattended run.
        setenv("CROW_NO_MESSAGE_BOX", "1", 1);
        char pattern[] = "/tmp/crow-sound-XXXXXX";
        // mkdtemp replaces the X's inside the array itself, so the folder's name can be taken from
        // it only afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // Must come before WavPath and the relative "Source/Sounds" paths below, which all resolve
        // against the current folder.
        fs::current_path(folder);
        ASSERT_TRUE(UseWaveOutput((fs::current_path() / "alsoft.conf").string(), WavPath()));

        // 22050 / 2 = 11025 frames make half a second, and a 441 Hz period is exactly 50 frames at
        // this rate.
        ASSERT_TRUE(
            WriteOggFile("Source/Sounds/Mono22k.ogg", 1, 22050, 22050 / 2, Tone(441.0, 22050)));
        // A different tone on each channel lets a test tell left from right, so swapped or mixed
        // channels are noticed.
        ASSERT_TRUE(WriteOggFile("Source/Sounds/Stereo32k.ogg", 2, 32000, 32000 / 2,
                                 [](long frame, int channel) {
                                     return Tone(channel == 0 ? 400.0 : 700.0, 32000)(frame, 0);
                                 }));
        ASSERT_TRUE(WriteOggFile("Source/Sounds/Mono44k.ogg", 1, kFileRate, kFileRate / 2,
                                 Tone(441.0, kFileRate)));
        // 100 whole periods, so that the loop joins without a click.
        ASSERT_TRUE(
            WriteOggFile("Source/Sounds/Loop.ogg", 1, kFileRate, 10000, Tone(441.0, kFileRate)));
        ASSERT_TRUE(WriteOggFile("Source/Sounds/Blip.ogg", 1, kFileRate, kFileRate / 50,
                                 Tone(441.0, kFileRate)));
        // With no frames there is nothing to sample, so the tone's rate of 1 has no effect.
        ASSERT_TRUE(WriteOggFile("Source/Sounds/Empty.ogg", 1, kFileRate, 0, Tone(441.0, 1)));
        // More channels than stereo (three; vorbisenc's 5.1 set-up leaks in this version).
        ASSERT_TRUE(WriteOggFile("Source/Sounds/Surround.ogg", 3, kFileRate, kFileRate / 10,
                                 Tone(441.0, kFileRate)));
        // The text begins with the "OggS" mark of a real Ogg page, so looking at the first four
        // bytes is not enough to reject it.
        std::ofstream garbage("Source/Sounds/Garbage.ogg", std::ios::binary);
        garbage << "OggS but not really an Ogg Vorbis stream, just some bytes";
    }

    // The device is shut down first because it writes into out.wav in this folder, and the process
    // leaves the folder before it is deleted.
    void TearDown() override {
        SoundManager::Get().Shutdown();
        fs::current_path(folder.parent_path());
        fs::remove_all(folder);
    }

private:
    fs::path folder;
};

// The initializer registers the environment before main runs, which is the variable's only
// purpose. GoogleTest takes ownership of the object and deletes it.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new SoundOutputEnvironment);

// Starts and shuts down the one shared manager around each test, so every test begins with no
// sounds and 25 free channels. State that survives a shutdown has to be put back by hand.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(manager.StartEngine()); }
    void TearDown() override {
        // The master gain outlives a restart, so without this reset a test that lowers it would
        // make the next one quieter.
        manager.SetMasterGain(1.0f);
        manager.Shutdown();
    }

    // Closes the device, which finishes the WAV file, and reads it.
    WavData FinishOutput() {
        manager.Shutdown();
        WavData wav;
        EXPECT_TRUE(ReadWavFile(WavPath(), wav));
        // These are the stereo and 44.1 kHz settings that UseWaveOutput put into the
        // configuration, whatever the layout of the sound played.
        EXPECT_EQ(wav.channels, 2);
        EXPECT_EQ(wav.rate, 44100);
        return wav;
    }

    // Loads a fixture sound; its id is its place in the order of loading.
    SoundId LoadId(const std::u16string& name) {
        // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot be used
        // in a function that returns one.
        EXPECT_NE(manager.Load(name), nullptr)
            << "loading " << std::string(name.begin(), name.end());
        // Right only for a name not loaded before, since a repeated name adds no sound. After Blip
        // and Loop, asking for Blip again would give 1, the id of Loop.
        return static_cast<SoundId>(manager.GetSoundCount() - 1);
    }

    // A reference to the singleton: each test gets a new fixture object but the same manager.
    SoundManager& manager = SoundManager::Get();
};

TEST_F(SoundManagerTest, SoundsGetIdsInLoadOrderAndANameLoadsOnce) {
    Sound* first = manager.Load(u"Sounds/Mono44k");
    Sound* second = manager.Load(u"Sounds/Blip");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The repeated name gives back the same object and takes no new id, so the count below stays
    // at 2.
    EXPECT_EQ(manager.Load(u"Sounds/Mono44k"), first);
    EXPECT_EQ(manager.GetSoundCount(), 2u);
    EXPECT_EQ(manager.GetSound(static_cast<SoundId>(0)), first);
    EXPECT_EQ(manager.GetSound(static_cast<SoundId>(1)), second);
    EXPECT_EQ(first->name, u"Sounds/Mono44k");
    EXPECT_NE(first->buffer, second->buffer);
}

// Covers four ways to fail: no file, no valid stream, a valid stream without audio, and a channel
// count other than mono or stereo. Each must give null, log one line and leave no file open.
TEST_F(SoundManagerTest, FilesThatDoNotDecodeFailTheirLoadAndAreClosed) {
    const struct {
        std::u16string name;
        std::string logged;
    } cases[] = {
        {u"Sounds/Missing", "Sound Manager - Couldn't load Sounds/Missing"},
        {u"Sounds/Garbage", "Sound Manager - Couldn't load Sounds/Garbage"},
        {u"Sounds/Empty", "Sound Manager - Couldn't load Sounds/Empty"},
        {u"Sounds/Surround", "Sound Manager - Couldn't load Sounds/Surround"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        // A new log for each case, so that the count of one line below covers this load alone.
        TestLog log;
        // Taken just before the load, so a descriptor left open on the failing path shows as a
        // higher count after it.
        const int filesBefore = CountOpenFiles();
        EXPECT_EQ(manager.Load(c.name), nullptr);
        EXPECT_EQ(CountOpenFiles(), filesBefore);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Contents();
        EXPECT_EQ(log.LineCount(), 1);
    }
    // A failed load takes no id.
    EXPECT_EQ(manager.GetSoundCount(), 0u);
    EXPECT_NE(manager.Load(u"Sounds/Blip"), nullptr);
    EXPECT_EQ(manager.GetSoundCount(), 1u);
}

TEST_F(SoundManagerTest, BuffersKeepTheFilesLayoutAndRate) {
    const struct {
        std::u16string name;
        int channels;
        int rate;
    } cases[] = {{u"Sounds/Mono22k", 1, 22050},
                 {u"Sounds/Stereo32k", 2, 32000},
                 {u"Sounds/Mono44k", 1, 44100}};
    for (const auto& c : cases) {
        const Sound* sound = manager.Load(c.name);
        ASSERT_NE(sound, nullptr);
        ALint channels = 0;
        ALint bits = 0;
        ALint rate = 0;
        ALint size = 0;
        alGetBufferi(sound->buffer, AL_CHANNELS, &channels);
        alGetBufferi(sound->buffer, AL_BITS, &bits);
        alGetBufferi(sound->buffer, AL_FREQUENCY, &rate);
        alGetBufferi(sound->buffer, AL_SIZE, &size);
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(rate, c.rate);
        // Half a second of samples: the whole file, not just its first chunk or packet.
        EXPECT_EQ(size, c.rate / 2 * c.channels * 2);
    }
}

// A tone must come out at its own pitch whatever the file's rate, and a stereo file's two
// channels must reach the left and right outputs.
TEST_F(SoundManagerTest, PlayedSoundsReachTheOutputAtTheirOwnPitch) {
    const struct {
        std::u16string name;
        double leftHertz;
        double rightHertz;
    } cases[] = {{u"Sounds/Mono22k", 441.0, 441.0},
                 {u"Sounds/Stereo32k", 400.0, 700.0},
                 {u"Sounds/Mono44k", 441.0, 441.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        // FinishOutput shut the engine down in the previous pass, while in the first pass SetUp
        // has already started it. A device per case gives each sound a recording of its own.
        if (!manager.IsReady()) {
            ASSERT_TRUE(manager.StartEngine());
        }
        const SoundId id = LoadId(c.name);
        Channel* channel = manager.Play(id, false, 1.0f);
        ASSERT_NE(channel, nullptr);
        // Shutting down earlier would cut the recording short and spoil the measured length.
        ASSERT_TRUE(WaitUntilStopped({channel}));
        Wait(100);  // the mixer's last period reaches the file
        const WavData wav = FinishOutput();
        std::size_t first = 0;
        std::size_t last = 0;
        ASSERT_TRUE(FindSound(wav, 1000, first, last));
        const double seconds = static_cast<double>(last - first) / wav.rate;
        // Length and pitch together expose a wrong rate. Mono22k's 11025 frames played as 44100 Hz
        // would last 0.25 s and sound at 882 Hz.
        EXPECT_NEAR(seconds, 0.5, 0.05);
        EXPECT_NEAR(MeasureFrequency(wav, 0, first, last), c.leftHertz, c.leftHertz * 0.02);
        EXPECT_NEAR(MeasureFrequency(wav, 1, first, last), c.rightHertz, c.rightHertz * 0.02);
    }
}

TEST_F(SoundManagerTest, VolumeScalesTheOutputAndStopSilencesIt) {
    const SoundId id = LoadId(u"Sounds/Loop");
    // Taken before Play and compared with a time taken after Stop, so the span covers the whole
    // sound.
    const auto started = std::chrono::steady_clock::now();
    Channel* channel = manager.Play(id, true, 1.0f);
    ASSERT_NE(channel, nullptr);
    EXPECT_FLOAT_EQ(channel->volume, 1.0f);
    EXPECT_TRUE(channel->looping);
    Wait(400);
    manager.SetVolume(channel, 0.25f);
    EXPECT_FLOAT_EQ(channel->volume, 0.25f);
    Wait(400);
    // Stop must hand the channel back at once, without waiting for a later Play to recycle it.
    const std::size_t freeBefore = manager.GetFreeChannelCount();
    manager.Stop(channel);
    const std::chrono::duration<double> played = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(manager.GetFreeChannelCount(), freeBefore + 1);
    EXPECT_EQ(manager.GetActiveChannelCount(), 0u);
    // Stop also puts the channel's own fields back to their defaults, so the 0.25 and the loop
    // flag do not stay behind.
    EXPECT_FLOAT_EQ(channel->volume, 1.0f);
    EXPECT_FALSE(channel->looping);
    // Keeps recording after the stop. A sound that went on would lengthen the span found below by
    // about 0.4 s.
    Wait(400);

    const WavData wav = FinishOutput();
    std::size_t first = 0;
    std::size_t last = 0;
    // The threshold has to lie below the quarter-volume part too, or the span would end where the
    // volume drops.
    ASSERT_TRUE(FindSound(wav, 500, first, last));
    // The looping sound lasted from Play to Stop, not to the end of the recording.
    const double seconds = static_cast<double>(last - first) / wav.rate;
    EXPECT_NEAR(seconds, played.count(), 0.05);
    // The sound lasts about 0.8 s and its volume changes near the middle, the fifth tenth. Tenths
    // 1 to 4 and 6 to 9 keep clear of the start, the change and the end, where timing is
    // uncertain.
    const std::size_t tenth = (last - first) / 10;
    const double loud = Rms(wav, 0, first + tenth, first + 4 * tenth);
    const double quiet = Rms(wav, 0, first + 6 * tenth, first + 9 * tenth);
    // A floor for the loud part, so that the ratio below is not taken between two stretches of
    // near silence.
    EXPECT_GT(loud, 2000.0);
    // Gain is linear in amplitude, so a quarter of the volume gives a quarter of the root mean
    // square.
    EXPECT_NEAR(quiet / loud, 0.25, 0.03);
}

TEST_F(SoundManagerTest, AllChannelsLoopingLeavesNoneForAnotherPlay) {
    const SoundId id = LoadId(u"Sounds/Loop");
    std::vector<Channel*> channels;
    for (int i = 0; i < SoundManager::kChannelCount; ++i) {
        Channel* channel = manager.Play(id, true, 0.01f);
        ASSERT_NE(channel, nullptr) << "play " << i;
        // Each new channel is compared with the earlier ones, so a channel handed out twice while
        // in use fails here.
        for (Channel* other : channels) {
            ASSERT_NE(other, channel);
        }
        channels.push_back(channel);
    }
    // A looping source does not end by itself, so there is no finished channel to recycle for this
    // request.
    EXPECT_EQ(manager.Play(id, false, 1.0f), nullptr);
    EXPECT_EQ(manager.GetActiveChannelCount(), 25u);

    // Stopping one frees exactly that one.
    manager.Stop(channels[7]);
    EXPECT_EQ(manager.Play(id, false, 1.0f), channels[7]);
    // Must follow at once: without looping, the sound on channel 7 ends after 10000 / 44100 s,
    // about 0.23 s, and its channel could then be recycled.
    EXPECT_EQ(manager.Play(id, false, 1.0f), nullptr);
}

TEST_F(SoundManagerTest, FinishedSoundsAreRecycledWhenNoChannelIsFree) {
    const SoundId blip = LoadId(u"Sounds/Blip");
    const SoundId loop = LoadId(u"Sounds/Loop");
    std::vector<Channel*> channels;
    // Leaves one of the 25 channels for the looping sound below.
    for (int i = 0; i < SoundManager::kChannelCount - 1; ++i) {
        channels.push_back(manager.Play(blip, false, 0.1f));
        ASSERT_NE(channels.back(), nullptr);
    }
    // A looping sound whose loop is switched off ends after its pass and is recycled too; the
    // channel still says it was started looping.
    Channel* looping = manager.Play(loop, true, 0.1f);
    ASSERT_NE(looping, nullptr);
    manager.StopLooping(looping);
    EXPECT_TRUE(looping->looping);
    // The 20 ms blips may have ended by now, but their channels do not count as free until a Play
    // finds none left.
    EXPECT_EQ(manager.GetFreeChannelCount(), 0u);
    channels.push_back(looping);

    ASSERT_TRUE(WaitUntilStopped(channels));
    Channel* channel = manager.Play(blip, false, 0.5f);
    ASSERT_NE(channel, nullptr);
    // The Play reclaimed every finished channel and not just the one it needed: 25 minus the one
    // now playing leaves 24 free.
    EXPECT_EQ(manager.GetActiveChannelCount(), 1u);
    EXPECT_EQ(manager.GetFreeChannelCount(), 24u);
    // The reused channel carries the new request's settings, with nothing left of the earlier 0.1
    // volume or loop flag.
    EXPECT_FLOAT_EQ(channel->volume, 0.5f);
    EXPECT_FALSE(channel->looping);
}

TEST_F(SoundManagerTest, StillPlayingSoundsAreNotRecycled) {
    // Half a second long, which must be enough for the 25 plays and the refused one to happen
    // while the first still sounds.
    const SoundId tone = LoadId(u"Sounds/Mono44k");
    std::vector<Channel*> channels;
    for (int i = 0; i < SoundManager::kChannelCount; ++i) {
        channels.push_back(manager.Play(tone, false, 0.01f));
        ASSERT_NE(channels.back(), nullptr);
    }
    EXPECT_EQ(manager.Play(tone, false, 0.01f), nullptr);
    ASSERT_TRUE(WaitUntilStopped(channels));
    EXPECT_NE(manager.Play(tone, false, 0.01f), nullptr);
}

TEST_F(SoundManagerTest, IdsOutsideTheLoadedSoundsAreRefusedAndLogged) {
    LoadId(u"Sounds/Blip");
    LoadId(u"Sounds/Loop");
    // Two sounds are loaded, so 0 and 1 are valid and 2 is the first id past the end. The -1 must
    // be refused and logged as a negative number, not as a huge unsigned one.
    const struct {
        int id;
        std::string logged;
    } cases[] = {{2, "Sound Manager - Sound id out of bounds - 2"},
                 {-1, "Sound Manager - Sound id out of bounds - -1"},
                 {1000, "Sound Manager - Sound id out of bounds - 1000"}};
    for (const auto& c : cases) {
        TestLog log;
        EXPECT_EQ(manager.Play(static_cast<SoundId>(c.id), false, 1.0f), nullptr);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Contents();
    }
    EXPECT_EQ(manager.GetActiveChannelCount(), 0u);
}

TEST_F(SoundManagerTest, EveryPlayRequestReachesTheTestObserverUntilItIsRemoved) {
    const SoundId blip = LoadId(u"Sounds/Blip");
    struct Request {
        SoundId id;
        bool loop;
        float volume;
    };
    std::vector<Request> heard;
    // The observer holds a reference to the local vector, so it must be removed before this test
    // returns.
    manager.SetPlayObserverForTesting([&heard](SoundId id, bool loop, float volume) {
        heard.push_back({id, loop, volume});
    });
    EXPECT_NE(manager.Play(blip, true, 0.25f), nullptr);
    // Refused requests are heard too: an id out of range, and any request of a silent manager.
    const SoundId unknown = static_cast<SoundId>(7);
    EXPECT_EQ(manager.Play(unknown, false, 1.0f), nullptr);
    manager.Shutdown();
    EXPECT_EQ(manager.Play(blip, false, 0.5f), nullptr);
    // Shutdown leaves the observer in place, so it has to be removed explicitly. The manager
    // outlives the test and would otherwise call into a vector that is gone.
    manager.SetPlayObserverForTesting(nullptr);
    EXPECT_EQ(manager.Play(blip, false, 0.75f), nullptr);

    // Of the four requests, the last came after the removal and must be missing.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].id, blip);
    EXPECT_TRUE(heard[0].loop);
    // Exact comparison works because the volume is passed on unchanged and 0.25 has an exact float
    // value.
    EXPECT_EQ(heard[0].volume, 0.25f);
    EXPECT_EQ(heard[1].id, unknown);
    EXPECT_FALSE(heard[1].loop);
    EXPECT_EQ(heard[1].volume, 1.0f);
    EXPECT_EQ(heard[2].id, blip);
    EXPECT_EQ(heard[2].volume, 0.5f);
}

TEST_F(SoundManagerTest, AfterShutdownNothingPlaysUntilStartedAgain) {
    LoadId(u"Sounds/Blip");
    manager.Shutdown();
    EXPECT_FALSE(manager.IsReady());
    EXPECT_EQ(manager.GetSoundCount(), 0u);
    EXPECT_EQ(manager.Load(u"Sounds/Blip"), nullptr);
    TestLog log;
    // Id 0 was valid before the shutdown, but the sounds are gone, so it is now reported as out of
    // bounds.
    EXPECT_EQ(manager.Play(static_cast<SoundId>(0), false, 1.0f), nullptr);
    EXPECT_TRUE(log.Contains("Sound Manager - Sound id out of bounds - 0"));

    ASSERT_TRUE(manager.StartEngine());
    EXPECT_EQ(manager.GetFreeChannelCount(), 25u);
    const SoundId id = LoadId(u"Sounds/Blip");
    // Ids count from 0 again after a restart, so ids kept from before may name other sounds.
    EXPECT_EQ(SoundIndex(id), 0);
    EXPECT_NE(manager.Play(id, false, 1.0f), nullptr);
}

// A failed query reads as stopped here, the opposite of WaitUntilStopped, so the checks for
// playing or paused cannot pass by accident.
ALint SourceState(const Channel* channel) {
    ALint state = AL_STOPPED;
    alGetSourcei(channel->source, AL_SOURCE_STATE, &state);
    return state;
}

TEST_F(SoundManagerTest, PauseHoldsWhatPlaysAndResumePlaysItOn) {
    const SoundId loop = LoadId(u"Sounds/Loop");
    const SoundId blip = LoadId(u"Sounds/Blip");
    const SoundId tone = LoadId(u"Sounds/Mono44k");
    Channel* finished = manager.Play(blip, false, 0.1f);
    // This sound must have ended before the pause, to show later that a resume does not start it
    // again.
    ASSERT_TRUE(WaitUntilStopped({finished}));
    Channel* looping = manager.Play(loop, true, 0.1f);
    Channel* stopped = manager.Play(tone, false, 0.1f);
    ASSERT_EQ(SourceState(looping), AL_PLAYING);

    manager.PauseAll();
    manager.PauseAll();  // a second pause changes nothing
    EXPECT_TRUE(manager.IsPaused());
    EXPECT_EQ(SourceState(looping), AL_PAUSED);
    EXPECT_EQ(SourceState(stopped), AL_PAUSED);
    // A sound asked for during the pause gets its channel but waits for the resume, and nothing
    // takes the waiting channel for a finished one.
    Channel* waiting = manager.Play(tone, false, 0.1f);
    ASSERT_NE(waiting, nullptr);
    // Checks only that it is not playing, because a waiting source may be in either the initial or
    // the paused state.
    EXPECT_NE(SourceState(waiting), AL_PLAYING);
    EXPECT_FLOAT_EQ(waiting->volume, 0.1f);
    ALint offset = 0;
    alGetSourcei(looping->source, AL_SAMPLE_OFFSET, &offset);
    Wait(100);
    // Starts at -1, which no offset can be, so a failed query cannot pass as an unchanged
    // position.
    ALint offsetLater = -1;
    // In 100 ms a running source would advance about 4410 frames. That is less than the loop's
    // 10000, so it could not wrap round to the same offset.
    alGetSourcei(looping->source, AL_SAMPLE_OFFSET, &offsetLater);
    EXPECT_EQ(offsetLater, offset) << "the paused sound went on";
    // Stopped during the pause, a sound stays stopped.
    manager.Stop(stopped);
    // Counted after the stop, so the comparison at the end shows that resuming neither takes nor
    // frees a channel.
    const std::size_t active = manager.GetActiveChannelCount();

    manager.ResumeAll();
    EXPECT_FALSE(manager.IsPaused());
    EXPECT_EQ(SourceState(looping), AL_PLAYING);
    EXPECT_EQ(SourceState(waiting), AL_PLAYING);
    EXPECT_NE(SourceState(stopped), AL_PLAYING);
    EXPECT_EQ(SourceState(finished), AL_STOPPED) << "a sound that had ended played again";
    EXPECT_EQ(manager.GetActiveChannelCount(), active);
}

TEST_F(SoundManagerTest, MasterGainScalesEverySoundAndOutlivesARestart) {
    manager.SetMasterGain(0.3f);
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.3f);
    manager.Shutdown();
    ASSERT_TRUE(manager.StartEngine());
    // A new OpenAL context starts with a listener gain of 1, so StartEngine has to apply the kept
    // value again.
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.3f) << "a new start forgot the master gain";
    EXPECT_FLOAT_EQ(manager.GetMasterGain(), 0.3f);

    // What is heard: a loop at full master gain, then at a quarter.
    manager.SetMasterGain(1.0f);
    const SoundId id = LoadId(u"Sounds/Loop");
    Channel* channel = manager.Play(id, true, 1.0f);
    ASSERT_NE(channel, nullptr);
    Wait(400);
    // The listener's gain also acts on sources already playing, so the loop gets quieter without a
    // SetVolume of its own.
    manager.SetMasterGain(0.25f);
    Wait(400);
    manager.Stop(channel);
    const WavData wav = FinishOutput();
    std::size_t first = 0;
    std::size_t last = 0;
    ASSERT_TRUE(FindSound(wav, 500, first, last));
    // As in the volume test, the windows avoid both ends and the change in the middle, here a
    // change of master gain.
    const std::size_t tenth = (last - first) / 10;
    const double loud = Rms(wav, 0, first + tenth, first + 4 * tenth);
    const double quiet = Rms(wav, 0, first + 6 * tenth, first + 9 * tenth);
    EXPECT_GT(loud, 2000.0);
    EXPECT_NEAR(quiet / loud, 0.25, 0.03);
}

}  // namespace
