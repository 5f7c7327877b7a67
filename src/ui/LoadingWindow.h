#pragma once

#include <cstdint>
#include <string>

#include "app/Types.h"
#include "ui/IUIImage.h"

class IUIButton;
class IUIText;

// A small pop-up that asks the player to wait: a message with a spinning icon, which can turn
// into a failure notice with an OK button that closes it. Its owner shows, hides and switches it.
// Drawn in layer 25, its parts in the layer above.
class LoadingWindow : public IUIImage {
public:
    static constexpr std::uint32_t kLayer = 25;
    // Degrees per second the icon turns.
    static constexpr float kSpinSpeed = 400.0f;

    // The window background at (x, y). Usable after Configure.
    LoadingWindow(const std::u16string& backgroundTexture, float x, float y);
    // Deletes the OK button, the icon and the message.
    ~LoadingWindow() override;

    // Sizes the window (215 x 64) and builds the OK button, the icon and the message; the two
    // texts are the ones ShowFailure and Show put up.
    void Configure(const std::u16string& failureText, const std::u16string& connectingText);
    // The waiting look: half-transparent white, connecting text, spinning icon, no OK button.
    void Show() override;
    // Hides the window and all its parts.
    void Hide() override;
    // Turns the icon; a click on OK hides the window and returns false, otherwise true.
    bool Update(float dt) override;
    // The failure look: reddish, failure text, OK button instead of the icon.
    void ShowFailure();

    IUIButton* GetOkButton() const { return okButton; }
    IUIImage* GetIcon() const { return icon; }
    IUIText* GetMessage() const { return message; }

private:
    std::u16string connectingText;
    std::u16string failureText;
    IUIButton* okButton = nullptr;  // owned, deleted through UIRoot
    IUIImage* icon = nullptr;       // owned, deleted through UIRoot
    IUIText* message = nullptr;     // owned, deleted through UIRoot
    std::u16string textureName;
};
