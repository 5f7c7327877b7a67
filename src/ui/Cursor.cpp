#include "ui/Cursor.h"

#include "app/InputManager.h"
#include "engine/GraphicsEngine.h"

Cursor::Cursor(const std::u16string& textureName, std::uint32_t layer, float x, float y)
    : IUIImage(textureName, layer, x, y) {}

bool Cursor::Update(float /*dt*/) {
    // The input manager already divides the window position by the display scale.
    const Vector2 mouse = InputManager::Get().GetMousePosition();
    SetPosition(mouse);
    return true;
}
