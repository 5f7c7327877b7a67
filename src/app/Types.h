#pragma once

// Plain value records shared by every subsystem. Positions and sizes are in virtual pixels of the
// 1024x768 screen, origin top-left, x to the right, y downwards.

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;
};

// A rectangle; texture rectangles are in texture pixels from the image's top-left corner, and a
// negative width draws the rectangle mirrored.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Red, green, blue, alpha, each 0 to 1. Opaque white is the default.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// A place where a crow can sit; a scale below 0 means there is no point.
struct SpawnPoint {
    float x = 0.0f;
    float y = 0.0f;
    float scale = -1.0f;
};

// How a hit crow dies, 0 to 6.
using DeathKind = int;
