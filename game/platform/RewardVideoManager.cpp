/*
 * Takes a rewarded video from the tap to the reward and keeps track of which items are still
 * locked. A caller stores the target with setOpenLock, onRewardVideoOpen starts the video, and
 * onRewardVideoClose pays the target. `_openLock` names the node waiting for its video and
 * `_opening` the one whose lock opens after a short delay. `lockList` holds the locks by name and
 * number; the badge methods read it and openLock changes it.
 */
#include "platform/RewardVideoManager.h"

#include <new>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "level/ChengGongView.h"
#include "level/GuanKaView.h"
#include "level/ShiBaiView.h"
#include "platform/KanShiPinView.h"
#include "platform/RewardVideoLoadingView.h"
#include "platform/RewardVideoLockView.h"
#include "platform/SDKManager.h"
#include "shell/ListIconView.h"
#include "shell/ParManager.h"
#include "shell/UiLayer.h"

using namespace kvt;

RewardVideoManager* RewardVideoManager::getInstance() {
  static RewardVideoManager* instance = new (std::nothrow) RewardVideoManager();
  return instance;
}

void RewardVideoManager::setOpenLock(Node* node) {
  _openLock.reset(node);
  // Also calls off an unlock still in its delay, since the delayed step opens only the node that
  // `_opening` names.
  _opening.reset(nullptr);
}

void RewardVideoManager::onRewardVideoOpen() {
  SDKManager* sdk = SDKManager::getInstance();
  if (!sdk->isRewardVideoLoader()) return;
  UiLayer* ui = UiLayer::getInstance();
  if (RewardVideoLoadingView* spinner = RewardVideoLoadingView::create()) {
    spinner->setName(kSpinnerName);
    // Added before the video is asked for, so that a close arriving during that call finds a
    // spinner to remove.
    ui->addChild(spinner);
  }
  // No close would ever come for a video the Java part cannot show.
  if (!sdk->showRewardVideo()) ui->removeChildByName(kSpinnerName);
}

void RewardVideoManager::onRewardVideoClose(bool watched) {
  UiLayer::getInstance()->removeChildByName(kSpinnerName);
  if (!watched) return;
  // The target is held locally and the member cleared before paying, so one video pays once: a
  // second close finds no target.
  RefPtr<Node> target(_openLock.get());
  _openLock.reset(nullptr);
  if (!target) return;
  if (!target->isRunning()) {
    log("RewardVideoManager: the reward target '%s' has left the screen; nobody is paid",
        target->getName().c_str());
    return;
  }
  // The kind of target decides the reward. The three views are tested by type, then "zidong" by
  // name; anything else is taken for a locked item.
  if (auto* won = dynamic_cast<ChengGongView*>(target.get())) {
    won->addJiaBei();
  } else if (auto* lost = dynamic_cast<ShiBaiView*>(target.get())) {
    lost->addFuHuo();
  } else if (auto* coins = dynamic_cast<KanShiPinView*>(target.get())) {
    coins->addKanShiPin();
  } else if (target->getName() == "zidong") {
    // The reward goes to the running level, not to the tapped node; with no level running nothing
    // happens.
    if (GuanKaView* level = GuanKaView::getRunning()) level->addAuToShangCai();
  } else {
    _opening.reset(target.get());
    // The node can go away during the delay, so the action holds it weakly. It also checks that
    // `_opening` still names this node, as another setOpenLock may have come in between.
    WeakRef<Node> weak(target.get());
    target->runAction(Sequence::create(DelayTime::create(kLockOpenDelay), CallFunc::create([this, weak] {
                                         Node* t = weak.get();
                                         if (!t || _opening.get() != t) return;
                                         _opening.reset(nullptr);
                                         openLock(t);
                                       })));
  }
}

void RewardVideoManager::onInterstitialClose() { UiLayer::getInstance()->removeChildByName(kSpinnerName); }

// --- video locks ------------------------------------------------------------

bool RewardVideoManager::isLocked(const std::string& name, int num) const {
  // The first entry with this name and number decides. An item that is not in the list counts as
  // unlocked.
  for (const REWARD_LOCK_TYPE& l : lockList)
    if (l.name == name && l.num == num) return !l.open;
  return false;
}

bool RewardVideoManager::getIconIsLock(ListIconView* icon) const {
  return icon && isLocked(icon->getIconName(), icon->getIconNum());
}

bool RewardVideoManager::getNodeIsLock(Node* node) const { return node && isLocked(node->getName(), node->getTag()); }

void RewardVideoManager::addLockBadge(Node* node, float heightFactor) {
  RewardVideoLockView* badge = RewardVideoLockView::create();
  if (!badge) return;
  badge->addLockPng();
  const Size s = node->getContentSize();
  // Centred across the node, at a fraction of its height: on a 200 x 100 node a factor of 0.4
  // gives (100, 40).
  badge->setPosition(Vec2(0.5f * s.width, heightFactor * s.height));
  node->addChild(badge);
}

void RewardVideoManager::addIconLock(ListIconView* icon) {
  if (getIconIsLock(icon)) addLockBadge(icon, 0.4f);
}

void RewardVideoManager::addNodeLock(Node* node, float heightFactor) {
  if (getNodeIsLock(node)) addLockBadge(node, heightFactor);
}

void RewardVideoManager::onClickIconLock(ListIconView* icon) {
  // The target must be set before the video opens, because the close pays whatever is stored then.
  setOpenLock(icon);
  onRewardVideoOpen();
}

void RewardVideoManager::onClickNodeLock(Node* node, bool) {
  setOpenLock(node);
  onRewardVideoOpen();
}

void RewardVideoManager::setCurrentOpen(const std::string& name, int num) {
  for (REWARD_LOCK_TYPE& l : lockList)
    if (l.name == name && l.num == num) l.open = true;
}

void RewardVideoManager::openLock(Node* target) {
  target->removeChildByName(kLockName);
  // Uses the same keys as getIconIsLock and getNodeIsLock, icon name and number or node name and
  // tag, so the entry opened here is the one they ask about.
  if (auto* icon = dynamic_cast<ListIconView*>(target)) {
    setCurrentOpen(icon->getIconName(), icon->getIconNum());
  } else {
    setCurrentOpen(target->getName(), target->getTag());
  }
  ParManager::getInstance()->addChuXianParticle(target);
}
