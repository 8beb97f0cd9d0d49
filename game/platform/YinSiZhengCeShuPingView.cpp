/*
 * Loads the button and lets the virtual addAction() choose the child to show, which a subclass can
 * override. A press on a child of the group is noted first; sound and policy page follow only if
 * isLiftedOnClickNode() accepts the lift.
 */
#include "platform/YinSiZhengCeShuPingView.h"

#include "kvt/input/Touch.h"
#include "platform/LanguageManager.h"
#include "platform/SDKManager.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

void YinSiZhengCeShuPingView::onRun() {
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER_BOTTOM, SCALE_FULL_X, 680, 1024);
  // Must come before addAction(), because group() searches this node and showTag() does nothing
  // without it.
  setUINode(ui);
  addChild(ui);
  addAction();
}

void YinSiZhengCeShuPingView::addAction() { showTag(LanguageManager::getInstance()->getCurrentLanguage()); }

Node* YinSiZhengCeShuPingView::group() const {
  Node* ui = getUINode();
  return ui ? ui->getChildByName(kGroup) : nullptr;
}

void YinSiZhengCeShuPingView::showTag(int tag) {
  if (Node* g = group())
    for (Node* c : g->getChildren()) c->setVisible(c->getTag() == tag);
}

bool YinSiZhengCeShuPingView::onTouchBegan(Touch* touch, Event*) {
  return clickFirstChildAt(group(), touch->getLocation());
}

void YinSiZhengCeShuPingView::onTouchEnded(Touch* touch, Event*) {
  if (!isLiftedOnClickNode(touch->getLocation())) return;
  SoundManager::getInstance()->playEffect(kSound);
  SDKManager::getInstance()->onYinSiZhengCe();
}
