/*
 * Lets the player turn one stored consent on or off. onRun reads the setting and showSwitch
 * displays the matching button; a press on that button writes the new value and calls showSwitch
 * again. Only the close button waits for the release.
 */
#include "platform/KeFuView.h"

#include "kvt/input/Touch.h"
#include "kvt/io/Settings.h"
#include "shell/ReaderManager.h"
#include "shell/UiLayer.h"

using namespace kvt;

KeFuView* KeFuView::create() { return createView<KeFuView>(); }

void KeFuView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kefu/kefu_shu.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1024);
  setUINode(ui);
  addChild(ui);
  // A setting that was never written reads as false, so "btn_agree" shows first.
  showSwitch(Settings::getInstance().getBoolForKey(kAuthorityKey, false));
}

void KeFuView::showSwitch(bool authorised) {
  Node* ui = getUINode();
  if (!ui) return;
  if (Node* agree = ui->getChildByName("btn_agree")) agree->setVisible(!authorised);
  if (Node* disagree = ui->getChildByName("btn_disagree")) disagree->setVisible(authorised);
}

bool KeFuView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* ui = getUINode();
  if (!ui) return true;
  const Vec2 p = touch->getLocation();
  Node* close = ui->getChildByName("close");
  // As one else-if chain, a single press flips the consent at most once, even if the two buttons
  // share the same spot.
  if (getIsClickNode(close, p)) {
    setClickNode(close);
  } else if (getIsClickNode(ui->getChildByName("btn_agree"), p)) {
    Settings::getInstance().setBoolForKey(kAuthorityKey, true);
    showSwitch(true);
  } else if (getIsClickNode(ui->getChildByName("btn_disagree"), p)) {
    Settings::getInstance().setBoolForKey(kAuthorityKey, false);
    showSwitch(false);
  }
  return true;
}

void KeFuView::onTouchEnded(Touch*, Event*) {
  // Only "close" is ever stored as the click node, so its name needs no check here.
  if (getClickNode()) UiLayer::getInstance()->removeSUINode(this, {});
}
