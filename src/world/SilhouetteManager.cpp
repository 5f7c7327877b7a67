/*
 * Slides a strip of images across the screen. AddPiece builds the strip from left to right,
 * BeginTransition or Pan sets a target, and Update moves scroll towards it, has Layout cut the
 * pieces to what is visible, and returns the signed distance moved so that callers can move other
 * objects along. Panning comes first: while it is on, the time of an eased transition stands
 * still.
 */
#include "world/SilhouetteManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GraphicsEngine.h"
#include "engine/Sprite.h"
#include "ui/IUIImage.h"
#include "ui/UIRoot.h"

namespace {

constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
// Panning stops once less than this distance would be left.
constexpr float kPanSnap = 0.9f;

}  // namespace

SilhouetteManager& SilhouetteManager::Get() {
    static SilhouetteManager instance;
    return instance;
}

SilhouetteManager::SilhouetteManager() {
    // The piece images live in the UI tree, which must therefore outlive this manager.
    UIRoot::Get();
}

SilhouetteManager::~SilhouetteManager() {
    Clear();
}

bool SilhouetteManager::AddPiece(const std::u16string& textureName, Rect source) {
    auto* image = new IUIImage(textureName, 10, 0.0f, kScreenHeight - source.height);
    image->SetSize(source.width, source.height);
    image->SetTextureRect(source);
    image->Hide();
    pieces.push_back(Silhouette{image, source});
    const Sprite* sprite = image->GetSprite();
    // The piece has joined the strip by now even if its texture is missing; false only reports
    // that.
    return sprite != nullptr && sprite->texture != nullptr;
}

void SilhouetteManager::Clear() {
    for (const Silhouette& piece : pieces) {
        // The images are deleted through the UI tree that holds them; pieces has only plain
        // pointers, which dangle until the list is cleared below.
        UIRoot::Get().DeleteChild(piece.image);
    }
    pieces.clear();
}

void SilhouetteManager::ResetView() {
    scroll = pieces.empty() ? 0.0f : pieces[0].source.width;
    currentPiece = 1;
    Layout();
}

void SilhouetteManager::BeginTransition(int piece, float seconds, float baseScroll) {
    panning = false;
    targetPiece = piece;
    duration = seconds;
    timeLeft = seconds;
    startScroll = scroll;
    targetScroll = baseScroll;
    // A negative piece counts as 0, since the cast would turn it into a huge index. Full widths
    // are summed here while GetPieceStart takes one pixel off each, so with baseScroll 0 the
    // target for piece 2 lies two pixels past its start.
    const std::size_t below = static_cast<std::size_t>(std::max(piece, 0));
    for (std::size_t j = 0; j < below && j < pieces.size(); ++j) {
        targetScroll += pieces[j].source.width;
    }
}

void SilhouetteManager::Pan(float dx) {
    panning = true;
    float length = 0.0f;
    for (const Silhouette& piece : pieces) {
        length += piece.source.width - 1.0f;
    }
    const float highest = length - kScreenWidth;
    // Successive pans add up in the target. Three pieces 1024 wide give a length of 3069 and a
    // highest target of 2045; on a strip too short for that limit to reach 1024, the outer max
    // wins.
    targetScroll = std::max(kScreenWidth, std::min(targetScroll + dx, highest));
}

float SilhouetteManager::Update(float dt) {
    if (panning) {
        const float remaining = targetScroll - scroll;
        const float direction = remaining > 0.0f ? 1.0f : -1.0f;
        const float distance = std::fabs(remaining);
        // The pan slows as the distance shrinks. maxPanStep caps it far from the target, and the
        // distance itself keeps a long frame from overshooting.
        const float step = std::min({distance * panRate * dt, maxPanStep, distance});
        if (distance - step < kPanSnap) {
            panning = false;
        }
        scroll += step * direction;
        Layout();
        return step * direction;
    }
    if (timeLeft == 0.0f) {
        return 0.0f;
    }
    const float before = scroll;
    timeLeft -= dt;
    if (timeLeft <= 0.0f) {
        timeLeft = 0.0f;
        currentPiece = targetPiece;
    }
    if (timeLeft == 0.0f) {
        // The ease ends exactly on its target, free of rounding.
        scroll = targetScroll;
    } else {
        // Time is still left here, so a positive duration is being divided by. The cosine makes
        // the start and end slow: f = 0.25 gives an ease of about 0.146, f = 0.5 gives 0.5.
        const float f = (duration - timeLeft) / duration;
        const float pi = std::numbers::pi_v<float>;
        const float ease = std::cos(pi * f + pi) * 0.5f + 0.5f;
        scroll = startScroll + (targetScroll - startScroll) * ease;
    }
    Layout();
    return scroll - before;
}

void SilhouetteManager::Layout() {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Silhouette& piece = pieces[i];
        const float w = piece.source.width;
        const float h = piece.source.height;
        // How far the screen's left edge lies inside the piece; when negative, the piece begins
        // that many pixels right of the edge.
        const float offset = scroll - GetPieceStart(i);
        if (std::fabs(offset) >= kScreenWidth) {
            piece.image->Hide();
            continue;
        }
        float visible = 0.0f;
        if (offset >= 0.0f) {
            // The piece begins at or left of the screen's left edge: cut its left part off.
            const float cut = std::floor(offset);
            // At offset 300.4 a piece 1022 wide loses 300 whole pixels and shows 722.
            visible = std::min(w - cut, kScreenWidth);
            piece.image->SetPosition(0.0f, kScreenHeight - h);
            piece.image->SetTextureRect(piece.source.x + cut, piece.source.y, w - cut, h);
        } else {
            // The piece begins right of the left edge: cut what passes the right edge.
            const float start = std::fabs(offset);
            // At offset -300.4 a piece 1022 wide would pass the right edge (1022 + 301 is over
            // 1024), so 1024 - 300 = 724 pixels are shown.
            visible = w - std::floor(offset) >= kScreenWidth ? kScreenWidth - std::floor(start) : w;
            piece.image->SetPosition(start, kScreenHeight - h);
            piece.image->SetTextureRect(piece.source.x, piece.source.y, visible, h);
        }
        piece.image->SetSize(visible, h);
        piece.image->Show();
    }
}

float SilhouetteManager::GetPieceStart(std::size_t i) const {
    float start = 0.0f;
    for (std::size_t j = 0; j < i && j < pieces.size(); ++j) {
        // Neighbours overlap by one pixel: after pieces 1022 and 1000 wide, the third starts at
        // 1021 + 999 = 2020.
        start += pieces[j].source.width - 1.0f;
    }
    return start;
}
