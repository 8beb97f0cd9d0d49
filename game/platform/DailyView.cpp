/*
 * Draws the state held by DailyManager and changes none of it. onRun loads the scene and calls
 * initFlag, which first resets every cell and stamp from the open flags and then singles out the
 * last open day. Touches only serve the close button: the press picks it and the release removes
 * the view.
 */
#include "platform/DailyView.h"

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "platform/DailyManager.h"
#include "shell/ReaderManager.h"

using namespace kvt;

namespace {
bool isOpen(int day) {
  for (const DAILY_TYPE& d : DailyManager::getInstance()->dailyList)
    if (d.day == day && d.open) return true;
  return false;
}
void setChildVisible(Node* n, const char* name, bool visible) {
  if (Node* c = n->getChildByName(name)) c->setVisible(visible);
}
}  // namespace

DailyView* DailyView::create() { return createView<DailyView>(); }

void DailyView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("daily/daily.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
  initFlag();
}

void DailyView::initFlag() {
  // The container and the cells inside it share the name "daily", so this finds the container and
  // the loops below look at its children.
  Node* daily = getUINode() ? getUINode()->getChildByName("daily") : nullptr;
  if (!daily) return;
  for (Node* c : daily->getChildren()) {
    if (c->getName() == "daily") {
      setChildVisible(c, "day", true);
      setChildVisible(c, "today", false);
    } else if (c->getName() == "flag") {
      c->setVisible(isOpen(c->getTag()));
    }
  }
  // Searches from day 7 down and stops at the first open day: with days 1 to 3 open, last is 3.
  int last = 0;
  for (int day = 7; day >= 1 && !last; --day)
    if (isOpen(day)) last = day;
  if (!last) return;
  for (Node* c : daily->getChildren()) {
    if (c->getTag() != last) continue;
    if (c->getName() == "daily") {
      setChildVisible(c, "day", false);
      setChildVisible(c, "today", true);
    } else if (c->getName() == "flag") {
      // The first pass made this stamp visible, so without the zero scale and opacity it would
      // stand at full size during the 0.5 s wait.
      c->setScale(0);
      c->setOpacity(0);
      c->runAction(Sequence::create(DelayTime::create(0.5),
                                    Spawn::create(ScaleTo::create(0.3, 1), FadeTo::create(0.3, 255))));
    }
  }
}

bool DailyView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* daily = getUINode() ? getUINode()->getChildByName("daily") : nullptr;
  Node* close = daily ? daily->getChildByName("close") : nullptr;
  if (getIsClickNode(close, touch->getLocation())) setClickNode(close);
  return true;
}

void DailyView::onTouchEnded(Touch*, Event*) {
  if (getClickNode() && getClickNode()->getName() == "close") removeFromParent();
}
