#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Types.h"
#include "highscores/TempWorkDir.h"
#include "support/GLWindow.h"
#include "ui/UIRoot.h"

class IUIButton;
class IUIListViewer;

// Tests of the high-score windows: a GL context with the engine, the game's textures loaded in
// the game's start-up order (which fixes the draw order of batches inside a layer), the click
// sound through the null sound device, and per test a fresh work folder whose Source/ links the
// generated Graphics and Sounds and receives HighScores.bin. Elements made through Make are
// deleted through UIRoot after the test.
class HighScoreWindowTest : public GLTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    template <typename T, typename... Args>
    T* Make(Args&&... args) {
        T* element = new T(std::forward<Args>(args)...);
        owned.push_back(element);
        return element;
    }

    // Deletes one element made through Make before the test ends.
    void Delete(IUIElement* element);

    std::unique_ptr<TempWorkDir> work;

private:
    std::vector<IUIElement*> owned;
};

// One frame of the main loop as the UI sees it: UpdateUI(dt), then the end-of-frame bookkeeping
// of the input manager.
void RunFrame(float dt = 0.016f);
// Frames (about 5 ms apart) until the condition holds; false when it did not within the limit.
bool RunFramesUntil(const std::function<bool()>& condition,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(15000));
// A full click at a virtual pixel: move there, press (one frame), release (one frame).
void ClickAt(Vector2 point);
// The centre of a button's on-screen box.
Vector2 CentreOf(const IUIButton& button);

// The texts of the filled rows of a list, row by row and column by column.
std::vector<std::vector<std::u16string>> FilledRows(const IUIListViewer& list);
// Where each column's text stands inside a row (relative to the top-left corner of the top cell).
std::vector<Vector2> ColumnPlaces(const IUIListViewer& list);
