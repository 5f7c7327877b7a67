#include "engine/GraphicsEngine.h"

#include <GL/gl.h>
#include <IL/il.h>
#include <IL/ilu.h>

#include "app/ErrorLog.h"
#include "app/InputManager.h"

namespace {

constexpr std::size_t kInitialPoolSize = 3000;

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

    glViewport(0, 0, static_cast<GLsizei>(screenWidth + 0.5f),
               static_cast<GLsizei>(screenHeight + 0.5f));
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

void GraphicsEngine::Render() {
    glClearColor(clearRed, clearGreen, clearBlue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);

    const float scale = displayScale;
    for (const auto& [number, layer] : layers) {
        glBlendFunc(layer->blendSource, layer->blendDestination);
        const Color& tint = layer->colorMultiplier;
        for (const auto& [glName, batch] : layer->batches) {
            glBindTexture(GL_TEXTURE_2D, glName);
            for (std::uint32_t i = 0; i < batch.visibleCount; ++i) {
                const Sprite* sprite = batch.sprites[i];
                glLoadMatrixf(layer->viewMatrix);
                glColor4f(sprite->red * tint.r, sprite->green * tint.g, sprite->blue * tint.b,
                          sprite->alpha * tint.a);
                glTranslatef(-sprite->centreX * scale, -sprite->centreY * scale, 1.0f);
                glRotatef(sprite->angle, 0.0f, 0.0f, 1.0f);
                glScalef(sprite->scaleX * scale, sprite->scaleY * scale, 1.0f);
                glVertexPointer(2, GL_FLOAT, 0, sprite->vertices);
                glTexCoordPointer(2, GL_FLOAT, 0, sprite->textureCoordinates);
                glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            }
        }
    }

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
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
    slot->batches[sprite->texture->glName].Add(sprite);
    sprite->layer = slot.get();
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
    layer->batches.erase(batch);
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
