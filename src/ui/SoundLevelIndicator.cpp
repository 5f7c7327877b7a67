/*
 * Draws the volume plate from four images and a text, all built hidden and placed relative to the
 * plate's corner. Show turns a volume into a bar width and words, restarts the clock and makes the
 * needed parts visible; Update then advances that clock and hides everything once hold and fade
 * are over. The opacity is not stored: GetOpacity derives it from elapsed and shown, and
 * ApplyOpacity writes it to the parts, so both of its callers change the clock first.
 */
#include "ui/SoundLevelIndicator.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "app/Types.h"
#include "app/WideString.h"
#include "ui/IUIImage.h"
#include "ui/IUIText.h"
#include "ui/UIRoot.h"

namespace {

constexpr const char16_t* kTexture = u"Graphics/SoundLevel.png";
constexpr const char16_t* kFont = u"Graphics/FranklinGothicDemiCond18";
constexpr Rect kPlateRect{0.0f, 0.0f, 220.0f, 56.0f};
constexpr Rect kLitRect{0.0f, 56.0f, 110.0f, 20.0f};
constexpr Rect kUnlitRect{110.0f, 56.0f, 110.0f, 20.0f};
constexpr Rect kSpeakerRect{220.0f, 0.0f, 32.0f, 32.0f};
constexpr Rect kSilencedRect{220.0f, 32.0f, 32.0f, 32.0f};
// Ten segments of 11 pixels fill the 110 pixel width of the lit and unlit rows, so the pitch and
// the two rectangles must change together.
constexpr float kSegmentPitch = 11.0f;
// Within the plate: the loudspeaker, the segments and the words.
constexpr float kSpeakerX = 12.0f;
constexpr float kSpeakerY = 12.0f;
constexpr float kBarX = 50.0f;
constexpr float kBarY = 18.0f;
constexpr float kWordsX = 168.0f;
constexpr float kMutedX = 50.0f;
constexpr float kWordsY = 28.0f;
constexpr Color kCream{1.0f, 0.945f, 0.84f, 1.0f};

IUIImage* MakePart(std::uint32_t layer, const Rect& rect, float x, float y) {
    auto* image = new IUIImage(kTexture, layer, SoundLevelIndicator::kPlateX + x,
                               SoundLevelIndicator::kPlateY + y);
    image->SetTextureRect(rect);
    image->SetSize(rect.width, rect.height);
    image->Hide();
    return image;
}

}  // namespace

// The unlit row sits at the same spot as the lit one but a layer lower, so the lit part covers its
// left end and the rest stays in view.
SoundLevelIndicator::SoundLevelIndicator()
    : plate(MakePart(kPlateLayer, kPlateRect, 0.0f, 0.0f)),
      speaker(MakePart(kPartLayer, kSpeakerRect, kSpeakerX, kSpeakerY)),
      unlit(MakePart(kBarLayer, kUnlitRect, kBarX, kBarY)),
      lit(MakePart(kPartLayer, kLitRect, kBarX, kBarY)),
      levelText(new IUIText(kFont, u"", kPartLayer, Vector2{kPlateX + kWordsX, kPlateY + kWordsY},
                            kCream, false)) {
    levelText->Hide();
}

SoundLevelIndicator::~SoundLevelIndicator() {
    UIRoot& root = UIRoot::Get();
    root.DeleteChild(levelText);
    root.DeleteChild(lit);
    root.DeleteChild(unlit);
    root.DeleteChild(speaker);
    root.DeleteChild(plate);
}

std::u16string SoundLevelIndicator::LevelWords(float volume, bool isMuted) {
    if (isMuted) {
        return u"Muted";
    }
    const int percent = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100.0f));
    return Widen(std::to_string(percent)) + u"%";
}

void SoundLevelIndicator::Show(float volume, bool isMuted) {
    muted = isMuted;
    elapsed = 0.0f;
    shown = true;
    speaker->SetTextureRect(muted ? kSilencedRect : kSpeakerRect);
    // A volume of 0.64 gives 6 tenths, so 66 pixels are lit while the words say 64%; one of 0.04
    // lights nothing but still reads 4%.
    const int tenths = static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * 10.0f));
    // The lit segments are the left part of the lit row, as many as the level's tenths.
    const float litWidth = kSegmentPitch * static_cast<float>(tenths);
    lit->SetTextureRect(kLitRect.x, kLitRect.y, std::max(litWidth, 1.0f), kLitRect.height);
    lit->SetSize(std::max(litWidth, 1.0f), kLitRect.height);
    levelText->SetText(LevelWords(volume, muted));
    levelText->SetPosition(kPlateX + (muted ? kMutedX : kWordsX), kPlateY + kWordsY);
    // This shows all five parts, so the exceptions have to be hidden after it. A muted plate has
    // neither row, which frees the bar's place for the word.
    SetVisible(true);
    if (muted || tenths == 0) {
        lit->Hide();
    }
    if (muted) {
        unlit->Hide();
    }
    ApplyOpacity();
}

void SoundLevelIndicator::Update(float dt) {
    if (!shown) {
        return;
    }
    elapsed += std::max(dt, 0.0f);
    if (elapsed >= kHoldSeconds + kFadeSeconds) {
        shown = false;
        SetVisible(false);
        return;
    }
    ApplyOpacity();
}

float SoundLevelIndicator::GetOpacity() const {
    if (!shown) {
        return 0.0f;
    }
    // During the hold the quotient is negative and the clamp gives 1; at 1.35 s it is 0.15 / 0.3,
    // so the opacity is 0.5.
    return std::clamp(1.0f - (elapsed - kHoldSeconds) / kFadeSeconds, 0.0f, 1.0f);
}

void SoundLevelIndicator::ApplyOpacity() {
    const float a = GetOpacity();
    for (IUIImage* part : {plate, speaker, unlit, lit}) {
        part->SetColor(1.0f, 1.0f, 1.0f, a);
    }
    levelText->SetTextColor(Color{kCream.r, kCream.g, kCream.b, a});
}

void SoundLevelIndicator::SetVisible(bool visible) {
    // The list type is spelled out because images and text are different pointer types, and a bare
    // braced list needs a single one.
    for (IUIElement* part :
         std::initializer_list<IUIElement*>{plate, speaker, unlit, lit, levelText}) {
        if (visible) {
            part->Show();
        } else {
            part->Hide();
        }
    }
}
