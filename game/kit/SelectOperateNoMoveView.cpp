/*
 * Turns one touch into a scale and a rotation of the parent node. Touch-down stores the finger's
 * place and the node's scale, rotation and angle; each move works out the new values from that
 * start, and the release compares its place with the same start to tell a tap. All measuring is
 * done in the space of the node's parent, which the node's own turning and scaling leave
 * unchanged.
 */
#include "kit/SelectOperateNoMoveView.h"

#include <algorithm>
#include <cmath>

#include "kit/SelectOperateManager.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Sprite.h"

using kvt::Vec2;

void SelectOperateNoMoveView::onRun() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  kvt::Sprite* flag = kvt::Sprite::create(flagImage());
  if (!flag) return;
  setContentSize(flag->getContentSize());
  flag->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  addChild(flag);
}

float SelectOperateNoMoveView::getTouchAngle(kvt::Node* node, const Vec2& world) {
  if (!node || !node->getParent()) return 0;
  const Vec2 p = node->getParent()->convertToNodeSpace(world);
  const Vec2 c = node->getPosition();
  float a = std::atan2(p.y - c.y, p.x - c.x) * 180.f / static_cast<float>(M_PI);
  // Turns atan2's anticlockwise -180 to 180 into a clockwise angle: 90 becomes 270, and -90
  // becomes 90.
  if (a > 0) a = 360 - a;
  return std::fabs(a);
}

float SelectOperateNoMoveView::getGestureScale(kvt::Node* node, const Vec2& startWorld, const Vec2& world,
                                               float startScale) {
  if (!node || !node->getParent()) return startScale;
  const Vec2 s = node->getParent()->convertToNodeSpace(startWorld);
  const Vec2 t = node->getParent()->convertToNodeSpace(world);
  const Vec2 c = node->getPosition();
  const float sx = std::fabs(s.x - c.x), sy = std::fabs(s.y - c.y);
  float ratio = -1;
  if (sx >= kMinAxisOffset) ratio = std::fabs(t.x - c.x) / sx;
  // Started 10 off in x and 20 in y, now 15 and 50 off: the ratios are 1.5 and 2.5, and a start
  // scale of 0.5 becomes 1.25.
  if (sy >= kMinAxisOffset) ratio = std::max(ratio, std::fabs(t.y - c.y) / sy);
  if (ratio < 0) return startScale;  // both axes began on the node's lines
  return std::clamp(startScale * ratio, kMinScale, kMaxScale);
}

void SelectOperateNoMoveView::beginGesture(kvt::Touch* touch) {
  kvt::Node* node = getParent();
  _startPoint = touch->getLocation();
  _startScale = node ? node->getScale() : 1;
  _startRotation = node ? node->getRotation() : 0;
  _startAngle = getTouchAngle(node, _startPoint);
}

void SelectOperateNoMoveView::turnAndScale(kvt::Touch* touch) {
  kvt::Node* node = getParent();
  if (!node) return;
  node->setScale(getGestureScale(node, _startPoint, touch->getLocation(), _startScale));
  // Crossing the zero line is harmless: from 350 to 10 adds -340, which looks the same as 20.
  node->setRotation(_startRotation + getTouchAngle(node, touch->getLocation()) - _startAngle);
}

bool SelectOperateNoMoveView::isTap(kvt::Touch* touch) const {
  const Vec2 d = touch->getLocation() - _startPoint;
  return std::fabs(d.x) <= kTapDistance && std::fabs(d.y) <= kTapDistance;
}

bool SelectOperateNoMoveView::onTouchBegan(kvt::Touch* touch, kvt::Event*) {
  beginGesture(touch);
  return true;
}

void SelectOperateNoMoveView::onTouchMoved(kvt::Touch* touch, kvt::Event*) { turnAndScale(touch); }

void SelectOperateNoMoveView::onTouchEnded(kvt::Touch* touch, kvt::Event*) {
  if (isTap(touch)) removeFromParent();
}

void SelectOperateNoMoveView::onExit() {
  // Also reached when the frame goes away together with its node, not just on a tap.
  SelectOperateManager::getInstance()->clearSelectOperate();
  BaseView::onExit();
}
