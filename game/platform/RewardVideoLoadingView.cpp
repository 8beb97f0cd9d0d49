/*
 * Shows a turning wheel over a grey layer and claims the touches it gets.
 */
#include "platform/RewardVideoLoadingView.h"

#include "kvt/action/Actions.h"
#include "kvt/render/Sprite.h"
#include "kvt/time/Director.h"
#include "shell/ScreenManager.h"

using namespace kvt;

void RewardVideoLoadingView::onRun() {
  addGrayLayer();
  Sprite* wheel = Sprite::create(kImage);
  if (!wheel) return;
  const Size win = Director::getInstance()->getWinSize();
  wheel->setPosition(win.width / 2, win.height / 2);
  wheel->setScale(ScreenManager::getInstance()->getScreenBigScale(680, 1024));
  addChild(wheel);
  // A turn takes 2 s in two halves. RotateTo aims at an absolute angle, so the rotation is set
  // back to 0 for the next pass to start afresh.
  wheel->runAction(RepeatForever::create(Sequence::create(RotateTo::create(1, 180), RotateTo::create(1, 360),
                                                          CallFunc::create([wheel] { wheel->setRotation(0); }))));
}

bool RewardVideoLoadingView::onTouchBegan(Touch*, Event*) { return true; }
