#pragma once
// The title screen's rating button: a tap on "common" asks the Java part for
// the store's rating page. Its picture follows the language: Chinese (1) and
// English (2) have their own; every other language keeps the scene file's.
// Scene file "rateus/rateus_shu.csb", bottom right, scaled by the window's
// width against 680.
#include "shell/BaseView.h"

class RateUsView : public BaseView {
 public:
  static RateUsView* create();
  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  RateUsView() = default;
  friend class BaseView;
};
