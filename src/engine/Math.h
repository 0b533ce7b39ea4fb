/*
 * Small value types for positions, colours and 2D transforms, with exact float comparison for the
 * vectors and colours.
 */
#pragma once

#include <cmath>

namespace vorn::engine {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// A 2D affine transform: (x', y') = (a x + c y + tx, b x + d y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // The zero case skips the trigonometry and keeps the matrix exact. Positive degrees turn the x
    // axis towards the y axis: 90 gives a near 0 and b = 1.
    static Affine translateRotate(float x, float y, float degrees) {
        if (degrees == 0) return {1, 0, 0, 1, x, y};
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, x, y};
    }
    // The right-hand transform acts first: (A * B).apply(p) equals A.apply(B.apply(p)), up to
    // rounding.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The angle of the transformed x axis, between -180 and 180, so a rotation of 270 reads as
    // about -90.
    float rotationDegrees() const {
        if (b == 0 && a > 0) return 0;
        return std::atan2(b, a) * 180.0f / 3.14159265358979f;
    }
};

}  // namespace vorn::engine
