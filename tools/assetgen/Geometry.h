#pragma once
// Small 2-D helpers shared by the painters.

#include <cmath>
#include <vector>

struct Pt {
    double x = 0.0;
    double y = 0.0;
};

inline Pt operator+(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}
inline Pt operator-(Pt a, Pt b) {
    return {a.x - b.x, a.y - b.y};
}
inline Pt operator*(Pt a, double k) {
    return {a.x * k, a.y * k};
}
inline Pt lerp(Pt a, Pt b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
inline double length(Pt a) {
    return std::sqrt(a.x * a.x + a.y * a.y);
}
inline Pt normalised(Pt a) {
    double l = length(a);
    return l > 0.0 ? Pt{a.x / l, a.y / l} : Pt{0.0, 0.0};
}
// Unit vector perpendicular to a (rotated a quarter turn clockwise on screen, so (1, 0) gives
// (0, 1): "below" a left-to-right line).
inline Pt perpendicular(Pt a) {
    Pt n = normalised(a);
    return {-n.y, n.x};
}
inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
inline double clamp01(double v) {
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}
inline double smoothstep(double e0, double e1, double v) {
    double t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

constexpr double kPi = 3.14159265358979323846;

using Polyline = std::vector<Pt>;
