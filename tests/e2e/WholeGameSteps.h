#pragma once

#include <string>

#include "e2e/ScriptedRun.h"

class IUIButton;
class IUIListViewer;
class StateGameComplete;
class StatePlay;
class StatePreGame;

// Steps of a whole game shared by the scripted game tests. Each waits (in game time, bounded)
// for what it needs and returns false or null when it did not come.

// The folder the screenshots of this build go to (made when missing).
std::string ScreenshotFolder();
// Runs until the menu is current and has finished sliding in.
bool WaitForMenu(ScriptedRun& run);
// Clicks the middle of a button as a player would.
bool ClickButton(ScriptedRun& run, const IUIButton* button);
// Runs until the shop is current and has arrived (after the scroll from a round, too).
StatePreGame* WaitForShop(ScriptedRun& run);
// From the menu: "New game", then waits until the shop has arrived.
StatePreGame* OpenShop(ScriptedRun& run);
// From the shop: "Start", then waits until the round has arrived and its flock sits.
StatePlay* StartRound(ScriptedRun& run);
// Aims at perched (or flying) crows on screen, as the game reports them, and shoots until the
// score rises.
bool ShootUntilScored(ScriptedRun& run);
// Runs until the game-complete screen is current and has arrived.
StateGameComplete* WaitForGameComplete(ScriptedRun& run);
// From the shop: starts a round as the last of the game, shoots until it scores and waits for the
// game-complete screen once the flock has gone.
StateGameComplete* PlayLastRound(ScriptedRun& run);
// Clicks into the name box, clears it with Backspace and types the name.
void TypeName(ScriptedRun& run, StateGameComplete& screen, const std::u16string& name);
// Whether any cell of the list shows exactly this text.
bool ListShows(const IUIListViewer& list, const std::u16string& text);
