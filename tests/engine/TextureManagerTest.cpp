// Loading, caching and failure reporting of textures, and the damaged-file guard.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/DrawableObject.h"
#include "engine/GraphicsEngine.h"
#include "engine/PngCheck.h"
#include "support/FifoGuard.h"
#include "support/GLWindow.h"
#include "support/PngWriter.h"
#include "support/TestLog.h"

namespace {

std::u16string Wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

class TextureManagerTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        GraphicsEngine::Get().textureLoadFailed = false;
    }
};

TEST_F(TextureManagerTest, SameNameIsReadOnceAndNamesAreExactKeys) {
    const std::string name = "Graphics/Cached.png";
    ASSERT_TRUE(WriteTextureFile(name, 4, 2, SolidImage(4, 2, 10, 20, 30)));
    GraphicsEngine& engine = GraphicsEngine::Get();
    Texture* first = engine.LoadTexture(Wide(name));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 4u);
    EXPECT_EQ(first->height, 2u);
    EXPECT_FLOAT_EQ(first->reciprocalWidth, 0.25f);
    EXPECT_FLOAT_EQ(first->reciprocalHeight, 0.5f);

    // The second request must not touch the file system at all.
    std::filesystem::remove("Source/" + name);
    TestLog log;
    EXPECT_EQ(engine.LoadTexture(Wide(name)), first);
    EXPECT_EQ(log.LineCount(), 0);
    EXPECT_FALSE(engine.textureLoadFailed);

    // Another spelling is another key (and another file).
    EXPECT_EQ(engine.LoadTexture(u"graphics/cached.png"), nullptr);
    EXPECT_TRUE(engine.textureLoadFailed);
}

TEST_F(TextureManagerTest, MissingFileLogsBothLinesAndIsTriedAgainLater) {
    const std::string name = "Graphics/LateArrival.png";
    std::filesystem::remove("Source/" + name);
    GraphicsEngine& engine = GraphicsEngine::Get();
    TestLog log;
    EXPECT_EQ(engine.LoadTexture(Wide(name)), nullptr);
    EXPECT_TRUE(engine.textureLoadFailed);
    const std::string text = log.Contents();
    const auto missing = text.find("Error Missing texture - Graphics/LateArrival.png\n");
    const auto failed = text.find("Couldn't load texture Graphics/LateArrival.png\n");
    ASSERT_NE(missing, std::string::npos) << text;
    ASSERT_NE(failed, std::string::npos) << text;
    EXPECT_LT(missing, failed);
    EXPECT_EQ(log.LineCount(), 2);

    // Nothing was cached: once the file exists it loads, and the flag stays set.
    ASSERT_TRUE(WriteTextureFile(name, 2, 2, SolidImage(2, 2, 1, 2, 3)));
    EXPECT_NE(engine.LoadTexture(Wide(name)), nullptr);
    EXPECT_TRUE(engine.textureLoadFailed);
}

struct BadFile {
    const char* name;
    std::vector<unsigned char> bytes;
};

std::vector<unsigned char> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST_F(TextureManagerTest, NamedPipeIsAMissingTextureAndNothingWaits) {
    const std::string name = "Graphics/Pipe.png";
    std::filesystem::create_directories("Source/Graphics");
    std::filesystem::remove("Source/" + name);
    FifoGuard pipe("Source/" + name);
    ASSERT_TRUE(pipe.Created());
    TestLog log;
    EXPECT_EQ(GraphicsEngine::Get().LoadTexture(Wide(name)), nullptr);
    EXPECT_FALSE(pipe.Finish()) << "the texture cache waited on the named pipe";
    EXPECT_TRUE(GraphicsEngine::Get().textureLoadFailed);
    EXPECT_TRUE(log.Contains("Error Missing texture - Graphics/Pipe.png\n")) << log.Contents();
    std::filesystem::remove("Source/" + name);
}

TEST_F(TextureManagerTest, UndecodableFilesAreDecodingErrors) {
    const std::vector<unsigned char> good = EncodePng(4, 4, SolidImage(4, 4, 9, 9, 9));
    std::vector<unsigned char> noEnd(good.begin(), good.end() - 12);  // IEND chunk cut off
    std::vector<unsigned char> longChunk = good;
    longChunk[8 + 3] = 0xFF;  // IHDR length now points past the end
    std::vector<unsigned char> badData = good;
    const std::string text(good.begin(), good.end());
    const std::size_t pixelData = text.find("IDAT") + 4;
    ASSERT_NE(text.find("IDAT"), std::string::npos);
    for (std::size_t i = pixelData; i < good.size() - 16; ++i) {
        badData[i] ^= 0x5A;  // IDAT contents scrambled, chunk structure intact
    }
    std::vector<unsigned char> noHeader(good.begin(), good.begin() + 8);
    noHeader.insert(noHeader.end(), good.begin() + 33, good.end());  // IHDR removed

    const BadFile cases[] = {
        {"text", Bytes("this is not an image\n")},
        {"empty", {}},
        {"signature only", std::vector<unsigned char>(good.begin(), good.begin() + 8)},
        {"no IEND", noEnd},
        {"chunk longer than the file", longChunk},
        {"no IHDR", noHeader},
        {"scrambled pixel data", badData},
    };
    GraphicsEngine& engine = GraphicsEngine::Get();
    int index = 0;
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        // A name of its own per case, so that a wrongly accepted file cannot hide the next case.
        const std::string name = "Graphics/Bad" + std::to_string(index++) + ".png";
        ASSERT_TRUE(WriteFileBytes("Source/" + name, c.bytes));
        engine.textureLoadFailed = false;
        TestLog log;
        EXPECT_EQ(engine.LoadTexture(Wide(name)), nullptr);
        EXPECT_TRUE(engine.textureLoadFailed);
        EXPECT_TRUE(log.Contains("DevIL - Couldn't load image raw data\n")) << log.Contents();
        EXPECT_TRUE(log.Contains("Couldn't load texture " + name + "\n")) << log.Contents();
    }
}

// Loads every cut-off copy of the file (lengths 0 to 200, or to one byte short of the file),
// each on a worker thread that must finish within a few seconds: the image library can spin for
// ever on some of them if they reach it.
void ExpectTruncatedCopiesFailQuickly(const std::vector<unsigned char>& file) {
    ASSERT_GT(file.size(), 12u);
    EXPECT_TRUE(IsStructurallyValidPng(file.data(), file.size()));
    GraphicsEngine& engine = GraphicsEngine::Get();
    const std::size_t last = std::min<std::size_t>(200, file.size() - 1);
    for (std::size_t length = 0; length <= last; ++length) {
        SCOPED_TRACE("length " + std::to_string(length));
        EXPECT_FALSE(IsStructurallyValidPng(file.data(), length));
        ASSERT_TRUE(
            WriteFileBytes("Source/Graphics/Cut.png",
                           std::vector<unsigned char>(file.begin(), file.begin() + length)));
        TestLog log;
        // Shared, so that a worker left spinning never writes into a finished stack frame.
        auto result = std::make_shared<std::promise<Texture*>>();
        std::future<Texture*> done = result->get_future();
        std::thread worker(
            [result, &engine] { result->set_value(engine.LoadTexture(u"Graphics/Cut.png")); });
        if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            worker.detach();
            FAIL() << "loading a cut-off PNG did not return";
        }
        worker.join();
        EXPECT_EQ(done.get(), nullptr);
        EXPECT_TRUE(log.Contains("DevIL - Couldn't load image raw data\n")) << log.Contents();
    }
}

TEST_F(TextureManagerTest, TruncatedFixturePngFailsQuickly) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 32 * 32; ++i) {
        pixels.insert(pixels.end(), {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i),
                                     static_cast<std::uint8_t>(i * 13), 255});
    }
    ExpectTruncatedCopiesFailQuickly(EncodePng(32, 32, pixels));
}

#ifdef CROW_REAL_TEXTURE
TEST_F(TextureManagerTest, TruncatedGameTextureFailsQuickly) {
    std::ifstream in(CROW_REAL_TEXTURE, std::ios::binary);
    ASSERT_TRUE(in) << CROW_REAL_TEXTURE;
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    ASSERT_GT(file.size(), 200u);
    ExpectTruncatedCopiesFailQuickly(file);
}
#endif

struct CornerCase {
    const char* name;
    float angle;
    bool mirrored;
    // Colours seen at the top-left, top-right, bottom-left and bottom-right of the quad.
    int expected[4];
};

// The image has four coloured quadrants: red top-left, green top-right, blue bottom-left, yellow
// bottom-right (index 0 to 3).
TEST_F(TextureManagerTest, ImageAppearsUprightUnmirroredAndTurnsClockwise) {
    const int size = 64;
    std::vector<std::uint8_t> pixels;
    const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            const int q = (row >= size / 2 ? 2 : 0) + (column >= size / 2 ? 1 : 0);
            pixels.insert(pixels.end(), {colours[q][0], colours[q][1], colours[q][2], 255});
        }
    }
    ASSERT_TRUE(WriteTextureFile("Graphics/Corners.png", size, size, pixels));

    const CornerCase cases[] = {
        {"as loaded", 0.0f, false, {0, 1, 2, 3}},
        {"negative width mirrors", 0.0f, true, {1, 0, 3, 2}},
        {"90 degrees clockwise", 90.0f, false, {2, 0, 3, 1}},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawableObject image(u"Graphics/Corners.png", 5, 300, 200);
        image.SetCentered(true);
        image.SetSize(size, size);
        if (c.mirrored) {
            image.SetTextureRect(size, 0, -size, size);
        } else {
            image.SetTextureRect(0, 0, size, size);
        }
        image.SetRotation(c.angle);
        GraphicsEngine::Get().Render();
        const int probes[4][2] = {{270, 170}, {330, 170}, {270, 230}, {330, 230}};
        for (int corner = 0; corner < 4; ++corner) {
            const std::uint8_t* want = colours[c.expected[corner]];
            EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(probes[corner][0], probes[corner][1]),
                                  want[0], want[1], want[2]))
                << "corner " << corner;
        }
        // The quad is exactly its own size: one pixel outside is the clear colour.
        EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(267, 200), 255, 255, 255));
        EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(300, 232), 255, 255, 255));
    }
}

// DevIL's ILUT drags SDL 1.2 into the process; our calls must still bind to SDL 2.
TEST(SdlVersionTest, ProcessLinkingImageLibraryRunsSdl2) {
    SDL_version version{};
    SDL_GetVersion(&version);
    EXPECT_EQ(version.major, 2);
}

}  // namespace
