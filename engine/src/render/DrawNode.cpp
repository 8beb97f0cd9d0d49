/*
 * Records each shape as plain data when a draw method is called and replays the list, in the order
 * of adding, whenever draw runs. The current line width is copied into lines and outlined
 * rectangles as they are added, so a later setLineWidth changes only shapes added after it.
 * Replaying leaves the list untouched, so the same shapes appear on each draw.
 */
#include "kvt/render/DrawNode.h"

#include <algorithm>

#include "kvt/render/DrawContext.h"

namespace kvt {

DrawNode::DrawNode(float lineWidth) : _lineWidth(lineWidth > 0 ? lineWidth : kDefaultLineWidth) {}

DrawNode* DrawNode::create(float lineWidth) {
  auto* n = new DrawNode(lineWidth);
  n->autorelease();
  return n;
}

void DrawNode::setLineWidth(float width) {
  if (width > 0) _lineWidth = width;
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
  _shapes.push_back({Kind::Line, {from, to}, _lineWidth, color});
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
  // The width field depends on the kind: a segment keeps its full stroke width, so radius 3 is
  // stored as 6, while drawDot stores the radius itself.
  if (radius > 0) _shapes.push_back({Kind::Segment, {from, to}, radius * 2, color});
}

void DrawNode::drawDot(const Vec2& center, float radius, const Color4F& color) {
  if (radius > 0) _shapes.push_back({Kind::Dot, {center}, radius, color});
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& dest, const Color4F& color) {
  _shapes.push_back({Kind::Rect, {origin, dest}, _lineWidth, color});
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& dest, const Color4F& color) {
  _shapes.push_back({Kind::SolidRect, {origin, dest}, 0, color});
}

void DrawNode::drawSolidPoly(const std::vector<Vec2>& points, const Color4F& color) {
  if (points.size() >= 3) _shapes.push_back({Kind::Poly, points, 0, color});
}

void DrawNode::draw(DrawContext& ctx) {
  for (const Shape& s : _shapes) {
    switch (s.kind) {
      case Kind::Line: ctx.strokeLine(s.points[0], s.points[1], s.width, s.color, false); break;
      case Kind::Segment: ctx.strokeLine(s.points[0], s.points[1], s.width, s.color, true); break;
      case Kind::Dot: ctx.fillCircle(s.points[0], s.width, s.color); break;
      case Kind::Rect:
      case Kind::SolidRect: {
        // The corners may come in either order: (5, 8) and (2, 1) give a rect at (2, 1) measuring
        // 3 by 7.
        const Vec2& a = s.points[0];
        const Vec2& b = s.points[1];
        const Rect r(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
        if (s.kind == Kind::Rect) ctx.strokeRect(r, s.width, s.color);
        else ctx.fillRect(r, s.color);
        break;
      }
      case Kind::Poly: ctx.fillPolygon(s.points, s.color); break;
    }
  }
}

}  // namespace kvt
