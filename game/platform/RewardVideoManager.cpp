#include "platform/RewardVideoManager.h"

#include <new>

#include "platform/KanShiPinView.h"
#include "platform/SDKManager.h"
#include "shell/UiLayer.h"

RewardVideoManager* RewardVideoManager::getInstance() {
  static RewardVideoManager* instance = new (std::nothrow) RewardVideoManager();
  return instance;
}

void RewardVideoManager::onRewardVideoClose(bool watched) {
  UiLayer::getInstance()->removeChildByName("video_loading");
  if (!getOpenLock() || !watched) return;
  if (auto* kanShiPin = dynamic_cast<KanShiPinView*>(getOpenLock())) kanShiPin->addKanShiPin();
  // Paying the other targets by their kind comes with the views that name themselves.
}

void RewardVideoManager::onRewardVideoOpen() {
  if (!SDKManager::getInstance()->isRewardVideoLoader()) return;
  SDKManager::getInstance()->showRewardVideo();
}

bool RewardVideoManager::getNodeIsLock(kvt::Node*) const { return false; }

void RewardVideoManager::addNodeLock(kvt::Node* node, float) {
  if (!getNodeIsLock(node)) return;
}

void RewardVideoManager::onClickNodeLock(kvt::Node* node, bool) { setOpenLock(node); }
