#pragma once
// The one-time popup after the last level was won for the first time; a
// child of the chapter view, closed by "jixu".
#include "shell/SUIView.h"

class ZhangJieTongGuanView : public SUIView {
 public:
  static ZhangJieTongGuanView* create() { return createView<ZhangJieTongGuanView>(); }
  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  ZhangJieTongGuanView() = default;
  friend class BaseView;
};
