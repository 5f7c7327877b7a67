#pragma once

#include "app/State.h"

class HighScoreContainer;
class IUIButton;
class IUIImage;

// The high-score screen: the framed panel with the LOCAL, TOP 100, MONTHLY and DAILY lists over
// the faint town arms, and a button back to the menu. The panel handles its tabs, fetches and
// list itself in the UI update; the screen only animates and watches the back button.
class StateViewHighScore : public State {
public:
    StateViewHighScore() = default;
    ~StateViewHighScore() override;

    bool Init() override;
    void Update(float dt) override;
    // The button and the panel rise from below the screen; the arms fade in.
    bool TransitionIn(float dt) override;
    // They drop away again; the arms fade out.
    bool TransitionOut(float dt) override;

    // Read access for tests and the scripted runs.
    HighScoreContainer* GetPanel() const { return panel; }

private:
    IUIButton* backButton = nullptr;
    IUIImage* arms = nullptr;
    HighScoreContainer* panel = nullptr;
};
