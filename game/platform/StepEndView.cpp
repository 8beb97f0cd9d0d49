/*
 * Plays the end-of-level sound and starts three particle bursts at the point (half the window
 * width, full window height), handing them to ParManager and keeping no hold on them.
 */
#include "platform/StepEndView.h"

#include "kvt/time/Director.h"
#include "shell/ParManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

void StepEndView::onRun() {
  SoundManager::getInstance()->playEffect(kSound);
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 topMiddle(win.width / 2, win.height);
  for (const char* file : kParticles) ParManager::getInstance()->addParticle(file, topMiddle);
}
