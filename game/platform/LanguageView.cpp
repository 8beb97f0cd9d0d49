#include "platform/LanguageView.h"

#include "kvt/input/Touch.h"
#include "platform/LanguageManager.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

void LanguageView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER, SCALE_SMALL, 680, 1024);
  setUINode(ui);
  addChild(ui);
}

bool LanguageView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* ui = getUINode();
  if (!ui) return true;
  const Vec2 p = touch->getLocation();
  Node* close = ui->getChildByName(kClose);
  if (getIsClickNode(close, p)) {
    setClickNode(close);
    return true;
  }
  for (Node* c : ui->getChildren()) {
    if (c->getName() == kChoice && getIsClickNode(c, p)) {
      setClickNode(c);
      break;
    }
  }
  return true;
}

void LanguageView::onTouchEnded(Touch*, Event*) {
  Node* clicked = getClickNode();
  if (!clicked) return;
  if (clicked->getName() == kClose) {
    removeFromParent();
    return;
  }
  SoundManager::getInstance()->playEffect(kSound);
  LanguageManager::getInstance()->setCurrentLanguage(static_cast<LANGUAGE_TYPE>(clicked->getTag()));
  // The title is built anew so that every picture and text of it follows the
  // new language; the curtain's clear takes this picker with the old screen.
  ScreenManager::getInstance()->changeScene(HOME_SCENE, true);
}
