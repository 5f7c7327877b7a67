/*
 * Builds and controls a pop-up made of a background image, a message and a button. The two parts
 * are separate UI objects, so Show, Hide and the destructor have to pass each change on to them.
 * Configure creates them, and until it has run both pointers are null and only the background
 * reacts.
 */
#include "highscores/RankWindow.h"

#include "app/WideString.h"
#include "ui/IUIButton.h"
#include "ui/IUIText.h"
#include "ui/UIRoot.h"

namespace {

const std::u16string kFont = u"Graphics/FranklinGothicDemiCond18";
const std::u16string kButtonTexture = u"Graphics/White.png";

}  // namespace

RankWindow::RankWindow(const std::u16string& textureName, float posX, float posY)
    : IUIImage(textureName, kLayer, posX, posY) {}

RankWindow::~RankWindow() {
    UIRoot& root = UIRoot::Get();
    if (okButton != nullptr) {
        root.DeleteChild(okButton);
    }
    if (message != nullptr) {
        root.DeleteChild(message);
    }
}

// For kMonthly and rank 7 the text reads "You placed 7", then "on the monthly highscore!" on the
// next line. Without a known list the rank is ignored.
std::u16string RankWindow::PlacementMessage(int list, std::int32_t rank) {
    const char16_t* listName = nullptr;
    switch (list) {
        case kDaily:
            listName = u"daily";
            break;
        case kMonthly:
            listName = u"monthly";
            break;
        case kAllTime:
            listName = u"alltime";
            break;
        default:
            return u"You didn't get a highscore";
    }
    return u"Congratulations!\nYou placed " + Widen(std::to_string(rank)) + u"\n on the " +
           listName + u" highscore!";
}

// May be called again for a new result. The size is set first because the centre is computed from
// it.
void RankWindow::Configure(int list, std::int32_t rank) {
    SetSize(215.0f, 64.0f);
    SetTextureRect(0.0f, 64.0f, 215.0f, 64.0f);
    SetColor(0.6f, 1.0f, 0.6f, 0.0f);

    // The old parts go before their pointers are overwritten, otherwise nothing could delete them
    // later.
    UIRoot& root = UIRoot::Get();
    if (okButton != nullptr) {
        root.DeleteChild(okButton);
    }
    if (message != nullptr) {
        root.DeleteChild(message);
    }

    // With the window at x = 100 the centre is 100 + 107.5 = 207.5, so the 64 wide button starts
    // at 175.5. Its top lies 8 below the 64 high window.
    const Vector2 at = GetPosition();
    const float centreX = at.x + GetSize().x / 2.0f;
    const std::uint32_t partLayer = kLayer + 1;

    okButton = new IUIButton(kButtonTexture, partLayer, centreX - 32.0f, at.y + 72.0f);
    okButton->SetSize(64.0f, 16.0f);
    okButton->SetLabel(u"OK", kFont);
    okButton->SetColor(1.0f, 0.67f, 0.1f, 0.3f);
    okButton->SetNormalColor(1.0f, 0.788f, 0.215f, 1.0f);
    okButton->SetHoverColor(1.0f, 0.87f, 0.294f, 1.0f);
    // Orange from the first frame, not only after the button's first update.
    okButton->GetLabel()->SetTextColor(okButton->normalColor);

    message = new IUIText(kFont, PlacementMessage(list, rank), partLayer,
                          Vector2{centreX, at.y + 16.0f}, Color{}, true);
    // Configuring a hidden window must not make its new parts appear ahead of it; Show brings up
    // all three.
    if (!IsVisible()) {
        okButton->Hide();
        message->Hide();
    }
}

void RankWindow::Show() {
    IUIImage::Show();
    if (okButton != nullptr) {
        okButton->Show();
    }
    if (message != nullptr) {
        message->Show();
    }
}

void RankWindow::Hide() {
    IUIImage::Hide();
    if (okButton != nullptr) {
        okButton->Hide();
    }
    if (message != nullptr) {
        message->Hide();
    }
}
