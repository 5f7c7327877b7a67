// Renders the high-score panel with a local list long enough to scroll, as the high-score screen
// shows it, checks a few pixels and writes the frame to the PNG named by CROW_SCREENSHOT.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/InputManager.h"
#include "app/WindowMessage.h"
#include "engine/GraphicsEngine.h"
#include "highscores/FakeHttpServer.h"
#include "highscores/HighScoreContainer.h"
#include "highscores/HighScoreContainerFixture.h"
#include "highscores/HighScoreTable.h"
#include "support/PngWriter.h"
#include "ui/IUIButton.h"
#include "ui/IUIImage.h"
#include "ui/IUIListViewer.h"

namespace {

using HighScoreContainerScreenshot = HighScoreWindowTest;

TEST_F(HighScoreContainerScreenshot, PanelWithLocalRows) {
    const char* output = std::getenv("CROW_SCREENSHOT");
    ASSERT_NE(output, nullptr) << "set CROW_SCREENSHOT to the PNG to write";

    const char16_t* players[] = {u"Ingrid", u"Anonymous", u"Kr\u00e5kj\u00e4gare",
                                 u"Sven",   u"Maja",      u"Olle",
                                 u"Tove",   u"Bertil",    u"Greta",
                                 u"Nils",   u"Elsa",      u"Axel",
                                 u"Karin",  u"Lars",      u"Astrid"};
    int score = 2400000;
    for (const char16_t* name : players) {
        ASSERT_TRUE(HighScoreTable::AddScore(name, score));
        score -= 123457;
    }

    IUIImage* sky = Make<IUIImage>(u"Graphics/Gradient.png", 1u, 0.0f, 0.0f);
    sky->SetSize(1024, 768);
    sky->SetTextureRect(0, 0, 2, 768);
    RefusingPort port;
    HighScoreClient client(port.BaseUrl());
    HighScoreContainer* panel =
        Make<HighScoreContainer>(u"Graphics/TopplistaRam.png", 225.0f, 798.0f, client);
    panel->Build();
    panel->SetPosition(225.0f, 332.0f);
    // The mouse rests on the TOP 100 tab, whose label shows its hover colour.
    const Vector2 hover = CentreOf(*panel->GetTab(HighScoreContainer::kTabTop100));
    InputManager::Get().HandleMessage(
        kMsgMouseMove, 0, PackMousePosition(static_cast<int>(hover.x), static_cast<int>(hover.y)));
    RunFrame();
    RunFrame();
    ASSERT_EQ(panel->GetList()->RowCount(), 15);

    GraphicsEngine::Get().Render();
    ASSERT_TRUE(WriteFileBytes(output, EncodePng(1024, 768, GLWindow::ReadFrame())));
    const GLWindow::Pixel spareRow = GLWindow::ReadPixel(225 + 20 + 300, 332 + 296 + 10);
    // The left end of the LOCAL tab's black plate, clear of its label.
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(225 + 16 + 3, 332 + 8 + 8), 0, 0, 0, 8));
    // The first two rows' stripes between the name and score columns: orange, then darker. The
    // rows lie below the frame (layers 17 and 18 under 21), seen through its list window.
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(225 + 20 + 300, 332 + 40 + 4), 255, 171, 25, 30))
        << "the frame image must be transparent over the list area";
    EXPECT_TRUE(PixelNear(GLWindow::ReadPixel(225 + 20 + 300, 332 + 60 + 4), 230, 145, 25, 30))
        << "the frame image must be transparent over the list area";

    GLWindow::Swap();

    // The spare row below the list area (it scrolls in part-way) lies under the frame's footer:
    // the frame looks the same with and without it.
    panel->GetList()->GetCells().back()->Hide();
    GraphicsEngine::Get().Render();
    const GLWindow::Pixel withoutRow = GLWindow::ReadPixel(225 + 20 + 300, 332 + 296 + 10);
    EXPECT_TRUE(PixelNear(spareRow, withoutRow.r, withoutRow.g, withoutRow.b))
        << "the frame image must be opaque below the list area";
    GLWindow::Swap();
}

}  // namespace
