/*
 * Shows one of two kinds of hint in the same popup. addKaiQi and addDengJi each set both the
 * chapter hints and "dengji", so the later call wins whatever was visible before; both need the
 * node that onRun loads.
 */
#include "progression/PiFuKaiSuoView.h"

#include "kvt/input/Touch.h"
#include "shell/ReaderManager.h"
#include "shell/UiLayer.h"

using namespace kvt;

namespace {
Node* child(const Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }
}  // namespace

void PiFuKaiSuoView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/pifu_kaiqi.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
}

void PiFuKaiSuoView::addKaiQi(int zhangjie) {
  if (Node* hints = child(getUINode(), "suo"))
    for (Node* hint : hints->getChildren()) hint->setVisible(hint->getTag() == zhangjie);
  if (Node* order = child(getUINode(), "dengji")) order->setVisible(false);
}

void PiFuKaiSuoView::addDengJi() {
  if (Node* hints = child(getUINode(), "suo"))
    for (Node* hint : hints->getChildren()) hint->setVisible(false);
  if (Node* order = child(getUINode(), "dengji")) order->setVisible(true);
}

bool PiFuKaiSuoView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* close = child(getUINode(), "close");
  if (getIsClickNode(close, touch->getLocation())) setClickNode(close);
  return true;  // modal
}

void PiFuKaiSuoView::onTouchEnded(Touch*, Event*) {
  // Set only by a press on "close"; other touches end here.
  if (!getClickNode()) return;
  setClickNode(nullptr);
  UiLayer::getInstance()->removeSUINode(this);
}
