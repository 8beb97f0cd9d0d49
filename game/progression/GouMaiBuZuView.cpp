/*
 * A modal notice that takes every touch and closes on the release of a press that began near
 * "close".
 */
#include "progression/GouMaiBuZuView.h"

#include "kvt/input/Touch.h"
#include "shell/EffectManager.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"

using namespace kvt;

void GouMaiBuZuView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/jinbibuzu.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
}

bool GouMaiBuZuView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* close = getUINode() ? getUINode()->getChildByName("close") : nullptr;
  // Only the press is tested for position: a finger that slides off before the release still
  // closes the notice.
  if (getIsClickNodeRect(close, touch->getLocation(), kCloseSquare)) setClickNode(close);
  return true;  // modal
}

void GouMaiBuZuView::onTouchEnded(Touch*, Event*) {
  Node* node = getClickNode();
  if (!node) return;
  // Cleared first, so one press closes the notice once.
  setClickNode(nullptr);
  SoundManager::getInstance()->playClickToolDouDou();
  EffectManager::getInstance()->playToFlatToInit(node, 1.3f, 1.3f);
  UiLayer::getInstance()->removeSUINode(this);
}
