#pragma once

#include <cstdint>
#include <string>

#include "ui/IUIImage.h"

class IUIButton;
class IUIText;

// The pop-up that tells the player where a submitted score landed: a plate with a message ("You
// didn't get a highscore", or the placement on the daily, monthly or all-time list) and an OK
// button, which the owner polls and answers by hiding the window. Drawn in layer 25, its parts in
// the layer above. Its texture holds the plate at (0, 208, 320, 150) and the OK button's plate at
// (322, 208, 124, 40), brighter under the mouse at (322, 252, 124, 40) (GameEnd.png).
class RankWindow : public IUIImage {
public:
    static constexpr std::uint32_t kLayer = 25;
    // The lists a placement can name; kNoList when the score made none of them.
    static constexpr int kNoList = -1;
    static constexpr int kDaily = 0;
    static constexpr int kMonthly = 1;
    static constexpr int kAllTime = 2;

    // The window of that texture with its top-left corner at (x, y). Usable after Configure.
    RankWindow(const std::u16string& textureName, float x, float y);
    // Deletes the OK button and the message.
    ~RankWindow() override;

    // Sizes the window (320 x 150) and builds on it the centred message (cream, its first line
    // 34 pixels below the top) for that list (kNoList, kDaily, kMonthly, kAllTime) and rank, and
    // the 124 x 40 OK button centred 100 pixels below the top with a dark label; any other list
    // is treated as kNoList.
    void Configure(int list, std::int32_t rank);
    // The window with its OK button and message.
    void Show() override;
    void Hide() override;

    // The message for a placement; the rank is written in decimal as received.
    static std::u16string PlacementMessage(int list, std::int32_t rank);

    IUIButton* GetOkButton() const { return okButton; }
    IUIText* GetMessage() const { return message; }

private:
    std::u16string texture;         // the window's, which also holds the button's looks
    IUIButton* okButton = nullptr;  // owned, deleted through UIRoot
    IUIText* message = nullptr;     // owned, deleted through UIRoot
};
