/*
 * Shows the rating popup over a grey layer and handles its three buttons. onTouchBegan remembers
 * the button under the finger and onTouchEnded acts on it. Each button closes the popup; "queren"
 * also calls SDKManager and sets the flag that PingFenManager reads before it opens another one.
 */
#include "platform/PingFenView.h"

#include "kvt/input/Touch.h"
#include "kvt/io/Settings.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "platform/LanguageManager.h"
#include "platform/SDKManager.h"
#include "shell/EffectManager.h"
#include "shell/ReaderManager.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"

using namespace kvt;

PingFenView* PingFenView::create() { return createView<PingFenView>(); }

void PingFenView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("pingfen_res/PingFen_node.csb", ALIGN_NONE, SCALE_NONE, 680, 1210);
  // The scene file is loaded with no alignment and no scaling, so both are done by hand here.
  ui->setScale(ScreenManager::getInstance()->getScreenSmallScale(680, 1210));
  const Size win = Director::getInstance()->getWinSize();
  ui->setPosition(win.width / 2, win.height / 2);
  setUINode(ui);
  addChild(ui);
  if (LanguageManager::getInstance()->getCurrentLanguage() == LANGUAGE_ZHONGWEN) return;
  Node* bg = ui->getChildByName("bg");
  if (!bg) return;
  const char* swaps[][2] = {{"biaoti", "pingfen_res/w_yingwen_1.png"},
                            {"neirong", "pingfen_res/w_yingwen_2.png"},
                            {"queren", "pingfen_res/w_yingwen_3.png"},
                            {"quxiao", "pingfen_res/w_yingwen_4.png"}};
  // A child that is missing or is no Sprite gives a null cast and keeps its picture.
  for (const auto& s : swaps)
    if (auto* sprite = dynamic_cast<Sprite*>(bg->getChildByName(s[0]))) sprite->setTexture(s[1]);
}

bool PingFenView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* bg = getUINode() ? getUINode()->getChildByName("bg") : nullptr;
  if (!bg) return true;
  for (const char* name : {"queren", "quxiao", "close"}) {
    Node* button = bg->getChildByName(name);
    if (getIsClickNode(button, touch->getLocation())) {
      setClickNode(button);
      break;
    }
  }
  return true;
}

// The release point is not looked at: the button chosen when the touch began counts wherever the
// finger lifts.
void PingFenView::onTouchEnded(Touch*, Event*) {
  Node* click = getClickNode();
  if (!click) return;
  SoundManager::getInstance()->playClickToolDouDou();
  EffectManager::getInstance()->playToFlatToInit(click, click->getScaleX(), click->getScaleY());
  if (click->getName() == "queren") {
    SDKManager::getInstance()->onCommon();
    Settings::getInstance().setBoolForKey(kRatedKey, true);
  }
  // Cleared before the popup is removed, so a further release finds no button to act on.
  setClickNode(nullptr);
  UiLayer::getInstance()->removeSUINode(this, {});
}
