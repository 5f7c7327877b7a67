#pragma once

#include <memory>

#include "app/State.h"

// Holds the current screen and the running transition, runs the screen's operations once per
// frame and performs the switch a screen asks for.
//
// Ownership: the manager owns the current screen, the running transition and, from the moment it
// acts on a screen's request, the screen that request names. A screen or transition that was
// asked for but never became current is destroyed by the manager, in one place, when the switch
// is given up (Clear, SetState, or a transition that ends with the screen staying). A transition
// runs only while there is a current screen.
class StateManager {
public:
    StateManager() = default;
    ~StateManager();
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    // Makes s the current screen at once (initialising it and starting its own transition); the
    // manager owns s from now on. A switch the replaced screen asked for is given up, except that
    // s itself, when it is the screen asked for, is kept.
    void SetState(State* s);
    // Destroys the current screen together with a switch in progress or asked for: the
    // transitions and the screen it leads to. Afterwards there is no screen.
    void Clear();
    // One frame; false ends the main loop.
    bool Update(float dt);

    State* GetCurrent() const { return current.get(); }
    State::Transition* GetTransition() const { return transition.get(); }

private:
    // Takes over the screen the current one names in nextState, kept in next until it becomes
    // current; a screen taken over earlier that it no longer names is destroyed.
    void TakeNextState();
    // Gives up the current screen's switch: destroys the running transition, a transition the
    // current screen or the screen in next asked for, and the screen in next. The current screen
    // stays, asking for nothing.
    void DiscardSwitch();
    // Ends the running transition (clearing the screen's field that still names it) and runs
    // following instead, if any, without beginning it.
    void ReplaceTransition(State::Transition* following);
    // Owns t as the running transition and begins it.
    bool StartTransition(State::Transition* t);
    // Destroys the current screen and makes the screen in next current (null: none).
    bool SwitchToNext();
    bool Activate();

    std::unique_ptr<State> current;
    std::unique_ptr<State> next;
    std::unique_ptr<State::Transition> transition;
};
