#pragma once
// The spinner shown while a rewarded video plays: a grey layer and a turning
// wheel, scaled against the publisher's 680 x 1024. It takes every touch
// that reaches it; EffectLayer blocks the rest while it exists.
#include "shell/SUIView.h"

class RewardVideoLoadingView : public SUIView {
 public:
  static constexpr const char* kImage = "rewardvideo/video_loading.png";

  static RewardVideoLoadingView* create() { return createView<RewardVideoLoadingView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  RewardVideoLoadingView() = default;
  friend class BaseView;
};
