#pragma once
// The title screen's customer-service button: a tap on "kefu" squashes it
// and opens the customer-service popup (KeFuView) in UiLayer.
// Scene file "kefu/kefu_shu_btn.csb", top left, fitted to 680 x 1024.
#include "shell/BaseView.h"

class KeFuBtnView : public BaseView {
 public:
  static KeFuBtnView* create();
  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  KeFuBtnView() = default;
  friend class BaseView;
};
