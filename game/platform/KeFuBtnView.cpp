/*
 * Shows a single button that leads to the customer-service popup. A press on it is remembered as
 * the click node, and the release plays the squash and adds a new KeFuView to UiLayer. Where the
 * finger is lifted does not matter.
 */
#include "platform/KeFuBtnView.h"

#include "kvt/input/Touch.h"
#include "platform/KeFuView.h"
#include "shell/EffectManager.h"
#include "shell/ReaderManager.h"
#include "shell/UiLayer.h"

using namespace kvt;

KeFuBtnView* KeFuBtnView::create() { return createView<KeFuBtnView>(); }

void KeFuBtnView::onRun() {
  Node* ui = ReaderManager::getNodeFromStudio("kefu/kefu_shu_btn.csb", ALIGN_LEFT_TOP, SCALE_SMALL, 680, 1024);
  setUINode(ui);
  addChild(ui);
  if (Node* button = ui->getChildByName("kefu")) button->setScale(1);
}

bool KeFuBtnView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* button = getUINode() ? getUINode()->getChildByName("kefu") : nullptr;
  // Returning false leaves a touch beside the button unclaimed, so other listeners can still
  // receive it.
  if (!getIsClickNode(button, touch->getLocation())) return false;
  setClickNode(button);
  return true;
}

void KeFuBtnView::onTouchEnded(Touch*, Event*) {
  Node* click = getClickNode();
  if (!click) return;
  EffectManager::getInstance()->playToFlatToInit(click, 1, 1);
  UiLayer::getInstance()->addSUINode(KeFuView::create());
}
