/*
 * Shows the coins of a won level and leads back to the chapter screen, with or without a second
 * payment. onRun builds the popup and decides whether the double offer is visible, and addInfo
 * must follow it because it writes into the labels of the loaded UI. A tap is remembered in
 * onTouchBegan and carried out in onTouchEnded. _done is shared by both ways out, so the scene
 * change and the extra payment happen at most once.
 */
#include "level/ChengGongView.h"

#include <string>

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/render/Label.h"
#include "level/GuanKaManager.h"
#include "platform/RewardVideoManager.h"
#include "platform/StepEndView.h"
#include "progression/XinXiManager.h"
#include "shell/EffectLayer.h"
#include "shell/EffectManager.h"
#include "shell/GameRand.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {

// Accepts null, so lookups can be chained and a missing parent simply gives null.
Node* child(Node* n, const char* name) { return n ? n->getChildByName(name) : nullptr; }

void setNum(Node* label, int value) {
  if (auto* l = dynamic_cast<Label*>(label)) l->setString(std::to_string(value));
}

}  // namespace

void ChengGongView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio(kFile, ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  if (ui) {
    addChild(ui);
    setUINode(ui);
  }
  if (Node* drop = EffectLayer::getInstance()->getChildByName("drop_view")) drop->setVisible(false);
  SoundManager::getInstance()->stopAllEffect();
  onPause();
  if (StepEndView* fireworks = StepEndView::create()) addChild(fireworks);
  SoundManager::getInstance()->playEffect(kSound);
  Node* jiabei = child(ui, "jiabei");
  // The random draw is made only from level 2 on. The two lowest bits are both 0 for one value in
  // four.
  const bool offer = GuanKaManager::getInstance()->getXuanZeGuanKa() >= 2 && (gameRand() & 3) == 0;
  if (jiabei) jiabei->setVisible(offer);
  if (!offer)
    if (Node* jixu = child(ui, "jixu")) jixu->setPositionY(kJiXuAloneY);
  // Each turn takes two seconds in two half turns, then the angle returns to 0 so that the next
  // turn starts from the same place.
  if (Node* guang = child(ui, "guang"))
    guang->runAction(RepeatForever::create(Sequence::create(RotateTo::create(1, 180), RotateTo::create(1, 360),
                                                            CallFunc::create([guang] { guang->setRotation(0); }))));
}

void ChengGongView::addInfo(int coins) {
  jinBi = coins;
  Node* ui = getUINode();
  setNum(child(ui, "jinbi"), coins);
  // With 120 coins the button shows 240, yet addJiaBei pays just 120, because the first 120 are
  // already in the purse.
  setNum(child(child(ui, "jiabei"), "num"), coins * 2);
}

void ChengGongView::addJiaBei() {
  if (_done) return;
  _done = true;
  XinXiManager::getInstance()->addJinBi(jinBi, nullptr);
  ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, true);
}

bool ChengGongView::onTouchBegan(Touch* touch, Event*) {
  // Drops the button of an earlier touch, so a touch that hits nothing leaves onTouchEnded without
  // a target.
  setClickNode(nullptr);
  if (_done) return true;
  for (const char* name : {"jixu", "jiabei"}) {
    Node* button = child(getUINode(), name);
    if (getIsClickNode(button, touch->getLocation())) {
      setClickNode(button);
      break;
    }
  }
  return true;
}

void ChengGongView::onTouchEnded(Touch*, Event*) {
  Node* node = getClickNode();
  if (!node || _done) return;
  setClickNode(nullptr);
  SoundManager::getInstance()->playClickToolDouDou();
  EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
  if (node->getName() == "jixu") {
    _done = true;
    ScreenManager::getInstance()->changeScene(ZHANGJIE_SCENE, true);
  } else if (node->getName() == "jiabei") {
    EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
    // _done stays false while the video is pending, so "jixu" still works if no reward comes. The
    // popup registers itself before the video is opened.
    RewardVideoManager::getInstance()->setOpenLock(this);
    RewardVideoManager::getInstance()->onRewardVideoOpen();
  }
}
