/*
 * Offers coins for a rewarded video. A press picks one of two buttons and the release acts on it:
 * "queren" registers this popup and starts the video, "close" only dismisses it. addKanShiPin is
 * the later step, called from outside once the reward is earned; it starts the closing and leaves
 * the payment to the running scene.
 */
#include "platform/KanShiPinView.h"

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "kvt/scene/Scene.h"
#include "kvt/time/Director.h"
#include "platform/RewardVideoManager.h"
#include "progression/XinXiManager.h"
#include "shell/EffectManager.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"
#include "shell/UiLayer.h"

using namespace kvt;

KanShiPinView* KanShiPinView::create() { return createView<KanShiPinView>(); }

void KanShiPinView::onRun() {
  addGrayLayer();
  Node* ui = ReaderManager::getNodeFromStudio("kvt_csb/kanshipin.csb", ALIGN_CENTER, SCALE_SMALL, 680, 1210);
  addChild(ui);
  setUINode(ui);
}

bool KanShiPinView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* ui = getUINode();
  if (!ui) return true;
  for (const char* name : {"queren", "close"}) {
    Node* n = ui->getChildByName(name);
    if (getIsClickNode(n, touch->getLocation())) {
      setClickNode(n);
      break;
    }
  }
  // The touch is claimed even when it hits neither button; the release then finds no click node
  // and does nothing, not even the sound.
  return true;
}

void KanShiPinView::onTouchEnded(Touch*, Event*) {
  Node* click = getClickNode();
  if (!click) return;
  SoundManager::getInstance()->playClickToolDouDou();
  if (click->getName() == "queren") {
    // The target is named before the video is requested, so it is already in place when the video
    // reports back.
    RewardVideoManager::getInstance()->setOpenLock(this);
    RewardVideoManager::getInstance()->onRewardVideoOpen();
  } else if (click->getName() == "close") {
    EffectManager::getInstance()->playToFlatToInit(click, 1, 1);
    UiLayer::getInstance()->removeSUINode(this);
  }
}

void KanShiPinView::addKanShiPin() {
  // The flag is set before anything else happens, so a repeated call neither closes the popup
  // again nor schedules a second 400 coins.
  if (_paid) return;
  _paid = true;
  UiLayer::getInstance()->removeSUINode(this);
  // The popup is gone before long; the payment waits on the scene, and the
  // flight starts at "queren" if it is still there.
  WeakRef<Node> from(getUINode() ? getUINode()->getChildByName("queren") : nullptr);
  if (Scene* scene = Director::getInstance()->getRunningScene())
    scene->runAction(Sequence::create(DelayTime::create(kPayDelay), CallFunc::create([from] {
                                        // The callback holds no pointer to the popup, only the
                                        // weak reference. If "queren" has been destroyed by then,
                                        // get() gives null and the coins are still added.
                                        XinXiManager::getInstance()->addJinBi(kReward, from.get());
                                      })));
}
