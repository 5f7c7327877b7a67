#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/Types.h"

class IUIImage;

// One piece of the town strip: the image that shows it and the part of its texture it uses.
struct Silhouette {
    IUIImage* image = nullptr;  // owned, deleted through the UIRoot tree
    Rect source;
};

// The town skyline: a horizontal strip of pieces side by side (adjacent pieces overlap by one
// pixel) at the bottom of the screen, and the scroll position that decides which part of it is
// visible. The view moves in two ways: an eased scroll from one piece to another between
// screens (BeginTransition), and a free glide toward a panning goal set by mouse drags (Pan).
// Update returns how far the strip moved, so callers can move the world objects along.
class SilhouetteManager {
public:
    static SilhouetteManager& Get();

    SilhouetteManager(const SilhouetteManager&) = delete;
    SilhouetteManager& operator=(const SilhouetteManager&) = delete;

    // Appends a piece: an image on draw layer 10, bottom-aligned, sized and textured with the
    // source rectangle, hidden until laid out. False when its texture could not be loaded.
    bool AddPiece(const std::u16string& textureName, Rect source);
    // Destroys every piece and its image.
    void Clear();
    // Rests the view on piece 1: scroll = the width of piece 0.
    void ResetView();
    // Starts an eased scroll that ends, after `seconds`, with the screen's left edge at
    // baseScroll + the full widths of the pieces left of `piece`; stops any panning.
    void BeginTransition(int piece, float seconds, float baseScroll);
    // Moves the panning goal by dx, kept between 1024 and the strip length - 1024, and starts
    // gliding toward it.
    void Pan(float dx);
    // Advances the panning glide, or else the eased scroll, and re-lays the pieces when the view
    // moved. Returns the change of scroll in this call (0 when nothing moved).
    float Update(float dt);
    // Places, clips and shows or hides every piece for the current scroll.
    void Layout();

    bool IsPanning() const { return panning; }
    float GetScroll() const { return scroll; }
    float GetTargetScroll() const { return targetScroll; }
    // Seconds left of the eased scroll; exactly 0 when none runs.
    float GetTimeLeft() const { return timeLeft; }
    int GetCurrentPiece() const { return currentPiece; }
    std::size_t GetPieceCount() const { return pieces.size(); }
    const Silhouette& GetPiece(std::size_t i) const { return pieces[i]; }
    // Where piece i begins on the strip: the sum of (width - 1) of the pieces before it.
    float GetPieceStart(std::size_t i) const;

private:
    SilhouetteManager();
    ~SilhouetteManager();

    int currentPiece = 0;
    int targetPiece = 0;
    float scroll = 0.0f;
    float timeLeft = 0.0f;
    float duration = 0.0f;
    float startScroll = 0.0f;
    float targetScroll = 0.0f;
    bool panning = false;
    float maxPanStep = 2048.0f;
    float panRate = 8.0f;
    std::vector<Silhouette> pieces;
};
