#pragma once
// The badge on a node that a watched video unlocks.
#include "shell/BaseView.h"

class RewardVideoLockView : public BaseView {
 public:
  static constexpr const char* kImage = "lock_ad.png";

  static RewardVideoLockView* create() { return createView<RewardVideoLockView>(); }

  // The lock picture at (0, 0), scaled 1.5; names the view "lock_rewardvideo".
  void addLockPng();

 protected:
  RewardVideoLockView() = default;
  friend class BaseView;
};
