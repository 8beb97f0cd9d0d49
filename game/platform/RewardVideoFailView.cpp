/*
 * Shows a notice over a grey layer until its "ok" button is tapped.
 */
#include "platform/RewardVideoFailView.h"

#include "kvt/input/Touch.h"
#include "shell/ReaderManager.h"

using namespace kvt;

void RewardVideoFailView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  if (!ui) return;
  addChild(ui);
  setUINode(ui);
}

bool RewardVideoFailView::onTouchBegan(Touch* touch, Event*) {
  Node* ok = getUINode() ? getUINode()->getChildByName("ok") : nullptr;
  if (getIsClickNode(ok, touch->getLocation())) setClickNode(ok);
  // Claims touches off the button too; they leave the click node null, so onTouchEnded ignores
  // them.
  return true;
}

void RewardVideoFailView::onTouchEnded(Touch*, Event*) {
  if (!getClickNode()) return;
  setClickNode(nullptr);
  // Comes last, since removing the view may destroy it.
  removeFromParent();
}
