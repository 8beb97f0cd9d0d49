#pragma once
// The rewarded-video flow: who gets the reward of the next completed video,
// whether the Java part has a video loaded, and the table of video locks on
// list icons and tool nodes.
//
// A button names its target (setOpenLock), then asks for a video
// (onRewardVideoOpen). While the video plays the spinner "video_loading" on
// UiLayer blocks every touch. When the Java part reports it closed, the
// spinner goes and, when it was watched to the end, the target is paid by its
// kind: a won level's popup doubles its coins, a lost level's popup revives
// the level, the video-coins popup pays its coins, the node "zidong" serves
// every open order, any other node loses its video lock 0.2 s later.
//
// The target is held weakly and taken out before it is paid: a popup closed
// before the Java part answers leaves nothing to call, and a repeated or late
// close (an interstitial's close comes the same way) pays nobody twice. A
// target that is no longer on screen is not paid.
#include <string>
#include <vector>

#include "kvt/base/Ref.h"
#include "kvt/scene/Node.h"

class ListIconView;

struct REWARD_LOCK_TYPE {
  std::string name;  // an icon name or a node name
  int num = 0;       // an icon number or a node tag
  bool open = false;
};

class RewardVideoManager {
 public:
  static constexpr float kLockOpenDelay = 0.2f;
  static constexpr const char* kSpinnerName = "video_loading";
  static constexpr const char* kLockName = "lock_rewardvideo";

  static RewardVideoManager* getInstance();
  virtual ~RewardVideoManager() = default;

  virtual kvt::Node* getOpenLock() const { return _openLock.get(); }
  virtual void setOpenLock(kvt::Node* node);
  virtual bool getRewardVideoSuccess() const { return _rewardVideoSuccess; }
  virtual void setRewardVideoSuccess(bool v) { _rewardVideoSuccess = v; }

  // Asks for a video for the current target; nothing at all happens while no
  // video is loaded. When the Java part lacks the method, the spinner goes at
  // once and the video counts as still loaded.
  void onRewardVideoOpen();
  // The Java part closed a video (watched: to its end): the spinner leaves
  // UiLayer, and a watched video pays the target.
  void onRewardVideoClose(bool watched);
  // The Java part closed an interstitial: the spinner, if any, goes; nobody
  // is paid.
  void onInterstitialClose();

  // --- video locks ----------------------------------------------------------
  // The first entry with the icon's name and number decides; none: unlocked.
  bool getIconIsLock(ListIconView* icon) const;
  // The same with the node's name and tag.
  bool getNodeIsLock(kvt::Node* node) const;
  // A locked icon or node gets the badge "lock_rewardvideo" at (0.5, 0.4) or
  // (0.5, heightFactor) of its size.
  void addIconLock(ListIconView* icon);
  void addNodeLock(kvt::Node* node, float heightFactor);
  void onClickIconLock(ListIconView* icon);
  void onClickNodeLock(kvt::Node* node, bool unused = false);
  // Opens every entry with that name and number.
  void setCurrentOpen(const std::string& name, int num);
  // The game ships no video locks: the table stays empty.
  void initLock() {}

  std::vector<REWARD_LOCK_TYPE> lockList;

 private:
  RewardVideoManager() = default;
  bool isLocked(const std::string& name, int num) const;
  void addLockBadge(kvt::Node* node, float heightFactor);
  void openLock(kvt::Node* target);

  kvt::WeakRef<kvt::Node> _openLock;
  // The node whose lock opens 0.2 s after its video; a new target or a
  // screen switch cancels it.
  kvt::WeakRef<kvt::Node> _opening;
  bool _rewardVideoSuccess = false;
};
