/*
 * Builds the lock badge; the view gets its name even when the picture cannot load.
 */
#include "platform/RewardVideoLockView.h"

#include "kvt/render/Sprite.h"

using namespace kvt;

void RewardVideoLockView::addLockPng() {
  if (Sprite* lock = Sprite::create(kImage)) {
    lock->setPosition(0, 0);
    lock->setScale(1.5f);
    addChild(lock);
  }
  setName("lock_rewardvideo");
}
