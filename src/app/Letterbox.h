#pragma once

#include <array>

// A rectangle of real pixels of the window.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

// Where the game's 1024x768 picture goes in a window of any size: scaled as large as it fits with
// its aspect kept, centred, with black bars on the two sides that are left over. The window is
// measured twice, because a HiDPI display gives it more drawable pixels than the points that
// mouse positions come in: the viewport and the bars are in drawable pixels, mouse positions in
// window points.
class Letterbox {
public:
    static constexpr int kGameWidth = 1024;
    static constexpr int kGameHeight = 768;

    // A window of exactly the game's size: the picture fills it.
    Letterbox() = default;
    Letterbox(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // The picture in drawable pixels, from the drawable's bottom-left corner as OpenGL counts.
    PixelRect Viewport() const;
    // The up to four bars around the picture (left, right, bottom, top) in the same coordinates;
    // a bar the picture leaves no room for is empty.
    std::array<PixelRect, 4> Bars() const;
    // A mouse position in window points as a game pixel; positions on a bar land on the nearest
    // edge of the picture.
    void ToGame(int windowX, int windowY, int& gameX, int& gameY) const;

private:
    // The picture in a window of that size, from its top-left corner.
    static PixelRect Fit(int width, int height);

    int drawableWidth = kGameWidth;
    int drawableHeight = kGameHeight;
    PixelRect windowPicture{0, 0, kGameWidth, kGameHeight};
    PixelRect drawablePicture{0, 0, kGameWidth, kGameHeight};
};
