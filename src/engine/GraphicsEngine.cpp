#include "engine/GraphicsEngine.h"

#include <GL/gl.h>
#include <IL/il.h>
#include <IL/ilu.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/ErrorLog.h"
#include "app/InputManager.h"

namespace {

constexpr std::size_t kInitialPoolSize = 3000;
// A batch goes to GL in draws of at most 32 sprites (six corners each). Once a corner of a draw
// lies outside the view, Mesa's software pipeline passes the draw on in small pieces and goes
// over every vertex of the whole draw after each piece, so one long draw costs the square of its
// length; at 32 sprites a draw that stays small, and 1300 sprites still take only 41 draws.
constexpr GLsizei kVerticesPerDraw = 32 * 6;

// True (after logging) when the last GL call raised an error.
bool GLFailed(const char* message) {
    if (glGetError() == GL_NO_ERROR) {
        return false;
    }
    ErrorLog::Log(std::string("Graphics Engine - ") + message);
    return true;
}

bool ILFailed(const char* message) {
    if (ilGetError() == IL_NO_ERROR) {
        return false;
    }
    ErrorLog::Log(std::string("Graphics Engine - ") + message);
    return true;
}

}  // namespace

bool GraphicsEngine::SetTextureFilter(unsigned int which) {
    glTexParameteri(GL_TEXTURE_2D, which, GL_LINEAR);
    if (glGetError() == GL_NO_ERROR) {
        return true;
    }
    glTexParameteri(GL_TEXTURE_2D, which, GL_NEAREST);
    return glGetError() == GL_NO_ERROR;
}

GraphicsEngine& GraphicsEngine::Get() {
    static GraphicsEngine instance;
    return instance;
}

GraphicsEngine::GraphicsEngine() : viewMatrix{} {
    for (int i = 0; i < 4; ++i) {
        viewMatrix[i * 5] = 1.0f;
    }
    viewMatrix[12] = screenWidth / screenHeight;
    viewMatrix[13] = 1.0f;
}

GraphicsEngine::~GraphicsEngine() {
    for (auto& [name, texture] : textures) {
        glDeleteTextures(1, &texture->glName);
    }
    textures.clear();
    for (auto& [number, layer] : layers) {
        for (auto& [glName, batch] : layer->batches) {
            for (Sprite* sprite : batch.sprites) {
                sprite->layer = nullptr;
            }
        }
    }
    layers.clear();
    pool.clear();
}

bool GraphicsEngine::Init(int windowWidth, int windowHeight) {
    screenWidth = static_cast<float>(windowWidth);
    screenHeight = static_cast<float>(windowHeight);
    pixelToGL = 2.0f / screenHeight;
    displayScale = 1.0f;
    viewMatrix[12] = screenWidth / screenHeight;
    virtualWidth = 1024.0f;
    virtualHeight = 768.0f;
    textureLoadFailed = false;
    InputManager::Get().SetDisplayScale(displayScale);

    viewport = PixelRect{0, 0, static_cast<int>(screenWidth + 0.5f),
                         static_cast<int>(screenHeight + 0.5f)};
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    if (GLFailed("Couldn't set viewport")) {
        return false;
    }
    glMatrixMode(GL_PROJECTION);
    if (GLFailed("Couldn't set matrix mode projection")) {
        return false;
    }
    // x is mirrored here and mirrored back by the negated sprite translations in Render. The
    // identity first, so that a second Init does not stack a second projection on the first.
    const double aspect = static_cast<double>(screenWidth) / screenHeight;
    glLoadIdentity();
    glOrtho(aspect, -aspect, -1.0, 1.0, -1.0, 1.0);
    if (GLFailed("Couldn't set ortho")) {
        return false;
    }
    glMatrixMode(GL_MODELVIEW);
    if (GLFailed("Couldn't set matrix mode modelview")) {
        return false;
    }
    glLoadIdentity();
    if (GLFailed("Couldn't set identity matrix")) {
        return false;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (GLFailed("Couldn't set clear color")) {
        return false;
    }
    glDisable(GL_DEPTH_TEST);
    if (GLFailed("Couldn't disable depth test")) {
        return false;
    }
    glEnable(GL_BLEND);
    if (GLFailed("Couldn't enable blend")) {
        return false;
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (GLFailed("Couldn't set blend mode SRC_ALPHA - ONE_MINUS_SRC_ALPHA")) {
        return false;
    }
    if (!SetTextureFilter(GL_TEXTURE_MIN_FILTER)) {
        ErrorLog::Log("Graphics Engine - Couldn't set texture MIN filter");
        return false;
    }
    if (!SetTextureFilter(GL_TEXTURE_MAG_FILTER)) {
        ErrorLog::Log("Graphics Engine - Couldn't set texture MAG filter");
        return false;
    }

    pool.clear();
    pool.reserve(kInitialPoolSize);
    for (std::size_t i = 0; i < kInitialPoolSize; ++i) {
        pool.push_back(std::make_unique<Sprite>());
    }

    // Only the decoder and its utilities are started. Textures are uploaded here with plain GL
    // calls, so DevIL's GL toolkit (ILUT) is not used; linking it would also drag SDL 1.2 into
    // the process next to SDL 2.
    ilInit();
    if (ILFailed("Couldn't initialize DevIL 1")) {
        return false;
    }
    iluInit();
    if (ILFailed("Couldn't initialize DevIL 2")) {
        return false;
    }
    return true;
}

void GraphicsEngine::SetViewport(const PixelRect& rect) {
    // Set even when unchanged: a viewport call is where GL drivers look at the window's size, and
    // the window may have grown (to full screen) after the picture's place was measured.
    viewport = rect;
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void GraphicsEngine::Render() {
    glClearColor(clearRed, clearGreen, clearBlue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);

    for (const auto& [number, layer] : layers) {
        glBlendFunc(layer->blendSource, layer->blendDestination);
        // The layer's view, at the sprites' depth of 1; each sprite's own translation,
        // rotation and scale are applied to its corners on the CPU.
        glLoadMatrixf(layer->viewMatrix);
        glTranslatef(0.0f, 0.0f, 1.0f);
        for (const auto& [glName, batch] : layer->batches) {
            if (batch.visibleCount == 0) {
                continue;
            }
            glBindTexture(GL_TEXTURE_2D, glName);
            BuildBatchVertices(batch, layer->colorMultiplier);
            const BatchVertex* first = batchVertices.data();
            glVertexPointer(2, GL_FLOAT, sizeof(BatchVertex), &first->x);
            glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), &first->u);
            glColorPointer(4, GL_FLOAT, sizeof(BatchVertex), &first->r);
            const auto total = static_cast<GLsizei>(batchVertices.size());
            for (GLsizei start = 0; start < total; start += kVerticesPerDraw) {
                glDrawArrays(GL_TRIANGLES, start, std::min(kVerticesPerDraw, total - start));
            }
        }
    }

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void GraphicsEngine::BuildBatchVertices(const TextureBatch& batch, const Color& tint) {
    // The strip's two triangles, (0, 1, 2) and (2, 1, 3), as a list, so that quads can follow
    // one another in one draw call.
    constexpr int kCorners[6] = {0, 1, 2, 2, 1, 3};
    const float scale = displayScale;
    batchVertices.resize(static_cast<std::size_t>(batch.visibleCount) * 6);
    BatchVertex* out = batchVertices.data();
    for (std::uint32_t i = 0; i < batch.visibleCount; ++i) {
        const Sprite& sprite = *batch.sprites[i];
        // The matrix translate(-centre) * rotate(angle about z) * scale(scaleX, scaleY), with
        // the angle turned into radians the way GL does it.
        const float radians = static_cast<float>(sprite.angle * std::numbers::pi / 180.0);
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        const float sx = sprite.scaleX * scale;
        const float sy = sprite.scaleY * scale;
        const float xx = c * sx;
        const float xy = -s * sy;
        const float yx = s * sx;
        const float yy = c * sy;
        const float tx = -sprite.centreX * scale;
        const float ty = -sprite.centreY * scale;
        const float r = sprite.red * tint.r;
        const float g = sprite.green * tint.g;
        const float b = sprite.blue * tint.b;
        const float a = sprite.alpha * tint.a;
        float uv[8];
        sprite.GetDrawnTextureCoordinates(scale, uv);
        for (const int corner : kCorners) {
            const float vx = sprite.vertices[corner * 2];
            const float vy = sprite.vertices[corner * 2 + 1];
            *out++ = BatchVertex{xx * vx + xy * vy + tx,
                                 yx * vx + yy * vy + ty,
                                 uv[corner * 2],
                                 uv[corner * 2 + 1],
                                 r,
                                 g,
                                 b,
                                 a};
        }
    }
}

Sprite* GraphicsEngine::AcquireSprite() {
    if (pool.empty()) {
        return new Sprite();
    }
    Sprite* sprite = pool.back().release();
    pool.pop_back();
    return sprite;
}

void GraphicsEngine::ReleaseSprite(Sprite* sprite) {
    if (sprite == nullptr) {
        return;
    }
    RemoveFromLayer(sprite);
    sprite->Reset();
    pool.emplace_back(sprite);
}

void GraphicsEngine::AddToLayer(Sprite* sprite, std::uint32_t layerNumber) {
    // A sprite listed in two batches would be drawn twice and dangle after its release.
    RemoveFromLayer(sprite);
    auto& slot = layers[layerNumber];
    if (!slot) {
        slot = std::make_unique<DrawLayer>(layerNumber, viewMatrix);
    }
    if (sprite->texture == nullptr) {
        return;
    }
    BatchFor(*slot, sprite->texture->glName).Add(sprite);
    sprite->layer = slot.get();
}

TextureBatch& GraphicsEngine::BatchFor(DrawLayer& layer, std::uint32_t glName) {
    if (const auto found = layer.batches.find(glName); found != layer.batches.end()) {
        return found->second;
    }
    if (spareBatches.empty()) {
        return layer.batches[glName];
    }
    BatchMap::node_type node = std::move(spareBatches.back());
    spareBatches.pop_back();
    node.key() = glName;
    return layer.batches.insert(std::move(node)).position->second;
}

void GraphicsEngine::RemoveFromLayer(Sprite* sprite) {
    DrawLayer* layer = sprite->layer;
    if (layer == nullptr) {
        return;
    }
    sprite->layer = nullptr;
    if (sprite->texture == nullptr) {
        return;
    }
    const auto batch = layer->batches.find(sprite->texture->glName);
    if (batch == layer->batches.end() || batch->second.Remove(sprite)) {
        return;
    }
    // The emptied batch is kept, storage and all, for the next batch that is needed.
    spareBatches.push_back(layer->batches.extract(batch));
    if (layer->batches.empty() && !layer->keepWhenEmpty) {
        layers.erase(layer->number);
    }
}

void GraphicsEngine::ShowSprite(DrawLayer* layer, Sprite* sprite) {
    if (layer == nullptr || sprite->texture == nullptr) {
        return;
    }
    const auto batch = layer->batches.find(sprite->texture->glName);
    if (batch != layer->batches.end() && batch->second.Show(sprite)) {
        sprite->visible = true;
    }
}

void GraphicsEngine::HideSprite(DrawLayer* layer, Sprite* sprite) {
    if (layer == nullptr || sprite->texture == nullptr) {
        return;
    }
    const auto batch = layer->batches.find(sprite->texture->glName);
    if (batch != layer->batches.end() && batch->second.Hide(sprite)) {
        sprite->visible = false;
    }
}

DrawLayer* GraphicsEngine::FindLayer(std::uint32_t layerNumber) {
    const auto found = layers.find(layerNumber);
    return found == layers.end() ? nullptr : found->second.get();
}
