#pragma once

#include <cstdint>

// The window messages the platform layer hands to the window procedure, in the order they
// happened. For mouse messages the second parameter carries the client x in its low 16 bits and
// the client y in its high 16 bits; key-down carries the key code (Backspace 8, Enter 13) in the
// first parameter and a character message one UTF-16 code unit. The focus-lost message says that
// the window no longer receives the keyboard (the player switched to another window).
enum WindowMessage : std::uint32_t {
    kMsgDestroy = 0x0002,
    kMsgFocusLost = 0x0008,
    kMsgQuit = 0x0012,
    kMsgKeyDown = 0x0100,
    kMsgChar = 0x0102,
    kMsgMouseMove = 0x0200,
    kMsgLeftButtonDown = 0x0201,
    kMsgLeftButtonUp = 0x0202,
    kMsgRightButtonDown = 0x0204,
    kMsgRightButtonUp = 0x0205,
};

// Key codes of key-down messages. Letters come as their upper case ('M', 'P'); the plus and
// minus keys of the main block and of the keypad both come as '+' and '-' (the key that carries
// '+' beside '=' too, so that no shift is needed).
constexpr std::uint32_t kKeyBackspace = 8;
constexpr std::uint32_t kKeyEnter = 13;
constexpr std::uint32_t kKeyEscape = 27;
constexpr std::uint32_t kKeyPlus = '+';
constexpr std::uint32_t kKeyMinus = '-';

// Packs client coordinates the way mouse messages carry them.
constexpr std::uint32_t PackMousePosition(int x, int y) {
    return (static_cast<std::uint32_t>(x) & 0xFFFFu) |
           ((static_cast<std::uint32_t>(y) & 0xFFFFu) << 16);
}
