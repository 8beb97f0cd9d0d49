/*
 * Slides a row of tool pages with the finger and settles on one when the touch ends. Each touch
 * handler lets ToolView act first and then looks at the click node: while it is set the touch is a
 * swipe, and once it is cleared the touch is a drag. Both settle through initPage, which moves the
 * tray, rebuilds the dots and reports a page change through decodePage.
 */
#include "kit/MoveToolView.h"

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"

using kvt::Vec2;

void MoveToolView::decodePage() {}

void MoveToolView::onEnter() {
  ToolView::onEnter();
  setDropType(TOOL_DROP_PULL);
}

bool MoveToolView::onTouchBegan(kvt::Touch* touch, kvt::Event* event) {
  if (ToolView::onTouchBegan(touch, event)) return true;
  kvt::Node* ui = getUINode();
  kvt::Node* bg = ui ? ui->getChildByName("bg") : nullptr;
  if (bg && getIsClickNode(bg, touch->getLocation())) {
    setClickNode(bg);
    return true;
  }
  return false;
}

void MoveToolView::onTouchMoved(kvt::Touch* touch, kvt::Event* event) {
  // Read before the base call, which may clear the click node: only the move that clears it sends
  // the pages back, not each later move of the drag.
  const bool hadClick = getClickNode() != nullptr;
  ToolView::onTouchMoved(touch, event);
  kvt::Node* tools = getToolNode();
  kvt::Node* ui = getUINode();
  if (!tools || !ui) return;
  if (getClickNode()) {
    // The pages follow the finger.
    kvt::Node* page = tools->getChildByName("tool" + std::to_string(getCurrentPage()));
    const float pageX = page ? page->getPositionX() : 0;
    const float sx = ui->getScaleX() != 0 ? ui->getScaleX() : 1;
    // Dividing by the UI scale keeps the tray under the finger: page 2 at x 680, scale 0.5 and a
    // finger 30 to the right give 30 / 0.5 - 680 = -620.
    tools->setPositionX((touch->getLocation().x - getStartPoint().x) / sx - pageX);
  } else if (hadClick) {
    initPage(true);  // a drag just started: the pages go back
  }
}

void MoveToolView::onTouchEnded(kvt::Touch* touch, kvt::Event* event) {
  ToolView::onTouchEnded(touch, event);
  if (!getClickNode()) return;
  const float w = kvt::Director::getInstance()->getWinSize().width;
  const float dx = touch->getLocation().x - getStartPoint().x;
  // In a window 700 wide a swipe must pass 100 to turn the page; a shorter one just slides back.
  if (getCurrentPage() > 1 && dx > w / 7) setCurrentPage(getCurrentPage() - 1);
  if (getCurrentPage() < getMaxPage() && -dx > w / 7) setCurrentPage(getCurrentPage() + 1);
  initPage(true);
}

void MoveToolView::initPage(bool animated) {
  kvt::Node* tools = getToolNode();
  kvt::Node* ui = getUINode();
  if (!tools || !ui) return;
  const Vec2 target((1 - getCurrentPage()) * kPageWidth, 0);
  if (animated) {
    tools->stopAllActions();
    tools->runAction(kvt::MoveTo::create(0.2, target));
  } else {
    tools->setPositionX((1 - getMaxPage()) * kPageWidth);
    tools->stopAllActions();
    tools->runAction(kvt::MoveTo::create(getMaxPage() * 0.4, target));
  }
  kvt::Node* dots = _dotNode.get();
  if (!dots) {
    dots = kvt::Node::create();
    ui->addChild(dots);
    _dotNode.reset(dots);
  }
  dots->removeAllChildren();
  for (int i = 1; i <= getMaxPage(); ++i) {
    kvt::Sprite* dot = kvt::Sprite::create(i == getCurrentPage() ? kDotOn : kDotOff);
    if (!dot) continue;
    const kvt::Size size = dot->getContentSize();
    const float gap = 1.5f * size.width;
    // Centres the row: three dots 20 wide have a gap of 30 and land at x 310, 340 and 370.
    dot->setPosition(gap * (i - 1) + (kPageWidth - gap * getMaxPage()) * 0.5f + gap * 0.5f, size.height * 0.5f);
    dots->addChild(dot);
  }
  if (getCurrentPage() != getLastPage()) {
    // Stored before the hook runs, so a decodePage that calls initPage for the same page does not
    // recurse.
    setLastPage(getCurrentPage());
    decodePage();
  }
}
