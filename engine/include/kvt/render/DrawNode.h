#pragma once
// A node that draws the shapes it was given, in the order given, in its own
// space. Colours are straight RGBA floats and are faded by the displayed
// opacity (the node's colour does not tint them). clear() forgets them all.
#include <vector>

#include "kvt/base/Color.h"
#include "kvt/base/Geometry.h"
#include "kvt/scene/Node.h"

namespace kvt {

class DrawNode : public Node {
 public:
  static constexpr float kDefaultLineWidth = 2;

  static DrawNode* create(float lineWidth = kDefaultLineWidth);

  // The width of the lines and outlines drawn from now on (those already
  // drawn keep theirs). Values of 0 or below are ignored.
  void setLineWidth(float width);
  float getLineWidth() const { return _lineWidth; }

  // A line of the current width with flat ends.
  void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
  // A line 2 * radius wide with round ends.
  void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
  void drawDot(const Vec2& center, float radius, const Color4F& color);
  // The outline (current line width) or the inside of the rectangle with
  // opposite corners origin and dest.
  void drawRect(const Vec2& origin, const Vec2& dest, const Color4F& color);
  void drawSolidRect(const Vec2& origin, const Vec2& dest, const Color4F& color);
  void drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color);
  void clear() { _shapes.clear(); }
  size_t getShapeCount() const { return _shapes.size(); }

  void draw(DrawContext& ctx) override;

 protected:
  explicit DrawNode(float lineWidth);

 private:
  enum class Kind { Line, Segment, Dot, Rect, SolidRect, Poly };
  struct Shape {
    Kind kind;
    std::vector<Vec2> points;
    float width;  // line width, or the radius of dots
    Color4F color;
  };

  float _lineWidth;
  std::vector<Shape> _shapes;
};

}  // namespace kvt
