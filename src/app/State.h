#pragma once

// A screen of the game. Screens never switch directly: a screen writes the screen it wants next
// into nextState (itself means stay, null ends the game) and, for an animated switch, a
// transition into transition; the StateManager acts on both after the screen's Update. Both are
// newly created objects that the StateManager takes over when it acts on them (and destroys if
// the switch is given up); the screen never deletes them.
class State {
public:
    // A switch animation run by the StateManager between two screens.
    class Transition {
    public:
        // Called once when the transition starts; false ends the game.
        virtual bool Begin() = 0;
        // One frame; returns this while running, another transition to chain, or null when done.
        virtual Transition* Update(float dt) = 0;
        // Called once when Update returned something other than this; false ends the game.
        virtual bool End() = 0;
        // Transitions are owned and deleted through this base by the StateManager.
        virtual ~Transition() = default;
    };

    virtual ~State() = default;
    // One-time set-up when the screen becomes current; sets initialised to the result.
    virtual bool Init() { return false; }
    // The screen's logic for one frame; may set nextState and transition.
    virtual void Update(float /*dt*/) {}
    // One frame of the out-animation; true when finished.
    virtual bool TransitionOut(float /*dt*/) { return true; }
    // One frame of the in-animation; true when finished.
    virtual bool TransitionIn(float /*dt*/) { return true; }

    // Moves value one step of the shared slide towards target: the step time is min(dt, 0.05),
    // the element covers four times the remaining distance per second, and snaps onto the target
    // once within 1 pixel. Returns whether it has arrived.
    static bool SlideTowards(float& value, float target, float dt);

    bool initialised = false;
    bool animationDone = false;
    State* nextState = this;
    Transition* transition = nullptr;
};
