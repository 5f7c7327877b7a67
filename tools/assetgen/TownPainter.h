#pragma once
// TownPainter: draws the black town silhouette on one wide canvas in level coordinates (level x
// from -1022 to 5107, screen y), which is then cut into the six pieces. Because all pieces come
// from one canvas, neighbouring pieces continue each other pixel for pixel.
//
// Structural shapes (roofs, wires, poles, limbs) are drawn where told: they carry the perches.
// Decorations (chimneys, antennas, lamps, spruces, fences, twigs) check the KeepOut first and are
// left out where they would cover a perched crow; they report whether they were drawn.

#include <functional>

#include "Canvas.h"
#include "Geometry.h"
#include "KeepOut.h"
#include "Rng.h"

class TownPainter {
public:
    static constexpr int kCanvasWidth = 6129;  // 6 pieces of 1024 columns, 1021 apart
    static constexpr int kHeight = 768;
    static constexpr double kLeftLevelX = -1022.0;  // level x of canvas column 0
    static constexpr double kBottom = 768.0;

    explicit TownPainter(const KeepOut& keepOut);

    cairo_t* cr() const { return canvas_.cr(); }
    const KeepOut& keepOut() const { return keepOut_; }

    // Piece i (0..5): canvas columns 1021 i .. 1021 i + 1023.
    Image piece(int i) const;

    // --- structural shapes ---
    void fill(const Polyline& outline);
    // A solid shape under `top` (listed left to right), closed along the bottom of the canvas.
    void building(const Polyline& top);
    // A band whose upper edge runs through `pts` and which is `thickness` thick measured across
    // it: a wire, a beam or a roof edge with crows standing on its upper edge.
    void band(const Polyline& pts, double thickness);
    // The same with a thickness for each point (limbs that taper).
    void band(const Polyline& pts, const std::vector<double>& thickness);
    // A free-hanging wire from a to b that sags by `sag` pixels in the middle.
    void sagWire(Pt a, Pt b, double sag, double thickness);
    // A pole standing on the ground with a flat top at topY.
    void pole(double x, double topY, double halfWidth, double groundY = kBottom);
    void rect(double x0, double y0, double x1, double y1);
    void disc(Pt c, double r);
    // A limb tapering from w0 at pts.front() to w1 at pts.back(), with rounded joints.
    void taperedLimb(const Polyline& pts, double w0, double w1);

    // A house standing on the ground from x0 to x1: walls up to `eaveY`, and a roof up to
    // `roofTop` that overhangs the walls a little. A gable roof is seen from its gable end (a
    // triangle), a hipped one from its long side (a trapezoid whose top is `ridge` wide).
    enum class Roof { Gable, Hip, Shed };
    void house(double x0, double x1, double eaveY, double roofTop, Roof roof, double ridge = 0.0);

    // --- decorations (checked against the perches) ---
    bool chimney(double x, double baseY, double topY, double width);
    bool antenna(double x, double baseY, double topY, double span);
    bool streetLamp(double x, double groundY, double height, bool facingRight);
    bool spruce(double x, double groundY, double height, double halfWidth, Rng& rng);
    bool picketFence(double x0, double x1, double groundY, double height, double spacing);
    bool railFence(double x0, double x1, double groundY, double height, double postSpacing);
    bool checkedRect(double x0, double y0, double x1, double y1);

    // Ground from x0 to x1 at height y(x), filled down to the bottom.
    void ground(double x0, double x1, const std::function<double(double)>& y);

private:
    const KeepOut& keepOut_;
    Canvas canvas_;
};
