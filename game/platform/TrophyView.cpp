/*
 * Lays out the trophy shelf from the manager's list and lets the player drag open trophies. A
 * touch picks a trophy, moves shift it by the finger's path, and the release saves where it lies.
 * The manager holds the positions between visits, with (0, 0) standing for a trophy that has not
 * been placed yet.
 */
#include "platform/TrophyView.h"

#include "kvt/input/Touch.h"
#include "kvt/time/Director.h"
#include "platform/TrophyManager.h"
#include "shell/HeadManager.h"
#include "shell/ParManager.h"
#include "shell/ReaderManager.h"

using namespace kvt;

namespace {
bool isOpen(int id) { return TrophyManager::getInstance()->getTrophy(id).open; }
}  // namespace

TrophyView* TrophyView::create() { return createView<TrophyView>(); }

void TrophyView::onRun() {
  Node* bg = ReaderManager::getNodeFromStudio("6_bj.csb", ALIGN_CENTER, SCALE_BIG, 680, 1210);
  Node* ui = ReaderManager::getNodeFromStudio("6.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  setUIBgNode(bg);
  setUINode(ui);
  addChild(bg);
  addChild(ui);
  showOpenTrophy();
  for (Node* c : ui->getChildren()) {
    if (c->getName() != "jiangbei" || !isOpen(c->getTag())) continue;
    const TROPHY_TYPE t = TrophyManager::getInstance()->getTrophy(c->getTag());
    // (0, 0) is the starting value in the manager, so it reads as "not placed yet": the trophy
    // stays where the scene file puts it and that place is saved. From the next visit on, the
    // saved place is used.
    if (t.x == 0 && t.y == 0) {
      if (c->getTag() == 1) {
        const Size win = Director::getInstance()->getWinSize();
        HeadManager::getInstance()->addMoveHead(c, Vec2(win.width / 2, win.height / 2));
      }
      savePosition(c);
    } else {
      c->setPosition(static_cast<float>(t.x), static_cast<float>(t.y));
    }
  }
}

void TrophyView::showOpenTrophy() {
  Node* ui = getUINode();
  if (!ui) return;
  const int newest = TrophyManager::getInstance()->getNewOpenTrophy();
  for (Node* c : ui->getChildren()) {
    if (c->getName() == "jiangbei") {
      c->setVisible(isOpen(c->getTag()));
      // With no trophy waiting the newest id is 0, which matches none of the tags 1 to 9, so no
      // particles are added.
      if (c->getTag() == newest) ParManager::getInstance()->addChuXianParticle(c);
    } else if (c->getName() == "jiangbeihui") {
      c->setVisible(!isOpen(c->getTag()));
    }
  }
}

void TrophyView::savePosition(Node* trophy) {
  const Vec2 p = trophy->getPosition();
  // The casts drop the fraction, so a trophy at (120.7, 300.2) is saved as (120, 300).
  TrophyManager::getInstance()->changeTrophyPosition(trophy->getTag(), static_cast<int>(p.x), static_cast<int>(p.y));
}

bool TrophyView::onTouchBegan(Touch* touch, Event*) {
  _lastTouch = touch->getLocation();
  setClickNode(nullptr);
  Node* ui = getUINode();
  if (!ui) return false;
  for (Node* c : ui->getChildren()) {
    if (c->getName() != "jiangbei" || !isOpen(c->getTag()) || !getIsClickNode(c, _lastTouch)) continue;
    HeadManager::getInstance()->removeMoveHead();
    setClickNode(c);
    // Raised so that it is drawn above its siblings while dragged; onTouchEnded lowers it again.
    // The loop is left right after, so changing the order cannot disturb the walk over the
    // children.
    c->setLocalZOrder(kDragZ);
    return true;
  }
  return false;
}

void TrophyView::onTouchMoved(Touch* touch, Event*) {
  Node* trophy = getClickNode();
  const Vec2 now = touch->getLocation();
  if (trophy && trophy->getParent()) {
    Node* parent = trophy->getParent();
    // Both points are converted to the parent's space because the shelf is scaled to the window:
    // at a scale of 0.5 a finger path of 10 points moves the trophy 20 units. Adding the
    // difference, not the finger's position, keeps the trophy from jumping to the finger.
    trophy->setPosition(trophy->getPosition() + (parent->convertToNodeSpace(now) - parent->convertToNodeSpace(_lastTouch)));
  }
  _lastTouch = now;
}

void TrophyView::onTouchEnded(Touch*, Event*) {
  Node* trophy = getClickNode();
  if (!trophy) return;
  trophy->setLocalZOrder(kRestZ);
  // Saved once per drag, at the release, and not at each move, since each save writes to local
  // storage.
  savePosition(trophy);
}
