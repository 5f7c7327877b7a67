#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/FrameDamage.h"
#include "app/Letterbox.h"
#include "engine/DrawLayer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

// Sets up fixed-function OpenGL for the 1024x768 virtual screen and draws, once per frame, every
// visible sprite. Game code never draws directly: objects own sprites, which the engine keeps in
// numbered layers (drawn in ascending number) and, inside a layer, in one batch per texture
// (drawn in ascending GL texture name); inside a batch sprites are drawn in the order in which
// they became visible. The engine also owns the texture cache and the sprite pool.
class GraphicsEngine {
public:
    static GraphicsEngine& Get();

    GraphicsEngine(const GraphicsEngine&) = delete;
    GraphicsEngine& operator=(const GraphicsEngine&) = delete;

    // Sets up the GL pipeline (viewport, projection, blending, filters), fills the sprite pool
    // with 3000 sprites, starts the image library and hands displayScale to the InputManager.
    // Each failure is logged and returns false at once. Needs a current GL context.
    bool Init(int width, int height);
    // Where the 1024x768 picture goes in the window, in drawable pixels from the bottom-left
    // corner. Init sets the whole (0, 0, width, height); a window that shows the picture scaled
    // (full screen) sets its own after Init and before every frame. Nothing else in the engine
    // knows the window's real size.
    void SetViewport(const PixelRect& rect);
    // Clears the frame and draws every visible sprite in layer, batch and visibility order.
    // A batch goes to GL as triangle lists of up to 32 sprites whose corners are placed, turned
    // and scaled on the CPU, instead of a matrix set-up and a draw call per sprite. The frame
    // becomes the one RenderChanges compares the next with.
    void Render();
    // Draws what changed since the frame last drawn and says what that was. The engine keeps a
    // record of what each frame drew (every sprite's corners, texture coordinates and colours,
    // its batch's state, the drawing order, the viewport and the clear colour). Nothing changed:
    // nothing is drawn. Only some sprites changed, and the back buffer keeps the last frame
    // (SetFrameKept): the rectangles they covered before and cover now are drawn again, each
    // from the clear up with every sprite that reaches into it, which gives those pixels exactly
    // as a whole frame would. Otherwise (the first frame, after ForgetFrame, a new viewport or
    // clear colour, sprites that swapped their drawing order, or parts over half the picture)
    // the whole frame is drawn.
    FrameDamage RenderChanges();
    // Whether the back buffer still holds the frame last drawn when the next one starts (frames
    // are presented by copying, never swapped); without it a changed frame is drawn whole.
    void SetFrameKept(bool kept);
    // Forgets the frame last drawn (the window lost its contents): the next RenderChanges draws
    // the whole frame.
    void ForgetFrame();

    // A sprite from the pool (the last free one), or a new one when the pool is empty.
    Sprite* AcquireSprite();
    // Takes the sprite out of its layer, resets it and returns it to the pool. Null is ignored.
    void ReleaseSprite(Sprite* sprite);
    // Files the sprite in the layer (created when missing) under its texture's batch. A sprite
    // without texture joins no batch and keeps a null layer, so it is never drawn.
    void AddToLayer(Sprite* sprite, std::uint32_t layerNumber);
    // Takes the sprite out of its batch; an emptied batch, and a layer left without batches, are
    // deleted. The sprite's layer becomes null.
    void RemoveFromLayer(Sprite* sprite);
    // Move a sprite between the drawn and hidden parts of its batch and set its visible flag. A
    // shown sprite is drawn after the other visible ones of its batch. Nothing happens when the
    // sprite already is in that state or its texture has no batch in the layer.
    void ShowSprite(DrawLayer* layer, Sprite* sprite);
    void HideSprite(DrawLayer* layer, Sprite* sprite);

    // The cached texture of that name (exact string, without the data folder), loading the PNG
    // file from the data folder on the first request. Null on failure, which is logged and sets
    // textureLoadFailed; nothing is cached then, so a later request tries again.
    Texture* LoadTexture(const std::u16string& name);

    // Sets a filter (GL_TEXTURE_MIN_FILTER or GL_TEXTURE_MAG_FILTER) of the bound 2D texture to
    // linear, falling back to nearest; false when both are refused.
    static bool SetTextureFilter(unsigned int which);

    // The layer with that number, or null when no sprite holds it.
    DrawLayer* FindLayer(std::uint32_t layerNumber);
    const std::map<std::uint32_t, std::unique_ptr<DrawLayer>>& GetLayers() const { return layers; }
    // Number of free sprites in the pool.
    std::size_t GetPoolSize() const { return pool.size(); }

    // Window client size, stored by the start-up before Init.
    int width = 1024;
    int height = 768;
    // The screen size as floats, set by Init; every screen places its elements with them.
    float screenWidth = 1024.0f;
    float screenHeight = 768.0f;
    float virtualWidth = 1024.0f;
    float virtualHeight = 768.0f;
    // One virtual pixel in GL units: 2 / screen height.
    float pixelToGL = 2.0f / 768.0f;
    // Multiplies every sprite's translation and scale at draw time; divides mouse positions.
    float displayScale = 1.0f;
    // Frame clear colour (alpha is always 1).
    float clearRed = 1.0f;
    float clearGreen = 1.0f;
    float clearBlue = 1.0f;
    // Set by a failed texture load, cleared only by Init; every screen's Init checks it.
    bool textureLoadFailed = false;

private:
    // One corner of a batched quad: position relative to the layer's view (GL units),
    // texture coordinate, colour.
    struct BatchVertex {
        float x, y;
        float u, v;
        float r, g, b, a;
    };

    GraphicsEngine();
    ~GraphicsEngine();

    using BatchMap = std::map<std::uint32_t, TextureBatch>;

    // The layer's batch for that GL texture; a missing one is made, from a spare when there is
    // one.
    TextureBatch& BatchFor(DrawLayer& layer, std::uint32_t glName);
    // The parts of one sprite's quad to draw, as fractions of the quad along its texture
    // rectangle: (from, down, to, down to) with 0 at corner 0.
    struct CoveredQuads {
        int count = 0;
        float fractions[Sprite::kMaxCoveredParts][4];
    };

    struct BatchLook {
        bool texelForPixel = true;  // every sprite drawn texel for pixel on both axes
        bool white = true;          // every sprite's colour times the tint is exactly white
        bool opaque = true;         // every sprite's alpha times the tint's is exactly 1
        bool ramp = false;          // drawn as the texture's colour ramp (DrawsAsRamp)
    };
    // Appends to the prepared frame's vertices two triangles for each visible sprite of the
    // batch, in drawing order: the corners transformed as the sprite's translate-rotate-scale
    // would, coloured with the sprite colour times the layer tint. With trim, only over the
    // sprite's covered parts (the rest would draw nothing), as quads cut from the sprite's with
    // the texture coordinates cut alike, so that every drawn pixel samples the same place. Each
    // sprite that got vertices gets its SpriteDraw, naming batchIndex as its batch.
    BatchLook BuildBatchVertices(const TextureBatch& batch, const Color& tint, bool trim,
                                 std::uint32_t batchIndex);
    // Filter, blending and texture function for one batch: nearest filtering where every
    // sprite is drawn texel for pixel (and the picture is not scaled), no blending where an opaque
    // texture is drawn at full alpha with the usual factors, the texels as they are where every
    // sprite is white, and no texture at all where it is all white; each gives the same pixels as
    // linear filtering, blending and modulation would.
    static void ApplyBatchState(const DrawLayer& layer, const Texture& texture,
                                const BatchLook& look, bool pixelForPixel);
    // Whether the batch is drawn as its texture's colour ramp: the texture is one, and every
    // visible sprite samples only its own rectangle, at least a texel tall, inside the image.
    static bool DrawsAsRamp(const TextureBatch& batch);
    // For a sprite of a ramp texture whose drawn texture coordinates are uv: one quad across
    // the sprite for each ramp piece its rows reach, through addQuad(fractions, colour at
    // fractions[1], colour at fractions[3]), the ramp's colours times the sprite's.
    template <typename AddQuad>
    static void AddRampQuads(const Texture& texture, const float uv[8], const float colour[3],
                             AddQuad& addQuad);
    // The quads to draw of a sprite whose drawn texture coordinates are uv.
    static void FindCoveredQuads(const Sprite& sprite, const float uv[8], bool trim,
                                 CoveredQuads& quads);
    // Adds the quad of a covered part (texels) of a rectangle whose corners sample s0..s1
    // across and t0..t1 down, unless it is empty.
    static void AddCoveredQuad(const float part[4], float s0, float s1, float t0, float t1,
                               CoveredQuads& quads);
    // The point at (along, across) of the quad with corners in strip order (x, y pairs).
    static void Lerp2(const float corners[8], float along, float across, float out[2]);

    // One batch of a frame: its layer's blending, its texture and look, and its vertices.
    struct BatchDraw {
        const DrawLayer* layer = nullptr;  // valid while the frame is drawn only
        std::uint32_t layerNumber = 0;
        std::uint32_t blendSource = 0;
        std::uint32_t blendDestination = 0;
        std::uint32_t glName = 0;
        const Texture* texture = nullptr;
        BatchLook look;
        std::uint32_t first = 0;  // in FrameRecord::vertices
        std::uint32_t count = 0;
    };
    // One sprite of a frame: its vertices and the window pixels they may reach.
    struct SpriteDraw {
        const Sprite* sprite;
        std::uint32_t batch;  // in FrameRecord::batches
        std::uint32_t first;  // in FrameRecord::vertices
        std::uint32_t count;
        PixelRect box;  // drawable pixels from the bottom-left corner, inside the viewport
    };
    // Everything one frame draws, in drawing order.
    struct FrameRecord {
        bool valid = false;
        PixelRect viewport;
        float displayScale = 1.0f;
        float aspect = 1.0f;
        bool pixelForPixel = true;
        float clear[3] = {0.0f, 0.0f, 0.0f};
        std::vector<BatchVertex> vertices;
        std::vector<BatchDraw> batches;
        std::vector<SpriteDraw> sprites;
    };

    // Builds the record of the frame to draw from the layers.
    void PrepareFrame();
    // Draws the prepared frame's batches (over what the back buffer holds; the caller clears).
    void DrawFrame();
    // The prepared frame becomes the last frame drawn.
    void KeepFrame();
    // What changed between the last frame drawn and the prepared one.
    FrameDamage FindDamage();
    // Whether a sprite draws the same pixels in both frames (same batch state, same vertices).
    static bool SameDraw(const FrameRecord& a, const SpriteDraw& x, const FrameRecord& b,
                         const SpriteDraw& y);
    // Joins rectangles that overlap or nearly touch, and then those whose union grows least,
    // until at most four are left.
    static void MergeDamage(std::vector<PixelRect>& rects);
    // The window pixels the prepared frame's vertices [first, first + count) may reach.
    PixelRect BoxOf(std::uint32_t first, std::uint32_t count) const;

    PixelRect viewport{0, 0, 1024, 768};
    // Column-major view matrix shared by all layers: identity with translation (W / H, 1, 0).
    float viewMatrix[16];
    std::map<std::uint32_t, std::unique_ptr<DrawLayer>> layers;
    std::map<std::u16string, std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<Sprite>> pool;
    // Batches deleted when their last sprite left, kept with their storage, so that batches
    // that come and go (a falling crow's sheet, round after round) do not allocate each time.
    std::vector<BatchMap::node_type> spareBatches;
    // The frame being drawn and the one drawn before it; both keep their storage, so that
    // drawing allocates only while the scene grows.
    FrameRecord frame;
    FrameRecord lastFrame;
    // Each sprite of lastFrame with its place in lastFrame.sprites, sorted by sprite.
    std::vector<std::pair<const Sprite*, std::uint32_t>> lastSpriteIndex;
    // FindDamage's marks of the sprites of lastFrame it found again.
    std::vector<std::uint8_t> matchedSprites;
    // Whether the back buffer keeps the last frame (SetFrameKept).
    bool frameKept = false;
};
