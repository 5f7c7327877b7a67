#include "screens/PausePlate.h"

#include "app/Types.h"
#include "screens/ScreenParts.h"
#include "ui/IUIButton.h"
#include "ui/IUIImage.h"

namespace {

// The plate's picture: the plate at the top, then a row of 192 x 64 per button, its normal form
// at x 0 and the brighter one (pressed or under the mouse) at x 192.
constexpr const char16_t* kPausedTexture = u"Graphics/Paused.png";
constexpr Rect kPlateRect{0.0f, 0.0f, 384.0f, 256.0f};
constexpr float kResumeRow = 256.0f;
constexpr float kQuitRow = 320.0f;

// Above the head-up display (up to layer 60), below the cursor (70).
constexpr std::uint32_t kDimLayer = 62;
constexpr std::uint32_t kPlateLayer = 63;
constexpr std::uint32_t kButtonLayer = 64;

// The plate in the middle of the screen, the buttons centred on it one above the other.
constexpr float kPlateX = 320.0f;
constexpr float kPlateY = 256.0f;
constexpr float kButtonX = 416.0f;
constexpr float kResumeY = 328.0f;
constexpr float kQuitY = 404.0f;

IUIButton* MakeButton(float y, float row) {
    auto* button = new IUIButton(kPausedTexture, kButtonLayer, kButtonX, y);
    button->SetTextureRect(0.0f, row, 192.0f, 64.0f);
    button->pressedRect = Rect{192.0f, row, 192.0f, 64.0f};
    button->hoverRect = button->pressedRect;
    button->SetSize(192.0f, 64.0f);
    button->Hide();
    return button;
}

}  // namespace

PausePlate::PausePlate()
    : dim(new IUIImage(u"Graphics/White.png", kDimLayer, 0.0f, 0.0f)),
      plate(new IUIImage(kPausedTexture, kPlateLayer, kPlateX, kPlateY)),
      resumeButton(MakeButton(kResumeY, kResumeRow)),
      quitButton(MakeButton(kQuitY, kQuitRow)) {
    dim->SetTextureRect(0.0f, 0.0f, 2.0f, 2.0f);
    dim->SetSize(1024.0f, 768.0f);
    dim->SetColor(0.0f, 0.0f, 0.0f, 0.45f);
    dim->Hide();
    plate->SetTextureRect(kPlateRect);
    plate->SetSize(kPlateRect.width, kPlateRect.height);
    plate->Hide();
}

PausePlate::~PausePlate() {
    DeleteElement(quitButton);
    DeleteElement(resumeButton);
    DeleteElement(plate);
    DeleteElement(dim);
}

void PausePlate::Show() {
    dim->Show();
    plate->Show();
    resumeButton->Show();
    quitButton->Show();
    shown = true;
}

void PausePlate::Hide() {
    dim->Hide();
    plate->Hide();
    resumeButton->Hide();
    quitButton->Hide();
    shown = false;
}

bool PausePlate::ResumeClicked() const {
    return shown && resumeButton->clicked;
}

bool PausePlate::QuitClicked() const {
    return shown && quitButton->clicked;
}
