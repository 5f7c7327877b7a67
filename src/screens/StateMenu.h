#pragma once

#include <array>

#include "app/State.h"

class Entity;
class IUIButton;
class IUIImage;
class IUIText;

// The main menu: the animated title, three image buttons (new game, high scores, quit) rising
// into the lower middle, the version text and four logos, over the live town on which crows keep
// landing and taking off at random. Leaves through the town scroll to the shop or to the
// high-score screen, or ends the program.
class StateMenu : public State {
public:
    StateMenu() = default;
    ~StateMenu() override;

    // Builds the layout, starts a new game session and puts 15 crows on the visible perches.
    bool Init() override;
    // Random take-offs and landings, the three buttons and the flock.
    void Update(float dt) override;
    // The title builds up, the buttons rise to y 568 and the logos fade in.
    bool TransitionIn(float dt) override;
    // The title breaks down, the buttons fall below the screen and the logos fade out.
    bool TransitionOut(float dt) override;

    // Read access for tests and the scripted runs.
    IUIButton* GetButton(int i) const { return buttons[i]; }

private:
    // Puts one crow on a random perch in view; false when no usable perch came up.
    bool PlaceCrow(bool resetWhenExhausted);
    // Starts the scroll to another screen and the title's break-down.
    void Leave(int piece);
    // New game: a seed of its own for the game's random sequence and the perches as listed.
    static void StartNewGame();
    void PlaceButtons(float y);
    void ShowTitleFrame(int frame);

    float takeOffTimer = 0.0f;
    std::array<IUIButton*, 3> buttons{};
    Entity* title = nullptr;
    IUIText* versionText = nullptr;
    IUIImage* arms = nullptr;
    IUIImage* townLogo = nullptr;
    IUIImage* studioLogo = nullptr;
    IUIImage* partnerLogo = nullptr;
};
