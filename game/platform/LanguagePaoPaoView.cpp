/*
 * Shows the current language as a bubble and opens the picker when it is tapped. onRun loads the
 * scene and calls addAction once; a later change of language shows only after addAction runs again
 * or the view is rebuilt.
 */
#include "platform/LanguagePaoPaoView.h"

#include "kvt/input/Touch.h"
#include "platform/LanguageManager.h"
#include "platform/LanguageView.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"

using namespace kvt;

void LanguagePaoPaoView::onRun() {
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_RIGHT_BOTTOM, SCALE_SMALL, 680, 1024);
  setUINode(ui);
  addChild(ui);
  addAction();
}

Node* LanguagePaoPaoView::group() const {
  Node* ui = getUINode();
  return ui ? ui->getChildByName(kGroup) : nullptr;
}

void LanguagePaoPaoView::addAction() {
  Node* g = group();
  if (!g) return;
  const int current = LanguageManager::getInstance()->getCurrentLanguage();
  // With language 2 current, children tagged 2 are shown and the rest hidden.
  for (Node* c : g->getChildren()) c->setVisible(c->getTag() == current);
}

bool LanguagePaoPaoView::onTouchBegan(Touch* touch, Event*) {
  return clickFirstChildAt(group(), touch->getLocation());
}

void LanguagePaoPaoView::onTouchEnded(Touch* touch, Event*) {
  // A finger that slides off the picture before lifting cancels the tap, without sound.
  if (!isLiftedOnClickNode(touch->getLocation())) return;
  SoundManager::getInstance()->playEffect(kSound);
  UiLayer::getInstance()->addChild(LanguageView::create());
}
