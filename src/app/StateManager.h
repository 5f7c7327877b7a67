#pragma once

#include "app/State.h"

// Holds the current screen and the running transition, runs the screen's operations once per
// frame and performs the switch a screen asks for.
class StateManager {
public:
    StateManager() = default;
    ~StateManager();
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    // Makes s the current screen at once (initialising it and starting its own transition).
    void SetState(State* s);
    // Destroys the current screen together with a switch in progress: the running transition
    // and the screen it leads to. Afterwards there is no screen.
    void Clear();
    // One frame; false ends the main loop.
    bool Update(float dt);

    State* GetCurrent() const { return current; }
    State::Transition* GetTransition() const { return transition; }

private:
    bool Activate();

    State* current = nullptr;
    State::Transition* transition = nullptr;
};
