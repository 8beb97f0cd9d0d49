#pragma once
// The video-coins popup: "queren" names the popup as the reward target and
// asks for a rewarded video; a video watched to its end pays 400 coins
// (addKanShiPin), flying from "queren" 0.2 s after the popup starts to
// close. "close" closes it. No screen opens it yet.
#include "shell/SUIView.h"

class KanShiPinView : public SUIView {
 public:
  static constexpr int kReward = 400;
  static constexpr double kPayDelay = 0.2;

  static KanShiPinView* create();

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

  // The reward of a watched video. It pays once: a second close report
  // while the popup is still closing (an interstitial after the video)
  // finds it paid.
  void addKanShiPin();

 protected:
  KanShiPinView() = default;
  friend class BaseView;

 private:
  bool _paid = false;
};
