#include "ui/UIRoot.h"

#include "app/InputManager.h"
#include "engine/GraphicsEngine.h"

IUIElement* capturedElement = nullptr;
IUITextbox* focusedTextbox = nullptr;

UIRoot& UIRoot::Get() {
    // The engine must outlive the root, whose teardown hands sprites back to it.
    GraphicsEngine::Get();
    static UIRoot root;
    return root;
}

UIRoot::UIRoot() : IUIElement(RootTag{}) {}

void UpdateUI(float dt) {
    if (capturedElement != nullptr && capturedElement->GetKind() == kKindScrollBar &&
        InputManager::Get().GetTouches().empty()) {
        capturedElement->EndCapture();
        capturedElement = nullptr;
    }
    UIRoot::Get().Update(dt);
}
