#include "app/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/ErrorLog.h"

void ShowMessageBox(const std::string& caption, const std::string& text) {
    const char* setting = std::getenv("CROW_NO_MESSAGE_BOX");
    if (setting != nullptr && std::strcmp(setting, "1") == 0) {
        ErrorLog::Log("Message box - " + caption + " - " + text);
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return;
    }
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) !=
        0) {
        // No way to show a box (no display, no fonts): the log still tells what happened.
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
}
