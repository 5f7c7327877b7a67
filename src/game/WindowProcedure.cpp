/*
 * Passes each window message down a fixed chain: input state, quit, focused text box, then the
 * game's own keys or the pause on lost focus. An early return ends the chain, so the order decides
 * who gets a key.
 */
#include "game/WindowProcedure.h"

#include "app/InputManager.h"
#include "app/Platform.h"
#include "app/WindowMessage.h"
#include "game/Game.h"
#include "game/SoundKeys.h"
#include "screens/StatePlay.h"
#include "ui/IUITextbox.h"
#include "ui/UIRoot.h"

namespace {

// The round being played, or null when the current screen is another one (only a round pauses).
StatePlay* CurrentRound() {
    return dynamic_cast<StatePlay*>(Game::Get().GetStateManager().GetCurrent());
}

void HandleGameKey(std::uint32_t code) {
    if (code == kKeyEscape || code == 'P') {
        if (StatePlay* round = CurrentRound()) {
            round->TogglePause();
        }
        // Returns even when no round is on screen, so these two keys never reach the sound keys.
        return;
    }
    SoundKeys& keys = SoundKeys::Get();
    if (keys.HandleKeyDown(code)) {
        Game::Get().ShowSoundLevel(keys.GetSettings().volume, keys.GetSettings().muted);
    }
}

}  // namespace

void WindowProcedure(std::uint32_t code, std::uint64_t first, std::uint64_t second) {
    InputManager::Get().HandleMessage(code, first, second);
    if (code == kMsgDestroy) {
        Platform::PostQuit();
        return;
    }
    // Only key messages stop here: typing a P cannot pause, yet a focus loss still reaches the
    // round.
    if ((code == kMsgKeyDown || code == kMsgChar) && focusedTextbox != nullptr) {
        focusedTextbox->HandleKey(code, first);
        return;
    }
    if (code == kMsgKeyDown) {
        HandleGameKey(static_cast<std::uint32_t>(first));
    } else if (code == kMsgFocusLost) {
        if (StatePlay* round = CurrentRound()) {
            // Toggling here would resume a round that was already paused.
            round->Pause();
        }
    }
}
