#pragma once
// The screenshot view, opened by the global button layer's save button: a
// camera flash, then the capture of the game screen framed in "core", with
// "photo" (save to the pictures), "email" (hidden) and "close" (slides the
// view out to the right in 0.5 s and shows the banner again).
//
// While it is open it takes every touch at the fixed priority -100, ahead of
// EffectLayer, which it hides 0.2 s after opening and shows again when it
// leaves.
#include "shell/BaseView.h"

class PrintScreenView : public BaseView {
 public:
  static constexpr int kTouchPriority = -100;
  static constexpr double kHideEffectsDelay = 0.2;
  static constexpr double kCloseTime = 0.5;

  static PrintScreenView* create();

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;
  void onEnter() override;
  void onExit() override;

 protected:
  PrintScreenView() = default;
  friend class BaseView;
};
