#pragma once
// The rewarded-video flow: who gets the reward of the next completed video,
// and whether the Java part has a video loaded.
//
// The target is held weakly: a popup that names itself and is closed before
// the Java part answers leaves no dangling pointer, the close finds none.
// The popups that take rewards come with the level screens; until then a
// closed video only takes the spinner away.
#include "kvt/base/Ref.h"
#include "kvt/scene/Node.h"

class RewardVideoManager {
 public:
  static RewardVideoManager* getInstance();
  virtual ~RewardVideoManager() = default;

  virtual kvt::Node* getOpenLock() const { return _openLock.get(); }
  virtual void setOpenLock(kvt::Node* node) { _openLock.reset(node); }
  virtual bool getRewardVideoSuccess() const { return _rewardVideoSuccess; }
  virtual void setRewardVideoSuccess(bool v) { _rewardVideoSuccess = v; }

  // Asks Java for a video for the named target, only when one is loaded;
  // otherwise nothing happens and the target stays named.
  void onRewardVideoOpen();
  // The rewarded-video lock of tools and list icons. The lock table is
  // empty, so no node is locked: no badge is added and a locked tap never
  // comes; a tapped locked node would become the reward target.
  bool getNodeIsLock(kvt::Node* node) const;
  void addNodeLock(kvt::Node* node, float heightFactor);
  void onClickNodeLock(kvt::Node* node, bool unused = false);

  // The Java part closed a video (watched: to its end) or an interstitial
  // (always watched): the spinner "video_loading" leaves UiLayer, and a
  // watched video pays the target.
  void onRewardVideoClose(bool watched);

 private:
  RewardVideoManager() = default;

  kvt::WeakRef<kvt::Node> _openLock;
  bool _rewardVideoSuccess = false;
};
