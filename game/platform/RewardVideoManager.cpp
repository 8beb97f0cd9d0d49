#include "platform/RewardVideoManager.h"

#include <new>

#include "shell/UiLayer.h"

RewardVideoManager* RewardVideoManager::getInstance() {
  static RewardVideoManager* instance = new (std::nothrow) RewardVideoManager();
  return instance;
}

void RewardVideoManager::onRewardVideoClose(bool watched) {
  UiLayer::getInstance()->removeChildByName("video_loading");
  if (!getOpenLock() || !watched) return;
  // Paying the target by its kind comes with the views that name themselves.
}

bool RewardVideoManager::getNodeIsLock(kvt::Node*) const { return false; }

void RewardVideoManager::addNodeLock(kvt::Node* node, float) {
  if (!getNodeIsLock(node)) return;
}

void RewardVideoManager::onClickNodeLock(kvt::Node* node, bool) { setOpenLock(node); }
