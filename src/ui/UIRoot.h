#pragma once

#include "ui/IUIElement.h"

class IUITextbox;

// The one root of the UI tree: no sprite, position (0, 0), no parent. Every element attaches to
// it when built; it lives for the whole run and destroys whatever is still attached at exit.
class UIRoot final : public IUIElement {
public:
    // Created on first use, after the GraphicsEngine, so that it is torn down before the engine.
    static UIRoot& Get();

private:
    UIRoot();
    ~UIRoot() override = default;
};

// The element that holds the pointer capture (the scroll bar whose handle is dragged), or null.
extern IUIElement* capturedElement;
// The text box that receives key and character messages, or null.
extern IUITextbox* focusedTextbox;

// One frame of the whole UI tree: ends a scroll bar's capture when no press is left, then
// updates UIRoot (children before parents). dt is the frame time, already limited.
void UpdateUI(float dt);
