#include "app/Letterbox.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Game pixel of a window coordinate along one axis: the centre of window point p lies at p + 0.5,
// and the picture spans `size` points from `start` for `gameSize` game pixels.
int ToGameAxis(int p, int start, int size, int gameSize) {
    if (size <= 0) {
        return 0;
    }
    const double game = std::floor((p - start + 0.5) * gameSize / size);
    return static_cast<int>(std::clamp(game, 0.0, gameSize - 1.0));
}

}  // namespace

Letterbox::Letterbox(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight)
    : drawableWidth(std::max(drawableWidth, 0)),
      drawableHeight(std::max(drawableHeight, 0)),
      windowPicture(Fit(windowWidth, windowHeight)),
      drawablePicture(Fit(drawableWidth, drawableHeight)) {}

PixelRect Letterbox::Fit(int width, int height) {
    if (width <= 0 || height <= 0) {
        return PixelRect{};
    }
    const std::int64_t w = width;
    const std::int64_t h = height;
    PixelRect picture;
    if (w * kGameHeight >= h * kGameWidth) {
        // Wider than 4:3: full height, bars left and right.
        picture.height = height;
        picture.width = static_cast<int>((h * kGameWidth + kGameHeight / 2) / kGameHeight);
    } else {
        // Taller: full width, bars above and below.
        picture.width = width;
        picture.height = static_cast<int>((w * kGameHeight + kGameWidth / 2) / kGameWidth);
    }
    picture.x = (width - picture.width) / 2;
    picture.y = (height - picture.height) / 2;
    return picture;
}

PixelRect Letterbox::Viewport() const {
    const PixelRect& p = drawablePicture;
    return PixelRect{p.x, drawableHeight - p.y - p.height, p.width, p.height};
}

std::array<PixelRect, 4> Letterbox::Bars() const {
    const PixelRect v = Viewport();
    const int right = v.x + v.width;
    const int top = v.y + v.height;
    return {PixelRect{0, 0, v.x, drawableHeight},
            PixelRect{right, 0, drawableWidth - right, drawableHeight},
            PixelRect{v.x, 0, v.width, v.y}, PixelRect{v.x, top, v.width, drawableHeight - top}};
}

void Letterbox::ToGame(int windowX, int windowY, int& gameX, int& gameY) const {
    const PixelRect& p = windowPicture;
    gameX = ToGameAxis(windowX, p.x, p.width, kGameWidth);
    gameY = ToGameAxis(windowY, p.y, p.height, kGameHeight);
}
