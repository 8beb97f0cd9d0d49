/*
 * Where the touch begins decides the whole gesture: on the node it drags, elsewhere it turns and
 * scales. The click node carries that choice through the moves, and the node's visibility carries
 * the delete decision to the release.
 */
#include "kit/SelectOperateView.h"

#include "kvt/input/Touch.h"

bool SelectOperateView::onTouchBegan(kvt::Touch* touch, kvt::Event*) {
  setClickNode(nullptr);
  // Needed for drags too, since the tap test uses the start point.
  beginGesture(touch);
  kvt::Node* node = getParent();
  if (node && getIsClickNode(node, touch->getLocation())) setClickNode(node);
  return true;
}

void SelectOperateView::onTouchMoved(kvt::Touch* touch, kvt::Event*) {
  kvt::Node* node = getParent();
  if (!node) return;
  if (!getClickNode()) {
    turnAndScale(touch);
    return;
  }
  if (!node->getParent()) return;
  const kvt::Vec2 p = node->getParent()->convertToNodeSpace(touch->getLocation());
  node->setPosition(p);
  if (p.x <= _leftBottom.x || p.x >= _rightTop.x || p.y <= _leftBottom.y || p.y >= _rightTop.y)
    node->setVisible(false);
}

void SelectOperateView::onTouchEnded(kvt::Touch* touch, kvt::Event*) {
  kvt::Node* node = getParent();
  if (!node) return;
  if (!node->isVisible()) {
    node->removeFromParent();  // dragged out of its box: deleted
    return;
  }
  if (isTap(touch)) removeFromParent();
}
