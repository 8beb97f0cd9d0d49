/*
 * Shows the rating button and passes a tap on it to SDKManager. onRun picks the picture for the
 * language, and the touch methods share the click node.
 */
#include "platform/RateUsView.h"

#include "kvt/input/Touch.h"
#include "kvt/render/Sprite.h"
#include "platform/LanguageManager.h"
#include "platform/SDKManager.h"
#include "shell/ReaderManager.h"

using namespace kvt;

RateUsView* RateUsView::create() { return createView<RateUsView>(); }

void RateUsView::onRun() {
  Node* ui = ReaderManager::getNodeFromStudio("rateus/rateus_shu.csb", ALIGN_RIGHT_BOTTOM, SCALE_FULL_X, 680, 1024);
  setUINode(ui);
  addChild(ui);
  auto* common = dynamic_cast<Sprite*>(ui->getChildByName("common"));
  // Without the sprite only the picture choice is skipped; the view itself is already in place.
  if (!common) return;
  const int language = LanguageManager::getInstance()->getCurrentLanguage();
  if (language == LANGUAGE_ZHONGWEN) common->setTexture("rateus/pingjia_zhongwen.png");
  else if (language == LANGUAGE_YINGYU) common->setTexture("rateus/pingjia_yingwen.png");
}

bool RateUsView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* common = getUINode() ? getUINode()->getChildByName("common") : nullptr;
  // Unlike the popups, this view claims a touch only on its button and leaves the others
  // unclaimed.
  if (!getIsClickNode(common, touch->getLocation())) return false;
  setClickNode(common);
  return true;
}

void RateUsView::onTouchEnded(Touch*, Event*) {
  Node* click = getClickNode();
  if (click && click->getName() == "common") SDKManager::getInstance()->onCommon();
}
