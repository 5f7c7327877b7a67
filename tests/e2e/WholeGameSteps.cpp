/*
 * Moves a running game from screen to screen with simulated mouse and keyboard input, polling
 * after a click until the next screen has arrived. The steps build on each other: the menu must
 * have arrived before OpenShop, and the shop must be current before StartRound or PlayLastRound. A
 * wrong screen or a timeout comes back as null or false, so the calling test decides how to fail.
 */
#include "e2e/WholeGameSteps.h"

#include <filesystem>

#include "app/WindowMessage.h"
#include "screens/StateGameComplete.h"
#include "screens/StateMenu.h"
#include "screens/StatePlay.h"
#include "screens/StatePreGame.h"
#include "ui/IUIButton.h"
#include "ui/IUIListViewer.h"
#include "ui/IUIText.h"
#include "ui/IUITextbox.h"
#include "weapons/GameSession.h"
#include "world/Crow.h"
#include "world/CrowManager.h"

namespace {

// A screen has arrived once its in-animation reported done and it runs its Update.
template <class Screen>
Screen* WaitForScreen(ScriptedRun& run, float maxSeconds) {
    const bool arrived = run.RunUntil(
        [&] {
            Screen* screen = run.CurrentScreenAs<Screen>();
            // Both conditions are needed: input sent while a transition is still set would come
            // before the screen runs its Update.
            return screen != nullptr && screen->animationDone &&
                   run.CurrentScreen()->transition == nullptr;
        },
        maxSeconds);
    return arrived ? run.CurrentScreenAs<Screen>() : nullptr;
}

}  // namespace

std::string ScreenshotFolder() {
    const std::filesystem::path folder = CROW_SCREENSHOT_DIR;
    std::filesystem::create_directories(folder);
    return folder.string();
}

bool WaitForMenu(ScriptedRun& run) {
    return WaitForScreen<StateMenu>(run, 10.0f) != nullptr;
}

bool ClickButton(ScriptedRun& run, const IUIButton* button) {
    if (button == nullptr) {
        return false;
    }
    // Aims at the middle: a corner of (100, 40) and a size of (80, 30) give a click at (140, 55).
    const Vector2 corner = button->GetPosition();
    const Vector2 size = button->GetSize();
    return run.Click(static_cast<int>(corner.x + size.x / 2),
                     static_cast<int>(corner.y + size.y / 2));
}

StatePreGame* WaitForShop(ScriptedRun& run) {
    return WaitForScreen<StatePreGame>(run, 15.0f);
}

StatePreGame* OpenShop(ScriptedRun& run) {
    auto* menu = run.CurrentScreenAs<StateMenu>();
    if (menu == nullptr || !ClickButton(run, menu->GetButton(0))) {
        return nullptr;
    }
    return WaitForScreen<StatePreGame>(run, 10.0f);
}

StatePlay* StartRound(ScriptedRun& run) {
    auto* shop = run.CurrentScreenAs<StatePreGame>();
    if (shop == nullptr || !ClickButton(run, shop->GetPlayButton())) {
        return nullptr;
    }
    StatePlay* round = WaitForScreen<StatePlay>(run, 15.0f);
    // The screen can arrive before its crows do, so a round counts as started only once the flock
    // has spawned.
    if (round == nullptr || !run.RunUntil([&] { return round->IsFlockSpawned(); }, 10.0f)) {
        return nullptr;
    }
    return round;
}

bool ShootUntilScored(ScriptedRun& run) {
    // Taken once for all shots, so a late hit from an earlier shot also ends the loop.
    const int before = GameSession::Get().score;
    for (int shot = 0; shot < 40; ++shot) {
        CrowManager& crows = CrowManager::Get();
        const Crow* target = nullptr;
        for (std::size_t i = 0; i < crows.GetActiveCount() && target == nullptr; ++i) {
            const Crow* crow = crows.GetActiveCrow(i);
            const Vector2 p = crow->GetPosition();
            // Keeps 20 pixels away from each edge of the 1024 by 768 screen; a crow already dying
            // is no target.
            if (!crow->IsDying() && p.x > 20 && p.x < 1004 && p.y > 20 && p.y < 748) {
                target = crow;
            }
        }
        if (target == nullptr) {
            return false;
        }
        // The position is copied before any frame runs, and the next shot searches for a target
        // again, because the active crows can change between frames.
        const Vector2 p = target->GetPosition();
        run.MouseMove(static_cast<int>(p.x), static_cast<int>(p.y));
        run.Step();
        if (!run.Click(static_cast<int>(p.x), static_cast<int>(p.y))) {
            return false;
        }
        if (run.RunUntil([&] { return GameSession::Get().score > before; }, 1.0f)) {
            return true;
        }
    }
    return false;
}

StateGameComplete* WaitForGameComplete(ScriptedRun& run) {
    return WaitForScreen<StateGameComplete>(run, 60.0f);
}

StateGameComplete* PlayLastRound(ScriptedRun& run) {
    if (StartRound(run) == nullptr) {
        return nullptr;
    }
    // Set while the round is running, so that the game ends after it instead of returning to the
    // shop.
    GameSession::Get().round = 19;
    if (!ShootUntilScored(run)) {
        return nullptr;
    }
    return WaitForGameComplete(run);
}

void TypeName(ScriptedRun& run, StateGameComplete& screen, const std::u16string& name) {
    IUITextbox* box = screen.GetNameBox();
    const Vector2 corner = box->GetPosition();
    const Vector2 size = box->GetSize();
    run.Click(static_cast<int>(corner.x + size.x / 2), static_cast<int>(corner.y + size.y / 2));
    // The length is read once, before the first Backspace: a box holding three characters gets
    // three key presses, an empty one none.
    for (std::size_t i = box->GetText().size(); i > 0; --i) {
        run.Key(kKeyBackspace);
    }
    run.Type(name);
    run.Step();
}

bool ListShows(const IUIListViewer& list, const std::u16string& text) {
    for (const IUIListViewer::Cell* cell : list.GetCells()) {
        for (const IUIText* shown : cell->texts) {
            // The whole text has to match; a cell that merely contains it does not count.
            if (shown->GetText() == text) {
                return true;
            }
        }
    }
    return false;
}
