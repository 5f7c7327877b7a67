#include "game/Game.h"

#include <algorithm>
#include <cmath>

#include "app/InputManager.h"
#include "engine/GraphicsEngine.h"
#include "engine/SoundManager.h"
#include "highscores/PendingScores.h"
#include "screens/FirstScreen.h"
#include "ui/Cursor.h"
#include "ui/IUIImage.h"
#include "ui/SoundLevelIndicator.h"
#include "ui/UIRoot.h"
#include "world/WorldSetup.h"

Game& Game::Get() {
    static Game instance;
    return instance;
}

Game::Game() {
    // The engine and the UI root must outlive the Game, whose scene lives in them.
    GraphicsEngine::Get();
    UIRoot::Get();
    ScreenHost::Register(this);
    // The sound manager is looked up at each call, so constructing the Game does not create it.
    music.stop = [](Channel* channel) { SoundManager::Get().Stop(channel); };
    music.setVolume = [](Channel* channel, float volume) {
        SoundManager::Get().SetVolume(channel, volume);
    };
    music.volume = [](Channel* channel) { return channel != nullptr ? channel->volume : 0.0f; };
}

Game::~Game() {
    Teardown();
    ScreenHost::Register(nullptr);
}

void Game::Teardown() {
    stateManager.Clear();
    delete soundLevel;
    soundLevel = nullptr;
    if (cursor != nullptr) {
        UIRoot::Get().DeleteChild(cursor);
        cursor = nullptr;
    }
    if (background != nullptr) {
        UIRoot::Get().DeleteChild(background);
        background = nullptr;
    }
}

bool Game::Setup() {
    GraphicsEngine& engine = GraphicsEngine::Get();

    background = new IUIImage(u"Graphics/Gradient.png", 1, 0.0f, 0.0f);
    background->SetSize(engine.screenWidth, engine.screenHeight);
    background->SetTextureRect(0.0f, 0.0f, 2.0f, 768.0f);

    if (!SetupWorld()) {
        return false;
    }

    soundLevel = new SoundLevelIndicator;

    cursor = new Cursor(u"Graphics/Cursor.png", 70, 0.0f, 0.0f);
    cursor->SetTextureRect(0.0f, 0.0f, 32.0f, 32.0f);
    cursor->SetSize(32.0f, 32.0f);

    stateManager.SetState(CreateFirstScreen());

    musicChannel = SoundManager::Get().Play(SoundId::Menu, true, 0.5f);
    return !engine.textureLoadFailed;
}

bool Game::Update(float dt) {
    // A button change held back for this update is delivered before anything reads the touches.
    InputManager::Get().BeginUpdate();
    // The music's cross-fade is a timer like the round's: it waits while a pause holds the sound.
    if (!SoundManager::Get().IsPaused()) {
        AdvanceCrossfade(dt);
    }
    const float t = std::min(std::fabs(dt), 0.5f);
    // Real frame time, whatever a paused round holds still.
    if (soundLevel != nullptr) {
        soundLevel->Update(t);
    }
    UpdateUI(t);
    // Queued games go out in the background, whatever screen is up.
    PendingScores::Get().Update();
    return stateManager.Update(t);
}

void Game::AdvanceCrossfade(float dt) {
    if (musicChannel == nullptr || nextMusicChannel == nullptr) {
        return;
    }
    fadeElapsed = std::min(fadeElapsed + dt, fadeDuration);
    // A fade of no length is complete at once (rather than dividing zero by zero).
    const float f = fadeDuration > 0.0f ? fadeElapsed / fadeDuration : 1.0f;
    // The exact comparison works because the elapsed time is capped at the duration, and a number
    // divided by itself is 1. Before that, with a volume of 0.5 and 0.5 s of a 2 s fade gone, f is
    // 0.25: the old channel gets 0.375 and the new one 0.125.
    if (f == 1.0f) {
        music.stop(musicChannel);
        music.setVolume(nextMusicChannel, musicVolume);
        musicChannel = nextMusicChannel;
        nextMusicChannel = nullptr;
    } else {
        music.setVolume(musicChannel, (1.0f - f) * musicVolume);
        music.setVolume(nextMusicChannel, musicVolume * f);
    }
}

void Game::CrossfadeMusic(Channel* channel, float duration) {
    if (channel == nullptr) {
        return;
    }
    // A fade is still running: its outgoing channel stops and its incoming one becomes the
    // outgoing one. musicVolume is not measured again, because the incoming channel has so far
    // reached only part of it.
    if (nextMusicChannel != nullptr) {
        music.stop(musicChannel);
        musicChannel = nextMusicChannel;
        fadeElapsed = 0.0f;
        fadeDuration = duration;
        nextMusicChannel = channel;
        return;
    }
    nextMusicChannel = channel;
    musicVolume = music.volume(musicChannel);
    fadeElapsed = 0.0f;
    fadeDuration = duration;
}

void Game::ShowSoundLevel(float volume, bool muted) {
    if (soundLevel != nullptr) {
        soundLevel->Show(volume, muted);
    }
}

void Game::ShowCursor() {
    if (cursor != nullptr) {
        cursor->Show();
    }
}

void Game::HideCursor() {
    if (cursor != nullptr) {
        cursor->Hide();
    }
}

void Game::SetMusicControlsForTesting(MusicControls controls) {
    music = std::move(controls);
}
