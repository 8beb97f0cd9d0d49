/*
 * Holds points, sizes and rectangles as unchecked floats, and maps them between coordinate spaces
 * with affine transforms. Transforms are chained with operator*, the right-hand one acting first,
 * and undone with inverse(). Mapping a rectangle goes through the point mapping for each corner
 * and boxes the result. Equality is exact throughout, with no tolerance for rounding.
 */
#pragma once
// Small value types of the engine's 2D geometry. World space is window pixels
// with the origin at the bottom left and y up.
#include <algorithm>
#include <cmath>

namespace kvt {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
  float length() const { return std::sqrt(x * x + y * y); }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  static constexpr Vec2 zero() { return {0, 0}; }
};

struct Size {
  float width = 0, height = 0;
  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  constexpr bool operator!=(const Size& o) const { return !(*this == o); }
  constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

// Expects a non-negative size: with a negative width getMaxX() lies below getMinX(), and
// containsPoint() is false for every point.
struct Rect {
  Vec2 origin;
  Size size;
  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
  constexpr float getMinX() const { return origin.x; }
  constexpr float getMaxX() const { return origin.x + size.width; }
  constexpr float getMidX() const { return origin.x + size.width / 2; }
  constexpr float getMinY() const { return origin.y; }
  constexpr float getMaxY() const { return origin.y + size.height; }
  constexpr float getMidY() const { return origin.y + size.height / 2; }
  // Edges count as inside.
  constexpr bool containsPoint(const Vec2& p) const {
    // Two rectangles side by side both contain a point on their shared edge, so a hit test over
    // neighbours can match twice.
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
  }
  // Touching edges count as meeting.
  constexpr bool intersectsRect(const Rect& r) const {
    // A gap on either axis is enough to keep them apart. Spans 0..10 and 10..20 meet, since 10 <
    // 10 is false.
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
  }
  constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct AffineTransform {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static constexpr AffineTransform identity() { return {}; }
  static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // Clockwise, in degrees, in a y-up space.
  static AffineTransform rotation(float degrees) {
    const double r = degrees * M_PI / 180.0;
    const float cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
    // At 90 degrees cs is about 0 and sn is 1, so (1, 0) maps to (0, -1): from right to down,
    // which is clockwise with y up.
    return {cs, -sn, sn, cs, 0, 0};
  }

  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after other: (this * other)(p) = this(other(p)).
  AffineTransform operator*(const AffineTransform& o) const {
    // Order matters: translation(10, 0) * scale(2, 2) takes (1, 0) to (12, 0), while the swapped
    // product gives (22, 0).
    return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d,
            b * o.c + d * o.d,       a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  AffineTransform inverse() const {
    const float det = a * d - b * c;
    // A transform that flattens an axis, such as a scale of 0, cannot be undone. The identity
    // returned here looks like any other result, so callers that care must check beforehand.
    if (det == 0) return identity();
    const float id = 1.0f / det;
    // The offset is run back through the inverted matrix and negated. For scale 2 with tx = 10,
    // det is 4 and the result has a = 0.5, tx = -5, so 12 returns to 1.
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
  }
  // Axis-aligned box of the transformed rectangle.
  Rect apply(const Rect& r) const {
    // Under rotation any corner can become the extreme one, so two opposite corners would not be
    // enough.
    const Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                       apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    // Seeded from a real corner, not from 0, which would stretch the box to the origin.
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
      minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
      minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
    }
    // Width and height come out non-negative even under a mirroring scale. A unit square turned by
    // 45 degrees gives a box about 1.41 wide, so mapping back by the inverse does not restore the
    // original rectangle.
    return {minX, minY, maxX - minX, maxY - minY};
  }
};

}  // namespace kvt
