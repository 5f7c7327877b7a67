#include "app/StateManager.h"

#include <utility>

StateManager::~StateManager() {
    Clear();
}

void StateManager::Clear() {
    if (current == nullptr) {
        return;
    }
    TakeNextState();
    DiscardSwitch();
    current.reset();
}

void StateManager::SetState(State* s) {
    if (s == current.get()) {
        return;
    }
    std::unique_ptr<State> shown(s);
    if (current != nullptr) {
        TakeNextState();
        if (next.get() == s) {
            // Shown at once instead of after the switch: no longer part of it.
            static_cast<void>(next.release());
        }
        DiscardSwitch();
    }
    current = std::move(shown);
    if (current == nullptr || current->initialised) {
        return;
    }
    if (!current->Init() ||
        (current->transition != nullptr && !StartTransition(current->transition))) {
        Clear();
    }
}

bool StateManager::Update(float dt) {
    if (transition == nullptr) {
        if (current == nullptr) {
            return false;
        }
        if (!current->TransitionIn(dt)) {
            return true;
        }
        current->Update(dt);
        if (current->nextState == current.get()) {
            return true;
        }
        TakeNextState();
        if (current->transition != nullptr) {
            // The switch waits until the transition ends; the current screen stays.
            return StartTransition(current->transition);
        }
        return SwitchToNext();
    }

    if (current->TransitionOut(dt) && current->nextState != nullptr) {
        current->nextState->TransitionIn(dt);
    }
    State::Transition* result = transition->Update(dt);
    if (result == transition.get()) {
        return true;
    }
    // Owned at once, so that a chained transition is destroyed if End fails before it begins.
    std::unique_ptr<State::Transition> following(result);
    if (!transition->End()) {
        return false;
    }
    ReplaceTransition(following.release());
    if (transition != nullptr) {
        return transition->Begin();
    }
    TakeNextState();
    if (current->nextState == nullptr) {
        return false;
    }
    if (current->nextState == current.get()) {
        DiscardSwitch();
        return true;
    }
    return SwitchToNext();
}

void StateManager::TakeNextState() {
    State* asked = current->nextState == current.get() ? nullptr : current->nextState;
    if (asked != next.get()) {
        next.reset(asked);
    }
}

void StateManager::DiscardSwitch() {
    ReplaceTransition(nullptr);
    // What is left in the fields was asked for and never started.
    delete std::exchange(current->transition, nullptr);
    if (next != nullptr) {
        delete std::exchange(next->transition, nullptr);
        next.reset();
    }
    current->nextState = current.get();
}

void StateManager::ReplaceTransition(State::Transition* following) {
    if (current != nullptr && current->transition == transition.get()) {
        current->transition = nullptr;
    }
    transition.reset(following);
}

bool StateManager::StartTransition(State::Transition* t) {
    // The screen's field keeps naming the transition while it runs.
    transition.reset(t);
    return transition->Begin();
}

bool StateManager::SwitchToNext() {
    current = std::move(next);
    return current == nullptr || Activate();
}

bool StateManager::Activate() {
    if (!current->initialised && !current->Init()) {
        return false;
    }
    return current->transition == nullptr || StartTransition(current->transition);
}
