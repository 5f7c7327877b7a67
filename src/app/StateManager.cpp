#include "app/StateManager.h"

StateManager::~StateManager() {
    Clear();
}

void StateManager::Clear() {
    // A transition the screen asked for but that never started is still the screen's.
    if (current != nullptr && current->transition != nullptr && current->transition != transition) {
        delete current->transition;
    }
    delete transition;
    transition = nullptr;
    // The screen a running switch leads to is only reachable through the current one.
    if (current != nullptr && current->nextState != nullptr && current->nextState != current) {
        delete current->nextState;
    }
    delete current;
    current = nullptr;
}

void StateManager::SetState(State* s) {
    if (s == current) {
        return;
    }
    delete current;
    current = s;
    if (s == nullptr || s->initialised) {
        return;
    }
    if (!s->Init()) {
        delete s;
        current = nullptr;
        return;
    }
    if (s->transition != nullptr) {
        transition = s->transition;
        if (!transition->Begin()) {
            delete transition;
            transition = nullptr;
            s->transition = nullptr;
            delete s;
            current = nullptr;
        }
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
        if (current->nextState == current) {
            return true;
        }
        if (current->transition != nullptr) {
            transition = current->transition;
            return transition->Begin();
        }
        State* next = current->nextState;
        delete current;
        current = next;
        if (current == nullptr) {
            return true;
        }
        return Activate();
    }

    if (current != nullptr && current->TransitionOut(dt) && current->nextState != nullptr) {
        current->nextState->TransitionIn(dt);
    }
    State::Transition* result = transition->Update(dt);
    if (result == transition) {
        return true;
    }
    if (!transition->End()) {
        return false;
    }
    if (current != nullptr && current->transition == transition) {
        current->transition = nullptr;
    }
    delete transition;
    transition = result;
    if (transition != nullptr) {
        return transition->Begin();
    }
    if (current == nullptr || current->nextState == nullptr) {
        return false;
    }
    if (current->nextState == current) {
        current->transition = nullptr;
        return true;
    }
    State* next = current->nextState;
    delete current;
    current = next;
    return Activate();
}

bool StateManager::Activate() {
    if (!current->initialised && !current->Init()) {
        return false;
    }
    if (current->transition != nullptr) {
        transition = current->transition;
        return transition->Begin();
    }
    return true;
}
