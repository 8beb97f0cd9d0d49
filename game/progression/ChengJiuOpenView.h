#pragma once
// The celebration of a newly reached achievement, on EffectLayer above
// everything: a spinning glow, the trophy pulsing for 2 s, then shrinking
// into its target (the HUD's achievements button) over 0.5 s; 3 s after it
// started the view removes itself. Meanwhile it swallows every touch.
#include "shell/SUIView.h"

class ChengJiuOpenView : public SUIView {
 public:
  static constexpr double kShow = 2.0;
  static constexpr double kFly = 0.5;
  static constexpr double kAfter = 0.5;

  static ChengJiuOpenView* create() { return createView<ChengJiuOpenView>(); }

  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;

  // Shows the trophy of the newest reached achievement and flies it into
  // `target`.
  void addChengJiu(kvt::Node* target);

 protected:
  ChengJiuOpenView() = default;
  friend class BaseView;
};
