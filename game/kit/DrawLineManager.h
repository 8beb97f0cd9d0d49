#pragma once
// Plain coloured line segments that follow the finger, on a line-drawing node
// that addDraw puts under a parent (which owns it). Points are in that node's
// own space. The node is held weakly: once its parent has dropped it (a
// screen switch), drawing does nothing.
#include "kvt/base/Color.h"
#include "kvt/base/Geometry.h"
#include "kvt/base/Ref.h"

namespace kvt {
class DrawNode;
class Node;
}  // namespace kvt

class DrawLineManager {
 public:
  static DrawLineManager* getInstance();

  static constexpr float kLineWidth = 2;

  void addDraw(kvt::Node* parent);
  // Clears the lines and takes the node off its parent; nothing without one.
  void removeDraw();
  void onDrawBegin(const kvt::Vec2& point);
  // A line from the last point to `point` of the given width and colour
  // (each channel 0 to 1); the point becomes the last one.
  void onDrawMove(const kvt::Vec2& point, float width, const kvt::Color4F& color);

  kvt::DrawNode* getDrawNode() const { return _drawNode.get(); }
  const kvt::Vec2& getLastPoint() const { return _lastPoint; }

 private:
  DrawLineManager() = default;

  kvt::Vec2 _lastPoint;
  kvt::WeakRef<kvt::DrawNode> _drawNode;
};
