#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/Types.h"
#include "ui/IUIButton.h"

class IUIListViewer;

// A scroll bar: the button itself is the handle, with a decreasing and an increasing arrow button
// at the ends of a track. It holds a value from 0 (start) to 1 (end), changed by holding an
// arrow, by pressing the track (stepwise) or by dragging the handle (through capturedElement).
// Linked to a list viewer (`target`), a vertical bar keeps its track along the list's right edge.
class IUIScrollBar : public IUIButton {
public:
    static constexpr std::uint32_t kLayer = 22;
    static constexpr int kHorizontal = 0;
    static constexpr int kVertical = 1;
    // Value change per second while an arrow is held.
    static constexpr float kArrowSpeed = 0.1243f;
    // Largest value change of one track press, and the time between repeats while held.
    static constexpr float kTrackStep = 0.15f;
    static constexpr float kTrackRepeat = 0.1f;

    // The handle: a button of that texture in layer 22 at (x, y). Usable after Configure.
    IUIScrollBar(const std::u16string& textureName, float x, float y);
    // Deletes both arrows, unlinks the target list and gives up the pointer capture.
    ~IUIScrollBar() override;

    // Builds the arrows and the geometry. `cell` is the texture rectangle of one arrow cell of
    // the bar texture (rows: horizontal arrows, their pressed forms, vertical arrows, their
    // pressed forms, -, the handle's pressed form); `track` is the whole bar on screen, arrows
    // included. Set the handle's size and normal rectangle before.
    void Configure(const std::u16string& textureName, int orientation, Rect cell, Rect track);

    // The element's show and hide, then both arrows'.
    void Show() override;
    void Hide() override;
    // Arrows, track presses and handle dragging; then clamps the value and places the handle.
    // Returns true.
    bool Update(float dt) override;
    // Ends the handle drag when the pointer capture is released.
    void EndCapture() override;

    // The decreasing (0) and increasing (1) arrow; null before Configure.
    IUIButton* GetArrow(int index) const { return parts[index]; }
    Rect GetTrack() const { return track; }
    std::int32_t GetTravel() const { return travel; }
    bool IsDragging() const { return dragging; }

    // Scroll position, 0 to 1; owners and the linked list read and reset it.
    float value = 0.0f;
    // The list this bar scrolls, or null; the owner links list and bar both ways.
    IUIListViewer* target = nullptr;

private:
    // Follows the target list (vertical bars), places the arrows and the handle for the value.
    void PlaceHandle();
    // The coordinate along the bar's axis.
    float Along(Vector2 v) const { return orientation == kHorizontal ? v.x : v.y; }

    std::array<IUIButton*, 2> parts{};  // owned, deleted through UIRoot
    Rect track;
    std::int32_t travel = 0;
    float grabOffset = -1.0f;
    float stepCooldown = 0.0f;
    bool dragging = false;
    int orientation = kVertical;
};
