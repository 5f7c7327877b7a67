#pragma once

#include <functional>

#include "app/StateManager.h"
#include "screens/ScreenHost.h"

class IUIImage;
class Cursor;
class SoundLevelIndicator;
struct Channel;

// The application object: the shared scene (sky, cursor), the music and its cross-fade, and the
// screen state machine. Nothing else lives here; each screen owns its own controls. It hosts the
// screens, which reach its music and cursor through ScreenHost.
class Game final : public ScreenHost {
public:
    static Game& Get();

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Builds the shared scene and the first screen and starts the menu music. False stops the
    // program (a texture failed to load).
    bool Setup();
    // One frame: advances the music cross-fade with dt as measured (unless the sound is
    // paused), then the sound-level indicator, the UI tree and the screens with |dt| limited to
    // 0.5 s. False ends the main loop.
    bool Update(float dt);
    // Starts a cross-fade from the playing music to channel over duration seconds.
    void CrossfadeMusic(Channel* channel, float duration) override;
    // Destroys the screens and the shared scene while the engines still run (before the context
    // goes away at shutdown).
    void Teardown();

    // Shows the sound level (0-1) or that the sound is muted for a moment, over any screen.
    void ShowSoundLevel(float volume, bool muted);
    const SoundLevelIndicator* GetSoundLevelIndicator() const { return soundLevel; }

    // The drawn mouse pointer; the play screen hides it while the crosshair takes its place.
    void ShowCursor() override;
    void HideCursor() override;

    StateManager& GetStateManager() { return stateManager; }
    Channel* GetMusicChannel() const { return musicChannel; }
    Channel* GetNextMusicChannel() const { return nextMusicChannel; }

    // How the cross-fade changes channels; the sound manager by default. Tests put fakes here.
    struct MusicControls {
        std::function<void(Channel*)> stop;
        std::function<void(Channel*, float)> setVolume;
        std::function<float(Channel*)> volume;
    };
    void SetMusicControlsForTesting(MusicControls controls);
    // Sets the playing music without starting a sound and drops any running fade (tests).
    void SetMusicChannelForTesting(Channel* channel) {
        musicChannel = channel;
        nextMusicChannel = nullptr;
        fadeElapsed = 0.0f;
        fadeDuration = 0.0f;
    }

private:
    Game();
    ~Game() override;

    void AdvanceCrossfade(float dt);

    IUIImage* background = nullptr;
    Cursor* cursor = nullptr;
    SoundLevelIndicator* soundLevel = nullptr;
    Channel* musicChannel = nullptr;
    Channel* nextMusicChannel = nullptr;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
    float musicVolume = 0.0f;
    StateManager stateManager;
    MusicControls music;
};
