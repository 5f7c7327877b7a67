// The sound keys through the real window procedure: the settings file of the last run sets the
// master gain at start-up; M mutes and unmutes, - and + step the volume, and each change reaches
// the listener gain at once and the settings file and shows on the sound-level indicator, which
// fades by frame time even in a paused round; while the name box has the keyboard (from the
// start of the game-complete screen) the same keys type into the name and leave the sound alone.
#include <AL/al.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "app/WindowMessage.h"
#include "e2e/ScriptedRunTest.h"
#include "e2e/WholeGameSteps.h"
#include "engine/SoundManager.h"
#include "game/Game.h"
#include "screens/StateGameComplete.h"
#include "screens/StatePlay.h"
#include "ui/IUIText.h"
#include "ui/IUITextbox.h"
#include "ui/SoundLevelIndicator.h"
#include "ui/UIRoot.h"
#include "weapons/GameSession.h"

namespace {

float ListenerGain() {
    ALfloat gain = -1.0f;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A key as the keyboard gives it: the key-down and, for a key that types, its character.
void Press(ScriptedRun& game, std::uint32_t code, char16_t character) {
    game.Key(code);
    game.Type(std::u16string(1, character));
}

class SoundKeysInGame : public ScriptedRunTest {};

TEST_F(SoundKeysInGame, KeysSetTheMasterGainAndTheFileButNotWhileANameIsTyped) {
    ScriptedRunOptions options;
    options.settings = "volume=0.50\nmuted=0\n";
    ScriptedRun* game = StartRun(options);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(SoundManager::Get().IsReady());
    EXPECT_FLOAT_EQ(ListenerGain(), 0.5f) << "the last run's volume was not applied";
    ASSERT_TRUE(WaitForMenu(*game));

    const struct {
        std::uint32_t code;
        char16_t character;
        float gain;
        const char* file;
        const char16_t* shown;
    } steps[] = {
        {'M', u'm', 0.0f, "volume=0.50\nmuted=1\n", u"Muted"},
        {'M', u'm', 0.5f, "volume=0.50\nmuted=0\n", u"50%"},
        {kKeyMinus, u'-', 0.4f, "volume=0.40\nmuted=0\n", u"40%"},
        {kKeyPlus, u'+', 0.5f, "volume=0.50\nmuted=0\n", u"50%"},
        {kKeyPlus, u'=', 0.6f, "volume=0.60\nmuted=0\n", u"60%"},
    };
    const SoundLevelIndicator& indicator = *Game::Get().GetSoundLevelIndicator();
    EXPECT_FALSE(indicator.IsShown());
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << "key " << step.code);
        Press(*game, step.code, step.character);
        ASSERT_TRUE(game->Step());
        EXPECT_FLOAT_EQ(ListenerGain(), step.gain);
        const std::string file = ReadFile(game->SettingsPath());
        EXPECT_NE(file.find(step.file), std::string::npos) << file;
        EXPECT_TRUE(indicator.IsShown());
        EXPECT_EQ(indicator.GetLevelText()->GetText(), step.shown);
    }
    game->SaveScreenshot(ScreenshotFolder() + "/sound-level.png");
    ASSERT_TRUE(game->RunUntil([&] { return !indicator.IsShown(); }, 5.0f));

    // In a paused round the indicator still goes away.
    ASSERT_NE(OpenShop(*game), nullptr);
    StatePlay* round = StartRound(*game);
    ASSERT_NE(round, nullptr);
    game->Key('P');
    ASSERT_TRUE(game->Step());
    ASSERT_TRUE(round->IsPaused());
    Press(*game, kKeyMinus, u'-');
    ASSERT_TRUE(game->Step());
    EXPECT_TRUE(indicator.IsShown());
    EXPECT_EQ(indicator.GetLevelText()->GetText(), u"50%");
    game->SaveScreenshot(ScreenshotFolder() + "/sound-level-paused.png");
    EXPECT_TRUE(game->RunUntil([&] { return !indicator.IsShown(); }, 5.0f));
    EXPECT_TRUE(round->IsPaused());
    Press(*game, kKeyPlus, u'+');
    game->Key('P');
    ASSERT_TRUE(game->Step());
    ASSERT_FALSE(round->IsPaused());

    // To the name box at the end of a game: on to the last round's end.
    GameSession::Get().round = 19;
    ASSERT_TRUE(ShootUntilScored(*game));
    StateGameComplete* complete = WaitForGameComplete(*game);
    ASSERT_NE(complete, nullptr);
    // The name box has the keyboard before any click: M types over the selected name.
    ASSERT_EQ(focusedTextbox, complete->GetNameBox());
    ASSERT_TRUE(game->RunUntil([&] { return !indicator.IsShown(); }, 5.0f));
    Press(*game, 'M', u'M');
    ASSERT_TRUE(game->Step());
    EXPECT_EQ(complete->GetNameBox()->GetText(), u"M");
    EXPECT_FLOAT_EQ(ListenerGain(), 0.6f) << "M muted the sound while the name was typed";
    EXPECT_FALSE(indicator.IsShown());
    TypeName(*game, *complete, u"Tom");
    ASSERT_EQ(focusedTextbox, complete->GetNameBox()) << "the name box should have the keyboard";
    const std::string before = ReadFile(game->SettingsPath());
    for (const auto& typed : {std::pair{'M', u'm'}, std::pair{'-', u'-'}, std::pair{'+', u'+'}}) {
        Press(*game, static_cast<std::uint32_t>(typed.first), typed.second);
        ASSERT_TRUE(game->Step());
        EXPECT_FLOAT_EQ(ListenerGain(), 0.6f) << "the key " << typed.first << " changed the gain";
        EXPECT_EQ(ReadFile(game->SettingsPath()), before);
    }
    EXPECT_EQ(complete->GetNameBox()->GetText(), u"Tomm-+");

    // Enter ends the typing; M is the sound key again.
    game->Key(kKeyEnter);
    ASSERT_TRUE(game->Step());
    ASSERT_EQ(focusedTextbox, nullptr);
    Press(*game, 'M', u'm');
    ASSERT_TRUE(game->Step());
    EXPECT_FLOAT_EQ(ListenerGain(), 0.0f);
    EXPECT_EQ(complete->GetNameBox()->GetText(), u"Tomm-+");
    EXPECT_EQ(indicator.GetLevelText()->GetText(), u"Muted");
    game->SaveScreenshot(ScreenshotFolder() + "/sound-muted.png");
    EXPECT_TRUE(game->ErrorLogLines().empty());
}

}  // namespace
