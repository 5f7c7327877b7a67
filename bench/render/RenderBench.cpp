// Measures the frame cost of the renderer at 1024x768: the busiest scene of the game (250 crows,
// 1000 feathers, 60 UI sprites, the sky and two town pieces over the whole screen, drawn with the
// game's own pictures) against an empty frame (clear and swap only), against the same scene drawn
// the way the engine used to, one matrix set-up and one draw call per sprite, and against a fixed
// yardstick: the three full-screen layers drawn whole with plain GL calls (the "naive fill").
// Prints milliseconds per frame, wall clock and process CPU time (which includes the software
// rasteriser's threads), and their ratios, and how many pixels of the batched frame differ from
// the per-sprite one.
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Random.h"
#include "engine/DrawableObject.h"
#include "engine/GraphicsEngine.h"
#include "engine/Sprite.h"
#include "support/PngWriter.h"
#include "support/WholeQuad.h"

namespace {

struct Timing {
    double wallMs = 0;    // median wall-clock time per frame
    double cpuMs = 0;     // mean process CPU time per frame
    double renderMs = 0;  // median time inside GraphicsEngine::Render
};

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// How a measured frame is drawn.
enum class Frame {
    kEmpty,       // clear only
    kEngine,      // GraphicsEngine::Render
    kPerSprite,   // RenderPerSprite, the reference
    kNaiveFill,   // RenderNaiveFill, the yardstick
    kFullScreen,  // GraphicsEngine::Render of the three full-screen layers alone
    kSmall,       // GraphicsEngine::Render of the small sprites alone
};

// Binds the texture with linear filtering and the colour modulated by it, as the engine set up
// every texture before it chose a filter per batch: the references draw the same way whatever
// the engine does.
void BindLinear(unsigned int glName) {
    glBindTexture(GL_TEXTURE_2D, glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// One picture of the yardstick: a texture, where it goes on the screen (pixels, top-left origin)
// and the texture coordinates of its left, top, right and bottom edges.
struct NaiveQuad {
    unsigned int glName;
    float left, top, right, bottom;
    float uLeft, vTop, uRight, vBottom;
};
// The three full-screen layers of the scene, in drawing order; set by main.
std::vector<NaiveQuad> naiveQuads;

// The yardstick, independent of the engine: the three full-screen layers as the engine drew
// them before it trimmed them, each one blended, linearly filtered, colour-modulated quad placed
// as the engine places it (the two town pieces side by side, each partly off the screen).
void RenderNaiveFill() {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1024, 768, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4f(1, 1, 1, 1);
    for (const NaiveQuad& q : naiveQuads) {
        const float corners[8] = {q.left,  q.top, q.left,  q.bottom,
                                  q.right, q.top, q.right, q.bottom};
        const float coordinates[8] = {q.uLeft,  q.vTop, q.uLeft,  q.vBottom,
                                      q.uRight, q.vTop, q.uRight, q.vBottom};
        glVertexPointer(2, GL_FLOAT, 0, corners);
        glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
        BindLinear(q.glName);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// The engine's drawing before it batched sprites, kept as the reference for the batched Render's
// pixels and cost: for each visible sprite, in the engine's drawing order, the layer's view
// matrix, the colour, translate, rotate and scale, and one four-corner strip.
void RenderPerSprite() {
    GraphicsEngine& engine = GraphicsEngine::Get();
    glClearColor(engine.clearRed, engine.clearGreen, engine.clearBlue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    const float scale = engine.displayScale;
    for (const auto& [number, layer] : engine.GetLayers()) {
        glBlendFunc(layer->blendSource, layer->blendDestination);
        const Color& tint = layer->colorMultiplier;
        for (const auto& [glName, batch] : layer->batches) {
            BindLinear(glName);
            for (std::uint32_t i = 0; i < batch.visibleCount; ++i) {
                DrawSpriteAsWholeQuad(*batch.sprites[i], tint, scale);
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

void DrawFrame(Frame frame) {
    switch (frame) {
        case Frame::kEmpty:
            glClearColor(1, 1, 1, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            break;
        case Frame::kEngine:
        case Frame::kFullScreen:
        case Frame::kSmall:
            GraphicsEngine::Get().Render();
            break;
        case Frame::kPerSprite:
            RenderPerSprite();
            break;
        case Frame::kNaiveFill:
            RenderNaiveFill();
            break;
    }
}

// The frame just drawn (the back buffer), RGBA, rows top first.
std::vector<std::uint8_t> ReadFrame() {
    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(kWidth) * 4;
    for (int y = 0; y < kHeight; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((kHeight - 1 - y) * row), row,
                    topDown.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    return topDown;
}

// At most one pixel in this many may differ by more than one step from the reference.
constexpr std::size_t kMaxRoundingPixelsOneIn = 10000;

struct PixelDifference {
    std::size_t pixels = 0;     // pixels whose colour differs at all
    std::size_t beyondOne = 0;  // pixels with a channel more than one step apart
    int largest = 0;            // largest difference of one channel, 0-255
};

PixelDifference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    PixelDifference result;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 3; ++c) {
            worst = std::max(worst, std::abs(int{a[i + c]} - int{b[i + c]}));
        }
        result.pixels += worst > 0 ? 1 : 0;
        result.beyondOne += worst > 1 ? 1 : 0;
        result.largest = std::max(result.largest, worst);
    }
    return result;
}

// Draws the scene with the engine and with the per-sprite reference, prints how the pixels
// differ and returns whether that is within rounding. Both pictures are written to the working
// folder as <name>-batched.png and <name>-per-sprite.png for a look.
bool CheckPixels(SDL_Window* window, const std::string& name) {
    DrawFrame(Frame::kEngine);
    const std::vector<std::uint8_t> batched = ReadFrame();
    SDL_GL_SwapWindow(window);
    DrawFrame(Frame::kPerSprite);
    const std::vector<std::uint8_t> perSprite = ReadFrame();
    SDL_GL_SwapWindow(window);
    WriteFileBytes(name + "-batched.png", EncodePng(1024, 768, batched));
    WriteFileBytes(name + "-per-sprite.png", EncodePng(1024, 768, perSprite));
    const PixelDifference difference = Compare(batched, perSprite);
    // Rounding may move an edge across a pixel centre here and there; a wrong order or a wrong
    // transform changes thousands of pixels.
    const bool withinRounding = difference.beyondOne * kMaxRoundingPixelsOneIn <= 1024 * 768;
    std::printf(
        "pixels of %s against one draw per sprite: %zu of %d differ, %zu by more than 1, "
        "largest difference %d: %s\n",
        name.c_str(), difference.pixels, 1024 * 768, difference.beyondOne, difference.largest,
        withinRounding ? "ok" : "FAILED");
    return withinRounding;
}

// Runs `frames` frames of each kind (after a warm-up) of: the frame's drawing, glFinish, swap.
// The kinds take turns in rounds of ten frames each, so that a change in the load of the machine
// while the benchmark runs weighs on every kind alike.
// Before each round, show(kind) shows the part of the scene that kind draws.
std::vector<Timing> Measure(SDL_Window* window, int frames, const std::vector<Frame>& kinds,
                            const std::function<void(Frame)>& show) {
    using Clock = std::chrono::steady_clock;
    constexpr int kRound = 10;
    struct Samples {
        std::vector<double> wall;
        std::vector<double> render;
        double cpu = 0;
    };
    std::vector<Samples> samples(kinds.size());
    for (int done = -kRound; done < frames; done += kRound) {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            show(kinds[k]);
            const double cpuStart = ProcessCpuSeconds();
            for (int i = 0; i < kRound; ++i) {
                const auto start = Clock::now();
                DrawFrame(kinds[k]);
                const auto submitted = Clock::now();
                glFinish();
                SDL_GL_SwapWindow(window);
                const auto end = Clock::now();
                if (done >= 0) {
                    samples[k].wall.push_back(
                        std::chrono::duration<double, std::milli>(end - start).count());
                    samples[k].render.push_back(
                        std::chrono::duration<double, std::milli>(submitted - start).count());
                }
            }
            if (done >= 0) {
                samples[k].cpu += ProcessCpuSeconds() - cpuStart;
            }
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<Timing> timings;
    for (const Samples& kind : samples) {
        const auto count = static_cast<double>(kind.wall.size());
        timings.push_back({median(kind.wall), kind.cpu * 1000.0 / count, median(kind.render)});
    }
    return timings;
}

float Random(float low, float high) {
    return low + RandFraction() * (high - low);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "crow_render_bench";
    std::filesystem::create_directories(data);
    std::filesystem::current_path(data);

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth buffer, as the game's window.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Window* window = SDL_CreateWindow("render bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "no GL window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    GraphicsEngine& engine = GraphicsEngine::Get();
    if (!engine.Init(1024, 768)) {
        std::fprintf(stderr, "GraphicsEngine::Init failed\n");
        return 1;
    }

    // The game's own pictures: the data folder this build generated, linked into the working
    // folder.
    std::error_code linked;
    std::filesystem::create_directories("Source");
    std::filesystem::remove_all("Source/Graphics", linked);
    std::filesystem::create_directory_symlink(std::filesystem::path(CROW_DATA_DIR) / "Graphics",
                                              "Source/Graphics", linked);
    if (linked) {
        std::fprintf(stderr, "cannot link the game's pictures: %s\n", linked.message().c_str());
        return 1;
    }

    SeedRand(7);
    std::vector<std::unique_ptr<DrawableObject>> scene;
    auto add = [&scene](const char16_t* texture, std::uint32_t layer, float x, float y, float w,
                        float h, Rect rect) {
        auto object = std::make_unique<DrawableObject>(texture, layer, x, y);
        object->SetSize(w, h);
        object->SetTextureRect(rect);
        scene.push_back(std::move(object));
        return scene.back().get();
    };
    add(u"Graphics/Gradient.png", 1, 0, 0, 1024, 768, {0, 0, 2, 768});
    add(u"Graphics/Siluett0.png", 10, -300, 0, 1022, 768, {1, 0, 1022, 768});
    add(u"Graphics/Siluett1.png", 10, 722, 0, 1022, 768, {1, 0, 1022, 768});
    // The same three as the yardstick draws them: the 2-texel sky stretched over the screen
    // (its columns' centres at the edges), each town piece texel for pixel.
    naiveQuads = {
        {scene[0]->GetSprite()->texture->glName, 0, 0, 1024, 768, 0.25f, 0, 0.75f, 1},
        {scene[1]->GetSprite()->texture->glName, -300, 0, 722, 768, 1 / 1024.0f, 0, 1023 / 1024.0f,
         1},
        {scene[2]->GetSprite()->texture->glName, 722, 0, 1744, 768, 1 / 1024.0f, 0, 1023 / 1024.0f,
         1},
    };
    for (int i = 0; i < 250; ++i) {
        // Flying frames, every other one mirrored (the rectangle from the cell's right edge).
        const float cell = 38.0f * static_cast<float>(i % 3);
        DrawableObject* crow =
            add(u"Graphics/KrakaFlygande.png", 12, Random(0, 1024), Random(0, 700), 38, 56,
                i % 2 ? Rect{cell, 0, 38, 56} : Rect{cell + 38.0f, 0, -38, 56});
        crow->SetCentered(true);
        crow->SetScale(Random(0.5f, 1.5f));
        crow->SetRotation(Random(0, 360));
    }
    for (int i = 0; i < 1000; ++i) {
        DrawableObject* feather = add(u"Graphics/Feather.png", 23, Random(0, 1024), Random(0, 768),
                                      32, 16, {32.0f * (i % 4), 16.0f * (i % 3), 32, 16});
        feather->SetCentered(true);
        feather->SetRotation(Random(0, 360));
        feather->SetAlpha(Random(0.3f, 1.0f));
    }
    for (int i = 0; i < 60; ++i) {
        const bool digit = i % 2 == 0;
        add(digit ? u"Graphics/Numbers36.png" : u"Graphics/MenyKnapparEN.png", digit ? 50 : 20,
            Random(0, 900), Random(0, 700), digit ? 24.0f : 192.0f, digit ? 38.0f : 64.0f,
            digit ? Rect{24.0f * (i % 10), 0, 24, 38} : Rect{0, 64.0f * (i % 7), 192, 64});
    }
    if (engine.textureLoadFailed) {
        std::fprintf(stderr, "a picture of the game failed to load\n");
        return 1;
    }

    // The whole scene, or the three full-screen layers (the first three objects) or the small
    // sprites alone.
    const auto show = [&scene](Frame kind) {
        for (std::size_t i = 0; i < scene.size(); ++i) {
            const bool fullScreen = i < 3;
            if ((kind == Frame::kFullScreen && !fullScreen) ||
                (kind == Frame::kSmall && fullScreen)) {
                scene[i]->Hide();
            } else {
                scene[i]->Show();
            }
        }
    };
    const std::vector<Timing> timings =
        Measure(window, frames,
                {Frame::kEmpty, Frame::kEngine, Frame::kFullScreen, Frame::kSmall,
                 Frame::kPerSprite, Frame::kNaiveFill},
                show);
    const Timing& empty = timings[0];
    const Timing& busy = timings[1];
    const Timing& fullScreen = timings[2];
    const Timing& small = timings[3];
    const Timing& perSprite = timings[4];
    const Timing& naiveFill = timings[5];
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("render bench: %d frames each, 1024x768, LP_NUM_THREADS=%s, %s\n", frames,
                threads ? threads : "(unset)",
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("empty frame (clear + swap):        wall %7.3f ms  cpu %7.3f ms\n", empty.wallMs,
                empty.cpuMs);
    std::printf(
        "worst case (%zu sprites):         wall %7.3f ms  cpu %7.3f ms  in Render %6.3f ms\n",
        scene.size(), busy.wallMs, busy.cpuMs, busy.renderMs);
    std::printf(
        "  of which 3 full-screen layers:  wall %7.3f ms  cpu %7.3f ms  in Render %6.3f ms\n",
        fullScreen.wallMs, fullScreen.cpuMs, fullScreen.renderMs);
    std::printf(
        "  of which %zu small sprites:    wall %7.3f ms  cpu %7.3f ms  in Render %6.3f ms\n",
        scene.size() - 3, small.wallMs, small.cpuMs, small.renderMs);
    std::printf(
        "worst case, one draw per sprite:   wall %7.3f ms  cpu %7.3f ms  in Render %6.3f ms\n",
        perSprite.wallMs, perSprite.cpuMs, perSprite.renderMs);
    std::printf("naive fill (3 full-screen layers): wall %7.3f ms  cpu %7.3f ms\n",
                naiveFill.wallMs, naiveFill.cpuMs);
    std::printf("ratio worst / empty:               wall %7.2f     cpu %7.2f\n",
                busy.wallMs / empty.wallMs, busy.cpuMs / empty.cpuMs);
    std::printf("ratio worst / one draw per sprite: wall %7.2f     cpu %7.2f\n",
                busy.wallMs / perSprite.wallMs, busy.cpuMs / perSprite.cpuMs);
    std::printf("ratio worst / naive fill:          wall %7.2f     cpu %7.2f\n",
                busy.wallMs / naiveFill.wallMs, busy.cpuMs / naiveFill.cpuMs);
    std::printf("budget 16.7 ms: worst case uses %.0f%% (wall)\n", busy.wallMs / 16.7 * 100.0);

    // The pictures (in the working folder): the whole scene, then the scene after some sprites
    // were hidden and some of them shown again (which moves them to the end of their batches),
    // with the crows' layer tinted and translucent and the display scale changed.
    std::printf("pictures in %s\n", data.string().c_str());
    for (const auto& object : scene) {
        object->Show();
    }
    bool pixelsMatch = CheckPixels(window, "busy");
    for (std::size_t i = 3; i < scene.size(); i += 7) {
        scene[i]->Hide();
    }
    for (std::size_t i = 3; i < scene.size(); i += 14) {
        scene[i]->Show();
    }
    engine.FindLayer(12)->colorMultiplier = Color{1.0f, 0.5f, 0.25f, 0.8f};
    engine.displayScale = 0.9f;
    pixelsMatch = CheckPixels(window, "reshuffled") && pixelsMatch;
    engine.displayScale = 1.0f;
    scene.clear();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return pixelsMatch ? 0 : 1;
}
