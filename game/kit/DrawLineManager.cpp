/*
 * Draws a finger's path as joined segments on a node placed under the caller's parent. addDraw
 * comes first, then onDrawBegin for each stroke, because onDrawMove starts its segment at the
 * stored last point.
 */
#include "kit/DrawLineManager.h"

#include <new>

#include "kvt/base/Log.h"
#include "kvt/render/DrawNode.h"

DrawLineManager* DrawLineManager::getInstance() {
  static DrawLineManager* instance = new (std::nothrow) DrawLineManager();
  return instance;
}

void DrawLineManager::addDraw(kvt::Node* parent) {
  if (!parent) {
    kvt::log("DrawLineManager::addDraw: no parent");
    return;
  }
  kvt::DrawNode* node = kvt::DrawNode::create(kLineWidth);
  _drawNode.reset(node);
  parent->addChild(node);
}

void DrawLineManager::removeDraw() {
  kvt::DrawNode* node = _drawNode.get();
  if (!node) return;
  node->clear();
  node->removeFromParent();
  _drawNode.reset();
}

void DrawLineManager::onDrawBegin(const kvt::Vec2& point) { _lastPoint = point; }

void DrawLineManager::onDrawMove(const kvt::Vec2& point, float width, const kvt::Color4F& color) {
  kvt::DrawNode* node = _drawNode.get();
  if (!node) return;
  node->setLineWidth(width);
  node->drawLine(_lastPoint, point, color);
  // After a begin at (0,0), moves to (5,0) and (5,5) draw two segments that meet at (5,0).
  _lastPoint = point;
}
