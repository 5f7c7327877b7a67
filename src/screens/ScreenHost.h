#pragma once

struct Channel;

// What the screens ask of the program that hosts them: the music cross-fade and the drawn mouse
// pointer. The Game is the host and registers itself for its lifetime; the screens reach it
// through this interface, so they need not know the program built on top of them.
class ScreenHost {
public:
    // The registered host. Screens driven on their own, without a program (unit tests), get a
    // host that does nothing.
    static ScreenHost& Get();
    // Makes host the registered one (null: none).
    static void Register(ScreenHost* host);

    // Starts a cross-fade from the playing music to channel over duration seconds.
    virtual void CrossfadeMusic(Channel* channel, float duration) = 0;
    // Shows or hides the drawn mouse pointer (the play screen's crosshair takes its place).
    virtual void ShowCursor() = 0;
    virtual void HideCursor() = 0;

    ScreenHost(const ScreenHost&) = delete;
    ScreenHost& operator=(const ScreenHost&) = delete;

protected:
    ScreenHost() = default;
    virtual ~ScreenHost() = default;
};
