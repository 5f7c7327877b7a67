/*
 * Builds one 1024 x 768 screen with the toolkit's controls, drives it with mouse and key messages,
 * and saves the rendered frame as a PNG. The layout comes first, then the input sequence, since
 * the state checks and the picture depend on what the messages did. After rendering, a few pixels
 * are compared with the colours the layout should give at those places. The output path comes from
 * the environment, and the test fails when it is not set.
 */
#include <GL/gl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/WideString.h"
#include "app/WindowMessage.h"
#include "engine/GraphicsEngine.h"
#include "support/PngWriter.h"
#include "ui/IUIButton.h"
#include "ui/IUIImage.h"
#include "ui/IUIListViewer.h"
#include "ui/IUINumbers.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUIStatusBar.h"
#include "ui/IUIText.h"
#include "ui/IUITextbox.h"
#include "ui/LoadingWindow.h"
#include "ui/ToolkitFixture.h"

namespace {

const Color kOrange{1, 0.67f, 0.1f, 1};

using ToolkitScreenshot = ToolkitTest;

// A screen of every control, driven by window messages as a player would, rendered and saved.
TEST_F(ToolkitScreenshot, AScreenOfControlsLinesUp) {
    IUIImage* sky = Make<IUIImage>(u"Graphics/Gradient.png", 1u, 0.0f, 0.0f);
    sky->SetSize(1024, 768);
    // A strip 2 pixels wide is stretched over the whole screen width, which is enough for a
    // gradient that runs from top to bottom.
    sky->SetTextureRect(0, 0, 2, 768);

    Make<IUIText>(kGameFont, u"UI toolkit\nbuttons, counters, bars, text box, list, windows", 20u,
                  Vector2{512, 24}, Color{}, true);

    // Menu buttons: one normal, one under the mouse, one disabled and greyed.
    const char16_t* names[] = {u"normal", u"hovered", u"disabled"};
    IUIButton* buttons[3];
    for (int i = 0; i < 3; ++i) {
        IUIButton* button =
            Make<IUIButton>(u"Graphics/MenyKnapparEN.png", 20u, 40.0f, 80.0f + 80.0f * i);
        // Rows in the sheet are 64 pixels high. The first two buttons use rows 0 and 1, and the
        // third jumps to row 6, at y 384.
        const float row = 64.0f * (i == 2 ? 6 : i);
        button->SetTextureRect(0, row, 192, 64);
        // The right-hand column, from x 192, serves as both the pressed and the hovered picture.
        button->pressedRect = Rect{192, row, 192, 64};
        button->hoverRect = button->pressedRect;
        button->SetSize(192, 64);
        // 136 is the button's middle (40 + 192 / 2). 152 falls in the gap between this button's
        // bottom edge at 144 and the next one's top at 160.
        Make<IUIText>(kGameFont, names[i], 20u, Vector2{136, 152.0f + 80.0f * i}, Color{}, true);
        buttons[i] = button;
    }
    buttons[2]->disabled = true;
    buttons[2]->SetColor(0.3f, 0.3f, 0.3f, 1);

    // Tabs: black plates with labels, the first white and the others orange.
    for (int i = 0; i < 4; ++i) {
        const char16_t* labels[] = {u"LOCAL", u"TOP 100", u"MONTHLY", u"DAILY"};
        // A step of 104 with plates 96 wide leaves 8 pixels between tabs.
        IUIButton* tab = Make<IUIButton>(u"Graphics/White.png", 21u, 40.0f + 104.0f * i, 340.0f);
        tab->SetTextureRect(0, 0, 2, 2);
        tab->SetSize(96, 16);
        tab->SetColor(0, 0, 0, 1);
        tab->SetLabel(labels[i], kGameFont);
        const Color label = i == 0 ? Color{} : Color{1, 0.788f, 0.215f, 1};
        tab->SetNormalColor(label.r, label.g, label.b, label.a);
        tab->SetHoverColor(1, 0.87f, 0.294f, 1);
    }

    IUINumbers* score = Make<IUINumbers>(u"Graphics/Numbers36.png", 300.0f, 80.0f, 24.0f, 38.0f);
    score->value = 4250;
    score->hideLeadingZeros = false;
    score->SetColor(Color{0, 0, 0, 1});
    IUINumbers* round = Make<IUINumbers>(u"Graphics/Numbers36.png", 300.0f, 130.0f, 24.0f, 38.0f);
    round->value = 17;

    IUIStatusBar* reload = Make<IUIStatusBar>(u"Graphics/White.png", 300.0f, 190.0f, 200.0f, 8.0f);
    reload->SetColor(kOrange);
    reload->maximum = 1;
    // 0.6 of a maximum of 1 fills 120 of the 200 pixels, from x 300 to 420. The pixel checks at
    // the end depend on these numbers.
    reload->value = 0.6f;

    IUITextbox* name = Make<IUITextbox>(u"Graphics/White.png", 300.0f, 220.0f);
    name->SetTextureRect(0, 0, 2, 2);
    name->SetColor(1, 0.67f, 0.1f, 0.3f);
    name->SetSize(215, 22);
    name->SetText(u"", kGameFont);

    // The high-score panel's list and bar, 20 rows in three columns.
    IUIListViewer* list = Make<IUIListViewer>(u"Graphics/White.png", 0.0f, 0.0f);
    list->showEmptyCells = true;
    // The list starts at x 480 and is 512 wide, so it ends at 992, exactly where the scroll bar's
    // track begins.
    list->BuildCells(u"Graphics/Cell.png", 20, nullptr, 480, 300, 512, 256, Rect{0, 0, 2, 16});
    list->SetColor(1, 1, 1, 0);
    list->SetRowColors({kOrange, Color{0.9f, 0.57f, 0.1f, 1}});
    IUIScrollBar* bar = Make<IUIScrollBar>(u"Graphics/Scrollbar.png", 0.0f, 0.0f);
    bar->SetTextureRect(0, 80, 20, 20);
    bar->SetSize(20, 20);
    bar->Configure(u"Graphics/Scrollbar.png", IUIScrollBar::kVertical, Rect{0, 0, 20, 20},
                   Rect{992, 300, 20, 256});
    // List and bar must point at each other: the checks below expect one press on the bar to
    // change both the bar's value and the list's first row.
    list->scrollBar = bar;
    bar->target = list;
    std::vector<std::u16string> ranks;
    std::vector<std::u16string> players;
    std::vector<std::u16string> points;
    for (int i = 0; i < 20; ++i) {
        ranks.push_back(Widen(std::to_string(i + 1)));
        players.push_back(u"Player " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
        // Points fall by 4321 a row, from 100000 in the first to 17901 in the last.
        points.push_back(Widen(std::to_string(100000 - 4321 * i)));
    }
    const Color black{0, 0, 0, 1};
    list->Clear();
    list->AddColumn(ranks, kGameFont, 10, 10, black);
    list->AddColumn(players, kGameFont, 45, 10, black);
    list->AddColumn(points, kGameFont, 416, 10, black);
    list->Refresh(0);

    LoadingWindow* failed = Make<LoadingWindow>(u"Graphics/VapenBakgrund.png", 40.0f, 600.0f);
    failed->Configure(u"Connection failed!", u"Connecting...");
    failed->Show();
    // The first window is switched to its failure state after being shown, while the second stays
    // waiting, so the picture holds both states.
    failed->ShowFailure();
    LoadingWindow* waiting = Make<LoadingWindow>(u"Graphics/VapenBakgrund.png", 280.0f, 600.0f);
    waiting->Configure(u"Generating level", u"Generating level");
    waiting->Show();

    // Play: scroll the list with the down arrow, type a name, leave the mouse on a button.
    frames::Move(1002, 546);
    // The track covers x 992 to 1012 and y 300 to 556, so this is the middle of the 20 x 20 square
    // at its bottom end.
    frames::Press(1002, 546);
    // Holds the button for three seconds of UI time, so the list scrolls by repetition and not
    // just by one click.
    for (int i = 0; i < 30; ++i) {
        frames::Run(0.1f);
    }
    frames::Release(1002, 546);
    // Lets the bar see the release in a frame of its own before the next press lands on another
    // control.
    frames::Run(0.1f);
    frames::Move(400, 230);
    // Inside the text box, which covers x 300 to 515 and y 220 to 242. The click must give it
    // focus, because frames::Key passes characters on only to a focused box.
    frames::Press(400, 230);
    frames::Run();
    frames::Release(400, 230);
    frames::Run();
    for (char16_t ch : std::u16string(u"Crow hunter")) {
        frames::Key(kMsgChar, ch);
    }
    // Inside the second button, which covers x 40 to 232 and y 160 to 224. No press follows, so
    // the text box keeps its focus.
    frames::Move(136, 190);
    frames::Run();

    EXPECT_EQ(name->GetText(), u"Crow hunter");
    EXPECT_TRUE(buttons[1]->hovered);
    EXPECT_TRUE(name->IsFocused());
    EXPECT_GT(bar->value, 0.1f);
    EXPECT_GT(list->GetFirstRow(), 0);

    GraphicsEngine::Get().Render();
    const std::vector<std::uint8_t> frame = GLWindow::ReadFrame();
    auto pixel = [&](int x, int y) {
        // Four bytes a pixel, row after row of 1024 pixels.
        const std::uint8_t* p = &frame[(y * 1024 + x) * 4];
        return GLWindow::Pixel{p[0], p[1], p[2], p[3]};
    };
    // The reload bar is orange where filled (up to x 420) and sky beyond.
    EXPECT_TRUE(PixelNear(pixel(340, 194), 255, 171, 25, 4));
    // Still within the bar's 200 pixels but past the filled part. The wide tolerance of 40 makes
    // even a colour close to orange fail.
    EXPECT_FALSE(PixelNear(pixel(480, 194), 255, 171, 25, 40));
    // The tab plates are black between their labels' letters.
    EXPECT_TRUE(PixelNear(pixel(42, 342), 0, 0, 0, 4));

    const char* path = std::getenv("CROW_SCREENSHOT");
    ASSERT_NE(path, nullptr) << "CROW_SCREENSHOT names the file to write";
    // The pixel checks above do not stop the test when they fail, so the picture is still written
    // and can be looked at.
    ASSERT_TRUE(WriteFileBytes(path, EncodePng(1024, 768, frame)));
    GLWindow::Swap();
}

}  // namespace
