/*
 * Shows a modal notice whose number is written separately: onRun() builds the node that addKaiQi()
 * later fills. onTouchBegan() takes every touch but remembers only one on "close", and
 * onTouchEnded() then has UiLayer remove the notice.
 */
#include "progression/CaiDanSuoView.h"

#include <string>

#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "shell/ReaderManager.h"
#include "shell/UiLayer.h"

using namespace kvt;

void CaiDanSuoView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/caidan_kaiqi.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
}

// Needs the UI node from onRun(); without it or a "num" label the call does nothing.
void CaiDanSuoView::addKaiQi(int level) {
  if (auto* num = dynamic_cast<Label*>(getUINode() ? getUINode()->getChildByName("num") : nullptr))
    num->setString(std::to_string(level));
}

bool CaiDanSuoView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* close = getUINode() ? getUINode()->getChildByName("close") : nullptr;
  if (getIsClickNode(close, touch->getLocation())) setClickNode(close);
  return true;  // modal
}

void CaiDanSuoView::onTouchEnded(Touch*, Event*) {
  if (!getClickNode()) return;
  setClickNode(nullptr);
  UiLayer::getInstance()->removeSUINode(this);
}
