#include "game/WindowProcedure.h"

#include "app/InputManager.h"
#include "app/Platform.h"
#include "app/WindowMessage.h"
#include "ui/IUITextbox.h"
#include "ui/UIRoot.h"

void WindowProcedure(std::uint32_t code, std::uint64_t first, std::uint64_t second) {
    InputManager::Get().HandleMessage(code, first, second);
    if (code == kMsgDestroy) {
        Platform::PostQuit();
        return;
    }
    if ((code == kMsgKeyDown || code == kMsgChar) && focusedTextbox != nullptr) {
        focusedTextbox->HandleKey(code, first);
    }
}
