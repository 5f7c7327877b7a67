#pragma once

#include <GL/gl.h>

#include "app/Types.h"
#include "engine/DrawLayer.h"
#include "engine/Sprite.h"

// One sprite drawn as the engine drew every sprite before it batched and trimmed them, kept as
// the reference for the engine's pixels: the layer's view matrix, the sprite's colour times
// tint, its translate, rotate and scale (by displayScale) on the GL matrix, and one four-corner
// strip over the whole quad. The caller binds the texture and sets filtering and blending, with
// the vertex and texture-coordinate arrays enabled. Header-only, so that a benchmark can use it
// without the test libraries.
inline void DrawSpriteAsWholeQuad(const Sprite& sprite, const Color& tint, float displayScale) {
    glLoadMatrixf(sprite.layer->viewMatrix);
    glColor4f(sprite.red * tint.r, sprite.green * tint.g, sprite.blue * tint.b,
              sprite.alpha * tint.a);
    glTranslatef(-sprite.centreX * displayScale, -sprite.centreY * displayScale, 1.0f);
    glRotatef(sprite.angle, 0.0f, 0.0f, 1.0f);
    glScalef(sprite.scaleX * displayScale, sprite.scaleY * displayScale, 1.0f);
    float uv[8];
    sprite.GetDrawnTextureCoordinates(displayScale, uv);
    glVertexPointer(2, GL_FLOAT, 0, sprite.vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, uv);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
