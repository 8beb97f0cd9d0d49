/*
 * Opening a frame first closes whichever one is there, then creates the new one, notes it in the
 * weak handle for its kind and lets place fit it over the node. From then on the node keeps the
 * frame alive, and the handles only serve to find it again.
 */
#include "kit/SelectOperateManager.h"

#include <algorithm>
#include <new>

#include "kit/SelectOperateView.h"
#include "kvt/base/Log.h"

SelectOperateManager* SelectOperateManager::getInstance() {
  static SelectOperateManager* instance = new (std::nothrow) SelectOperateManager();
  return instance;
}

SelectOperateView* SelectOperateManager::getSelectOperate() const {
  return static_cast<SelectOperateView*>(_full.get());
}

SelectOperateNoMoveView* SelectOperateManager::getSelectOperateNoMove() const {
  return static_cast<SelectOperateNoMoveView*>(_noMove.get());
}

void SelectOperateManager::place(kvt::Node* node, kvt::Node* frame) {
  const kvt::Size size = node->getContentSize();
  const float frameWidth = frame->getContentSize().width;
  frame->setPosition(size.width / 2, size.height / 2);
  // The node's longer side decides: a 200 x 100 node under a frame 420 wide gives (200 + 10) / 420
  // = 0.5. A frame without width keeps its scale, as there is nothing to divide by.
  if (frameWidth > 0) frame->setScale((std::max(size.width, size.height) + kFrameMargin) / frameWidth);
  node->addChild(frame);
}

void SelectOperateManager::addSelectOperate(kvt::Node* node, const kvt::Vec2& leftBottom, const kvt::Vec2& rightTop) {
  // Runs before the null check, so a call without a node still closes the open frame.
  removeSelectOperate();
  if (!node) {
    kvt::log("SelectOperateManager::addSelectOperate: no node");
    return;
  }
  SelectOperateView* frame = SelectOperateView::create();
  if (!frame) return;
  frame->setLeftBottom(leftBottom);
  frame->setRightTop(rightTop);
  _full.reset(frame);
  place(node, frame);
}

void SelectOperateManager::addSelectOperateNoMove(kvt::Node* node) {
  removeSelectOperate();
  if (!node) {
    kvt::log("SelectOperateManager::addSelectOperateNoMove: no node");
    return;
  }
  SelectOperateNoMoveView* frame = SelectOperateNoMoveView::create();
  if (!frame) return;
  _noMove.reset(frame);
  place(node, frame);
}

void SelectOperateManager::removeSelectOperate() {
  // Removal fires the frame's exit, which clears both handles: take them first.
  kvt::RefPtr<kvt::Node> full(_full.get());
  kvt::RefPtr<kvt::Node> noMove(_noMove.get());
  if (full) full->removeFromParent();
  if (noMove) noMove->removeFromParent();
  // Leaves both handles empty even when the removal fired no exit.
  clearSelectOperate();
}

void SelectOperateManager::clearSelectOperate() {
  _full.reset();
  _noMove.reset();
}
