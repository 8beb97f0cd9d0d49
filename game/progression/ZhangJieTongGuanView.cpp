/*
 * Shows a modal popup over its parent view and, when a press that began on "jixu" is released,
 * asks that parent to remove it.
 */
#include "progression/ZhangJieTongGuanView.h"

#include "kvt/input/Touch.h"
#include "shell/ReaderManager.h"

using namespace kvt;

void ZhangJieTongGuanView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/zhangjie_tongguan.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
}

// Modal: every touch is taken.
bool ZhangJieTongGuanView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* jixu = getUINode() ? getUINode()->getChildByName("jixu") : nullptr;
  if (getIsClickNode(jixu, touch->getLocation())) setClickNode(jixu);
  return true;
}

void ZhangJieTongGuanView::onTouchEnded(Touch*, Event*) {
  // Null when the press missed "jixu", so such a release leaves the popup open.
  if (!getClickNode()) return;
  setClickNode(nullptr);
  if (auto* parent = dynamic_cast<BaseView*>(getParent())) parent->removeSUINode(this);
}
