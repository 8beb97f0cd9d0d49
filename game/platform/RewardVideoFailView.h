#pragma once
// A notice that the video could not be shown, with an "ok" button that
// closes it. Nothing in the game opens it.
#include "shell/SUIView.h"

class RewardVideoFailView : public SUIView {
 public:
  static constexpr const char* kFile = "rewardvideo/videofail.csb";

  static RewardVideoFailView* create() { return createView<RewardVideoFailView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  RewardVideoFailView() = default;
  friend class BaseView;
};
