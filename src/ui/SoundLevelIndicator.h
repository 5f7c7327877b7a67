#pragma once

#include <cstdint>
#include <string>

class IUIImage;
class IUIText;

// What a sound key did, shown for a moment on any screen: a small plate in the top-right corner
// with a loudspeaker and the master volume as ten segments and a percentage, or a silenced
// loudspeaker and "Muted". It lies above every screen's plates (the pause plate included) and
// below the pointer, takes no clicks, and fades out by the frame time it is given, which the
// program passes on unscaled, so that a paused round does not hold it on screen.
class SoundLevelIndicator {
public:
    // Fully drawn this long after a key, then fading out over kFadeSeconds.
    static constexpr float kHoldSeconds = 1.2f;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr std::uint32_t kPlateLayer = 65;
    static constexpr std::uint32_t kBarLayer = 66;
    static constexpr std::uint32_t kPartLayer = 67;
    static constexpr float kPlateX = 792.0f;
    static constexpr float kPlateY = 12.0f;

    // Built hidden.
    SoundLevelIndicator();
    // Deletes its elements through the UI tree.
    ~SoundLevelIndicator();
    SoundLevelIndicator(const SoundLevelIndicator&) = delete;
    SoundLevelIndicator& operator=(const SoundLevelIndicator&) = delete;

    // Shows the level (0-1, drawn in tenths) or "Muted" from now on, fully drawn.
    void Show(float volume, bool muted);
    // Advances the fade by dt seconds of real time; hides it once faded.
    void Update(float dt);

    bool IsShown() const { return shown; }
    // How strongly it is drawn, 0-1.
    float GetOpacity() const;
    const IUIText* GetLevelText() const { return levelText; }
    const IUIImage* GetPlate() const { return plate; }

    // The words for a level: "Muted", or the percentage ("60%").
    static std::u16string LevelWords(float volume, bool muted);

private:
    void ApplyOpacity();
    void SetVisible(bool visible);

    IUIImage* plate;
    IUIImage* speaker;
    IUIImage* unlit;
    IUIImage* lit;
    IUIText* levelText;
    bool shown = false;
    bool muted = false;
    float elapsed = 0.0f;
};
