#include "engine/GraphicsEngine.h"

#include <GL/gl.h>
#include <IL/il.h>
#include <IL/ilu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <numbers>
#include <utility>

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

// Whether a fragment whose texel has no alpha leaves the frame as it was under the layer's
// blending; then the parts of a sprite without alpha need not be drawn.
bool TransparentTexelsDrawNothing(const DrawLayer& layer) {
    return layer.blendSource == GL_SRC_ALPHA &&
           (layer.blendDestination == GL_ONE_MINUS_SRC_ALPHA || layer.blendDestination == GL_ONE);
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
    PrepareFrame();
    glClearColor(clearRed, clearGreen, clearBlue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawFrame();
    KeepFrame();
}

FrameDamage GraphicsEngine::RenderChanges() {
    PrepareFrame();
    FrameDamage damage = FindDamage();
    if (damage.whole) {
        glClearColor(clearRed, clearGreen, clearBlue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawFrame();
    } else if (!damage.parts.empty()) {
        // Each changed rectangle is drawn again from the clear up, with everything that reaches
        // into it, exactly as a whole frame draws those pixels.
        glEnable(GL_SCISSOR_TEST);
        glClearColor(clearRed, clearGreen, clearBlue, 1.0f);
        for (const PixelRect& part : damage.parts) {
            glScissor(part.x, part.y, part.width, part.height);
            glClear(GL_COLOR_BUFFER_BIT);
            DrawFrame();
        }
        glDisable(GL_SCISSOR_TEST);
    }
    KeepFrame();
    return damage;
}

void GraphicsEngine::SetFrameKept(bool kept) {
    frameKept = kept;
    ForgetFrame();
}

void GraphicsEngine::ForgetFrame() {
    lastFrame.valid = false;
}

void GraphicsEngine::PrepareFrame() {
    frame.vertices.clear();
    frame.batches.clear();
    frame.sprites.clear();
    frame.valid = true;
    frame.viewport = viewport;
    frame.displayScale = displayScale;
    frame.aspect = viewMatrix[12];
    frame.clear[0] = clearRed;
    frame.clear[1] = clearGreen;
    frame.clear[2] = clearBlue;
    // Whether a pixel of the picture is a pixel of the window (no scaling to full screen).
    frame.pixelForPixel = viewport.width == static_cast<int>(std::lround(screenWidth)) &&
                          viewport.height == static_cast<int>(std::lround(screenHeight));
    for (const auto& [number, layer] : layers) {
        for (const auto& [glName, batch] : layer->batches) {
            if (batch.visibleCount == 0) {
                continue;
            }
            BatchDraw draw;
            draw.layer = layer.get();
            draw.layerNumber = number;
            draw.blendSource = layer->blendSource;
            draw.blendDestination = layer->blendDestination;
            draw.glName = glName;
            draw.texture = batch.sprites[0]->texture;
            draw.first = static_cast<std::uint32_t>(frame.vertices.size());
            draw.look = BuildBatchVertices(batch, layer->colorMultiplier,
                                           TransparentTexelsDrawNothing(*layer),
                                           static_cast<std::uint32_t>(frame.batches.size()));
            draw.count = static_cast<std::uint32_t>(frame.vertices.size()) - draw.first;
            if (draw.count > 0) {
                frame.batches.push_back(draw);
            }
        }
    }
}

void GraphicsEngine::DrawFrame() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    const DrawLayer* current = nullptr;
    for (const BatchDraw& draw : frame.batches) {
        if (draw.layer != current) {
            current = draw.layer;
            glBlendFunc(draw.blendSource, draw.blendDestination);
            // The layer's view, at the sprites' depth of 1; each sprite's own translation,
            // rotation and scale are applied to its corners on the CPU.
            glLoadMatrixf(draw.layer->viewMatrix);
            glTranslatef(0.0f, 0.0f, 1.0f);
        }
        glBindTexture(GL_TEXTURE_2D, draw.glName);
        ApplyBatchState(*draw.layer, *draw.texture, draw.look, frame.pixelForPixel);
        const BatchVertex* first = frame.vertices.data() + draw.first;
        glVertexPointer(2, GL_FLOAT, sizeof(BatchVertex), &first->x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(BatchVertex), &first->u);
        glColorPointer(4, GL_FLOAT, sizeof(BatchVertex), &first->r);
        const auto total = static_cast<GLsizei>(draw.count);
        for (GLsizei start = 0; start < total; start += kVerticesPerDraw) {
            glDrawArrays(GL_TRIANGLES, start, std::min(kVerticesPerDraw, total - start));
        }
    }

    glShadeModel(GL_SMOOTH);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void GraphicsEngine::KeepFrame() {
    std::swap(frame, lastFrame);
    lastSpriteIndex.clear();
    for (std::size_t i = 0; i < lastFrame.sprites.size(); ++i) {
        lastSpriteIndex.emplace_back(lastFrame.sprites[i].sprite, static_cast<std::uint32_t>(i));
    }
    std::sort(lastSpriteIndex.begin(), lastSpriteIndex.end(), [](const auto& a, const auto& b) {
        return std::less<const Sprite*>()(a.first, b.first);
    });
}

bool GraphicsEngine::SameDraw(const FrameRecord& a, const SpriteDraw& x, const FrameRecord& b,
                              const SpriteDraw& y) {
    if (x.sprite != y.sprite || x.count != y.count) {
        return false;
    }
    const BatchDraw& p = a.batches[x.batch];
    const BatchDraw& q = b.batches[y.batch];
    if (p.layerNumber != q.layerNumber || p.blendSource != q.blendSource ||
        p.blendDestination != q.blendDestination || p.glName != q.glName ||
        p.texture != q.texture || p.look.texelForPixel != q.look.texelForPixel ||
        p.look.white != q.look.white || p.look.opaque != q.look.opaque ||
        p.look.ramp != q.look.ramp) {
        return false;
    }
    // The same bits give the same pixels; anything else counts as a change.
    return std::memcmp(a.vertices.data() + x.first, b.vertices.data() + y.first,
                       sizeof(BatchVertex) * x.count) == 0;
}

FrameDamage GraphicsEngine::FindDamage() {
    FrameDamage damage;
    if (!lastFrame.valid || !(lastFrame.viewport == frame.viewport) ||
        lastFrame.displayScale != frame.displayScale || lastFrame.aspect != frame.aspect ||
        lastFrame.pixelForPixel != frame.pixelForPixel ||
        !std::equal(std::begin(frame.clear), std::end(frame.clear), std::begin(lastFrame.clear))) {
        return damage;
    }
    damage.whole = false;
    std::vector<PixelRect>& rects = damage.parts;
    std::vector<std::uint8_t>& matched = matchedSprites;
    matched.assign(lastFrame.sprites.size(), 0);
    // The sprites that stayed as they were must also keep their drawing order among
    // themselves: then every pixel outside the changed sprites' boxes is drawn by the same
    // sprites in the same order as in the last frame.
    std::int64_t lastKept = -1;
    for (const SpriteDraw& draw : frame.sprites) {
        const auto found = std::lower_bound(
            lastSpriteIndex.begin(), lastSpriteIndex.end(), draw.sprite,
            [](const std::pair<const Sprite*, std::uint32_t>& entry, const Sprite* sprite) {
                return std::less<const Sprite*>()(entry.first, sprite);
            });
        if (found != lastSpriteIndex.end() && found->first == draw.sprite) {
            const std::uint32_t index = found->second;
            const SpriteDraw& before = lastFrame.sprites[index];
            matched[index] = 1;
            if (SameDraw(frame, draw, lastFrame, before)) {
                if (static_cast<std::int64_t>(index) < lastKept) {
                    damage.whole = true;
                    damage.parts.clear();
                    return damage;
                }
                lastKept = index;
                continue;
            }
            rects.push_back(before.box);
        }
        rects.push_back(draw.box);
    }
    for (std::size_t i = 0; i < matched.size(); ++i) {
        if (matched[i] == 0) {
            rects.push_back(lastFrame.sprites[i].box);
        }
    }
    if (!frameKept && !rects.empty()) {
        // Without the last frame in the back buffer, a changed frame is drawn whole.
        damage.whole = true;
        rects.clear();
        return damage;
    }
    MergeDamage(rects);
    std::int64_t area = 0;
    for (const PixelRect& rect : rects) {
        area += static_cast<std::int64_t>(rect.width) * rect.height;
    }
    // Past half the picture, one whole frame costs less than the passes over its parts.
    if (2 * area > static_cast<std::int64_t>(frame.viewport.width) * frame.viewport.height) {
        damage.whole = true;
        rects.clear();
    }
    return damage;
}

void GraphicsEngine::MergeDamage(std::vector<PixelRect>& rects) {
    // Rectangles closer than this are drawn as one: each pass over a part sends every sprite.
    constexpr int kNear = 16;
    constexpr std::size_t kMaxParts = 4;
    const auto unite = [](const PixelRect& a, const PixelRect& b) {
        const int left = std::min(a.x, b.x);
        const int bottom = std::min(a.y, b.y);
        const int right = std::max(a.x + a.width, b.x + b.width);
        const int top = std::max(a.y + a.height, b.y + b.height);
        return PixelRect{left, bottom, right - left, top - bottom};
    };
    std::erase_if(rects, [](const PixelRect& r) { return r.width <= 0 || r.height <= 0; });
    if (rects.size() > 8 * kMaxParts) {
        PixelRect all = rects[0];
        for (const PixelRect& rect : rects) {
            all = unite(all, rect);
        }
        rects.assign(1, all);
        return;
    }
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const PixelRect& a = rects[i];
                const PixelRect& b = rects[j];
                if (a.x - kNear < b.x + b.width && b.x - kNear < a.x + a.width &&
                    a.y - kNear < b.y + b.height && b.y - kNear < a.y + a.height) {
                    rects[i] = unite(a, b);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    while (rects.size() > kMaxParts) {
        // The two whose union adds the least area are drawn as one.
        std::size_t bestI = 0;
        std::size_t bestJ = 1;
        std::int64_t bestGrowth = -1;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const PixelRect u = unite(rects[i], rects[j]);
                const std::int64_t growth =
                    static_cast<std::int64_t>(u.width) * u.height -
                    static_cast<std::int64_t>(rects[i].width) * rects[i].height -
                    static_cast<std::int64_t>(rects[j].width) * rects[j].height;
                if (bestGrowth < 0 || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        rects[bestI] = unite(rects[bestI], rects[bestJ]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
}

PixelRect GraphicsEngine::BoxOf(std::uint32_t first, std::uint32_t count) const {
    float low[2] = {0.0f, 0.0f};
    float high[2] = {0.0f, 0.0f};
    for (std::uint32_t i = 0; i < count; ++i) {
        const BatchVertex& v = frame.vertices[first + i];
        const float at[2] = {v.x, v.y};
        for (int k = 0; k < 2; ++k) {
            low[k] = i == 0 ? at[k] : std::min(low[k], at[k]);
            high[k] = i == 0 ? at[k] : std::max(high[k], at[k]);
        }
    }
    // Vertices are relative to the layer's view, which moves them by (aspect, 1); the
    // projection mirrors x, so that window x = -x / (2 * aspect) of the viewport's width and
    // window y = (y + 2) / 2 of its height.
    const PixelRect& view = frame.viewport;
    const double width = view.width;
    const double height = view.height;
    const double aspect = frame.aspect;
    const double left = view.x - static_cast<double>(high[0]) / (2.0 * aspect) * width;
    const double right = view.x - static_cast<double>(low[0]) / (2.0 * aspect) * width;
    const double bottom = view.y + (static_cast<double>(low[1]) + 2.0) * 0.5 * height;
    const double top = view.y + (static_cast<double>(high[1]) + 2.0) * 0.5 * height;
    // A pixel more on every side, for rounding; nothing is drawn outside the viewport.
    const int x0 = std::max(view.x, static_cast<int>(std::floor(left)) - 1);
    const int y0 = std::max(view.y, static_cast<int>(std::floor(bottom)) - 1);
    const int x1 = std::min(view.x + view.width, static_cast<int>(std::ceil(right)) + 1);
    const int y1 = std::min(view.y + view.height, static_cast<int>(std::ceil(top)) + 1);
    return PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void GraphicsEngine::ApplyBatchState(const DrawLayer& layer, const Texture& texture,
                                     const BatchLook& look, bool pixelForPixel) {
    // GL ignores a setting that does not change, so each batch states all it needs.
    // Where every sprite of the batch samples texel centres only, nearest filtering gives the
    // same pixels as linear, for less work; not in a picture scaled to the window, where
    // samples fall between the centres.
    const GLint filter = look.texelForPixel && pixelForPixel ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // An opaque texture drawn at full alpha with the usual blending gives its texels as they
    // are: blending would only read the frame to weigh it by zero.
    if (texture.opaque && look.opaque && layer.blendSource == GL_SRC_ALPHA &&
        layer.blendDestination == GL_ONE_MINUS_SRC_ALPHA) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
    }
    // Colours modulated by an all-white texture are the colours themselves: such a batch is
    // drawn without the texture. Texels modulated by white are the texels themselves: such a
    // batch takes them as they are, without a colour per corner.
    // A batch drawn as its texture's colour ramp samples no texture and shades the colours.
    if (texture.white || look.ramp) {
        glDisable(GL_TEXTURE_2D);
    } else {
        glEnable(GL_TEXTURE_2D);
    }
    // Every corner of a sprite has the sprite's colour, so one colour per triangle gives the
    // same pixels as colours blended across it, without the blending; a ramp's are blended.
    glShadeModel(look.ramp ? GL_SMOOTH : GL_FLAT);
    const bool replace = look.white && !texture.white && !look.ramp;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, replace ? GL_REPLACE : GL_MODULATE);
    if (replace) {
        glDisableClientState(GL_COLOR_ARRAY);
    } else {
        glEnableClientState(GL_COLOR_ARRAY);
    }
}

GraphicsEngine::BatchLook GraphicsEngine::BuildBatchVertices(const TextureBatch& batch,
                                                             const Color& tint, bool trim,
                                                             std::uint32_t batchIndex) {
    // The strip's two triangles, (0, 1, 2) and (2, 1, 3), as a list, so that quads can follow
    // one another in one draw call.
    constexpr int kCorners[6] = {0, 1, 2, 2, 1, 3};
    const float scale = displayScale;
    BatchLook look;
    look.ramp = DrawsAsRamp(batch);
    std::vector<BatchVertex>& batchVertices = frame.vertices;
    for (std::uint32_t i = 0; i < batch.visibleCount; ++i) {
        const Sprite& sprite = *batch.sprites[i];
        const auto firstVertex = static_cast<std::uint32_t>(batchVertices.size());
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
        look.texelForPixel = sprite.GetDrawnTextureCoordinates(scale, uv) && look.texelForPixel;
        look.white = look.white && r == 1.0f && g == 1.0f && b == 1.0f && a == 1.0f;
        look.opaque = look.opaque && a == 1.0f;
        // One cut of the quad, f as in CoveredQuads, its corners at f[1] coloured first, those
        // at f[3] second.
        const auto addQuad = [&](const float f[4], const float(&first)[3],
                                 const float(&second)[3]) {
            float corners[4][4];
            for (int corner = 0; corner < 4; ++corner) {
                // Corner 0 is the rectangle's (0, 0), 1 its (0, 1), 2 its (1, 0), 3 its (1, 1).
                const float along = corner < 2 ? f[0] : f[2];
                const float across = corner % 2 == 0 ? f[1] : f[3];
                Lerp2(sprite.vertices, along, across, &corners[corner][0]);
                Lerp2(uv, along, across, &corners[corner][2]);
            }
            for (const int corner : kCorners) {
                const float* v = corners[corner];
                const float(&colour)[3] = corner % 2 == 0 ? first : second;
                batchVertices.push_back(BatchVertex{xx * v[0] + xy * v[1] + tx,
                                                    yx * v[0] + yy * v[1] + ty, v[2], v[3],
                                                    colour[0], colour[1], colour[2], a});
            }
        };
        const float colour[3] = {r, g, b};
        if (look.ramp) {
            AddRampQuads(*sprite.texture, uv, colour, addQuad);
        } else {
            CoveredQuads quads;
            FindCoveredQuads(sprite, uv, trim, quads);
            for (int q = 0; q < quads.count; ++q) {
                addQuad(quads.fractions[q], colour, colour);
            }
        }
        const auto count = static_cast<std::uint32_t>(batchVertices.size()) - firstVertex;
        if (count > 0) {
            frame.sprites.push_back(
                SpriteDraw{&sprite, batchIndex, firstVertex, count, BoxOf(firstVertex, count)});
        }
    }
    return look;
}

bool GraphicsEngine::DrawsAsRamp(const TextureBatch& batch) {
    if (batch.visibleCount == 0 || batch.sprites[0]->texture->ramp.empty()) {
        return false;
    }
    const float height = static_cast<float>(batch.sprites[0]->texture->height);
    for (std::uint32_t i = 0; i < batch.visibleCount; ++i) {
        const Sprite& sprite = *batch.sprites[i];
        // At least a texel tall: the samples of a shorter rectangle fall between rows, and
        // filtering there reads rows beyond it, even across the image's edge.
        const float rows =
            std::fabs(sprite.textureCoordinates[3] - sprite.textureCoordinates[1]) * height;
        if (!sprite.SamplesInsideImage() || rows < 1.0f) {
            return false;
        }
    }
    return true;
}

template <typename AddQuad>
void GraphicsEngine::AddRampQuads(const Texture& texture, const float uv[8], const float colour[3],
                                  AddQuad& addQuad) {
    // The rows (in texels) sampled at the quad's first and second edges across.
    const float first = uv[1] * static_cast<float>(texture.height);
    const float second = uv[3] * static_cast<float>(texture.height);
    if (first == second) {
        return;
    }
    const float low = std::min(first, second);
    const float high = std::max(first, second);
    for (const Texture::RampPiece& piece : texture.ramp) {
        const float from = std::max(piece.top, low);
        const float to = std::min(piece.bottom, high);
        if (from >= to) {
            continue;
        }
        float fromColour[3];
        float toColour[3];
        piece.ColourAt(from, fromColour);
        piece.ColourAt(to, toColour);
        for (int c = 0; c < 3; ++c) {
            fromColour[c] *= colour[c];
            toColour[c] *= colour[c];
        }
        // Pieces meet on the same row, which gives the same fraction on both: no pixel between
        // two pieces is drawn twice or left out.
        const float a = (from - first) / (second - first);
        const float b = (to - first) / (second - first);
        const float f[4] = {0.0f, std::min(a, b), 1.0f, std::max(a, b)};
        if (a <= b) {
            addQuad(f, fromColour, toColour);
        } else {
            addQuad(f, toColour, fromColour);
        }
    }
}

void GraphicsEngine::Lerp2(const float corners[8], float along, float across, float out[2]) {
    // (1 - t) * p + t * q, which gives each corner exactly at t = 0 and t = 1, so that an
    // untrimmed quad keeps its corners to the bit.
    const auto lerp = [](float p, float q, float t) { return (1.0f - t) * p + t * q; };
    for (int k = 0; k < 2; ++k) {
        const float near = lerp(corners[0 + k], corners[4 + k], along);
        const float far = lerp(corners[2 + k], corners[6 + k], along);
        out[k] = lerp(near, far, across);
    }
}

void GraphicsEngine::FindCoveredQuads(const Sprite& sprite, const float uv[8], bool trim,
                                      CoveredQuads& quads) {
    const Texture& texture = *sprite.texture;
    // Texel coordinates at the rectangle's corners 0 and 2 (across) and 0 and 1 (down).
    const float s0 = uv[0] * static_cast<float>(texture.width);
    const float s1 = uv[4] * static_cast<float>(texture.width);
    const float t0 = uv[1] * static_cast<float>(texture.height);
    const float t1 = uv[3] * static_cast<float>(texture.height);
    quads.count = 0;
    if (!trim || sprite.coveredTexture != sprite.texture || sprite.coveredPartCount == 0 ||
        s0 == s1 || t0 == t1) {
        const float all[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        std::copy_n(all, 4, quads.fractions[0]);
        quads.count = 1;
        return;
    }
    // A turned sprite is drawn as one quad over all its parts, so that no two quads meet along
    // a slanted edge (their shared pixels must be drawn once).
    float whole[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool any = false;
    const bool oneQuad = sprite.angle != 0.0f;
    for (int p = 0; p < sprite.coveredPartCount; ++p) {
        const float* part = sprite.coveredParts[p];
        if (part[0] >= part[2] || part[1] >= part[3]) {
            continue;
        }
        if (oneQuad) {
            for (int k = 0; k < 2; ++k) {
                whole[k] = any ? std::min(whole[k], part[k]) : part[k];
                whole[k + 2] = any ? std::max(whole[k + 2], part[k + 2]) : part[k + 2];
            }
            any = true;
            continue;
        }
        AddCoveredQuad(part, s0, s1, t0, t1, quads);
    }
    if (any) {
        AddCoveredQuad(whole, s0, s1, t0, t1, quads);
    }
}

void GraphicsEngine::AddCoveredQuad(const float part[4], float s0, float s1, float t0, float t1,
                                    CoveredQuads& quads) {
    const auto fraction = [](float at, float from, float to) {
        return std::clamp((at - from) / (to - from), 0.0f, 1.0f);
    };
    const float a = fraction(part[0], s0, s1);
    const float b = fraction(part[2], s0, s1);
    const float c = fraction(part[1], t0, t1);
    const float d = fraction(part[3], t0, t1);
    float* f = quads.fractions[quads.count];
    f[0] = std::min(a, b);
    f[2] = std::max(a, b);
    f[1] = std::min(c, d);
    f[3] = std::max(c, d);
    if (f[0] < f[2] && f[1] < f[3]) {
        ++quads.count;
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
