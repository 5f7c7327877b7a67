/*
 * Builds the plate, message and OK button of a placement pop-up and keeps the three shown or
 * hidden together. The window itself is the plate image; Configure creates the other two as
 * separate elements one layer above it, placed from the window's position at that moment. Until
 * Configure has run both pointers are null, which is why the other methods test them.
 */
#include "highscores/RankWindow.h"

#include "app/WideString.h"
#include "ui/IUIButton.h"
#include "ui/IUIText.h"
#include "ui/UIRoot.h"

namespace {

const std::u16string kFont = u"Graphics/FranklinGothicDemiCond18";

// The window's plate and its OK button's two looks, in the window's own texture (the
// game-complete screen's pictures).
constexpr Rect kPlateRect{0.0f, 208.0f, 320.0f, 150.0f};
constexpr Rect kOkRect{322.0f, 208.0f, 124.0f, 40.0f};
constexpr Rect kOkHoverRect{322.0f, 252.0f, 124.0f, 40.0f};
// The message's first line and the button, from the plate's top-left corner.
constexpr float kMessageY = 34.0f;
constexpr float kOkY = 100.0f;
// Cream text on the dark plate; a dark label on the orange button.
constexpr Color kMessageColor{1.0f, 0.945f, 0.84f, 1.0f};

}  // namespace

RankWindow::RankWindow(const std::u16string& textureName, float posX, float posY)
    : IUIImage(textureName, kLayer, posX, posY), texture(textureName) {}

RankWindow::~RankWindow() {
    UIRoot& root = UIRoot::Get();
    if (okButton != nullptr) {
        root.DeleteChild(okButton);
    }
    if (message != nullptr) {
        root.DeleteChild(message);
    }
}

// The rank is used only for the three known lists. For example, list 1 with rank 7 gives
// "Congratulations!", "You placed 7" and " on the monthly highscore!" on three lines.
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

void RankWindow::Configure(int list, std::int32_t rank) {
    SetSize(kPlateRect.width, kPlateRect.height);
    SetTextureRect(kPlateRect);
    SetColor(1.0f, 1.0f, 1.0f, 1.0f);

    UIRoot& root = UIRoot::Get();
    // A repeated Configure replaces the parts of the earlier one; both pointers are set again
    // below, so neither keeps pointing at a deleted element.
    if (okButton != nullptr) {
        root.DeleteChild(okButton);
    }
    if (message != nullptr) {
        root.DeleteChild(message);
    }

    // Needs the size set above: with a width of 320, a window at x 352 has its centre at 512, and
    // the 124-wide button starts at 512 - 62 = 450.
    const Vector2 at = GetPosition();
    const float centreX = at.x + GetSize().x / 2.0f;
    const std::uint32_t partLayer = kLayer + 1;

    okButton = new IUIButton(texture, partLayer, centreX - kOkRect.width / 2.0f, at.y + kOkY);
    okButton->SetTextureRect(kOkRect);
    okButton->pressedRect = kOkHoverRect;
    okButton->hoverRect = kOkHoverRect;
    okButton->SetSize(kOkRect.width, kOkRect.height);
    okButton->SetLabel(u"OK", kFont);
    okButton->SetNormalColor(0.06f, 0.03f, 0.02f, 1.0f);
    okButton->SetHoverColor(0.24f, 0.09f, 0.0f, 1.0f);
    // Dark from the first frame, not only after the button's first update.
    okButton->GetLabel()->SetTextColor(okButton->normalColor);

    message = new IUIText(kFont, PlacementMessage(list, rank), partLayer,
                          Vector2{centreX, at.y + kMessageY}, kMessageColor, true);
    // The parts are new and carry nothing over from the window's state, so configuring a hidden
    // window must hide them too.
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
