/*
 * Shows a waiting notice that can switch to a failure notice. Configure builds the button, icon
 * and message that the other methods toggle; until then these are null and get skipped. Show sets
 * up the waiting look, ShowFailure changes it in place, and Update spins the icon and closes the
 * window on OK.
 */
#include "ui/LoadingWindow.h"

#include "ui/IUIButton.h"
#include "ui/IUIText.h"
#include "ui/UIRoot.h"

namespace {

// IUIText appends .png to this name to get the glyph texture.
const std::u16string kFont = u"Graphics/FranklinGothicDemiCond18";

}  // namespace

LoadingWindow::LoadingWindow(const std::u16string& backgroundTexture, float posX, float posY)
    : IUIImage(backgroundTexture, kLayer, posX, posY), textureName(backgroundTexture) {}

LoadingWindow::~LoadingWindow() {
    IUIElement* parts[] = {okButton, icon, message};
    for (IUIElement* part : parts) {
        if (part != nullptr) {
            UIRoot::Get().DeleteChild(part);
        }
    }
}

void LoadingWindow::Configure(const std::u16string& failure, const std::u16string& connecting) {
    SetSize(215.0f, 64.0f);
    SetTextureRect(0.0f, 64.0f, 215.0f, 64.0f);
    SetColor(1.0f, 1.0f, 1.0f, 0.5f);
    failureText = failure;
    connectingText = connecting;

    // A second Configure replaces the parts of the first.
    UIRoot& root = UIRoot::Get();
    IUIElement* previous[] = {okButton, icon, message};
    for (IUIElement* part : previous) {
        if (part != nullptr) {
            root.DeleteChild(part);
        }
    }

    // Read after SetSize, since the parts are placed from the size: with the window at x 100 the
    // centre is 100 + 107.5 = 207.5 and the button starts at 175.5.
    const Vector2 at = GetPosition();
    const Vector2 size = GetSize();
    const float centreX = at.x + size.x / 2.0f;
    const std::uint32_t partLayer = kLayer + 1;

    okButton = new IUIButton(textureName, partLayer, centreX - 32.0f, at.y + 32.0f);
    okButton->SetSize(64.0f, 16.0f);
    okButton->SetLabel(u"OK", kFont);
    okButton->SetColor(0.5f, 1.0f, 0.3f, 1.0f);
    okButton->Hide();

    icon = new IUIImage(u"Graphics/LoadingIcon.png", partLayer, centreX, at.y + 40.0f);
    icon->SetSize(32.0f, 32.0f);
    icon->SetCentered(true);

    message = new IUIText(kFont, u"", partLayer, Vector2{centreX, at.y + 16.0f}, Color{}, true);
}

void LoadingWindow::Show() {
    // Undoes what ShowFailure changed, namely tint, text, icon and button, so the window can be
    // used again after a failure.
    SetColor(1.0f, 1.0f, 1.0f, 0.5f);
    IUIImage::Show();
    if (message != nullptr) {
        message->SetText(connectingText);
        message->Show();
    }
    if (icon != nullptr) {
        icon->Show();
    }
    if (okButton != nullptr) {
        okButton->Hide();
    }
}

void LoadingWindow::Hide() {
    IUIImage::Hide();
    if (okButton != nullptr) {
        okButton->Hide();
    }
    if (icon != nullptr) {
        icon->Hide();
    }
    if (message != nullptr) {
        message->Hide();
    }
}

void LoadingWindow::ShowFailure() {
    // Neither the window nor the message is made visible here, so after a Hide, Show has to come
    // first.
    SetColor(1.0f, 0.6f, 0.6f, 0.5f);
    if (message != nullptr) {
        message->SetText(failureText);
    }
    if (icon != nullptr) {
        icon->Hide();
    }
    if (okButton != nullptr) {
        okButton->Show();
    }
}

bool LoadingWindow::Update(float dt) {
    if (icon != nullptr) {
        // A frame of 0.02 seconds turns the icon by 8 degrees.
        icon->Rotate(kSpinSpeed * dt);
    }
    // The OK button is polled here, before its own turn in the tree, so that the window closes
    // in the frame of the click.
    if (okButton != nullptr && okButton->Update(dt)) {
        Hide();
        return false;
    }
    return true;
}
