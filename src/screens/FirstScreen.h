#pragma once

#include "app/State.h"

// The screen the game starts on (the main menu), created by Game::Setup.
State* CreateFirstScreen();
