#pragma once
// The closed book over the chapter screen: its pulsing "open" button zooms
// the chapter page in. Only a child of ZhangJieView.
#include "shell/BaseView.h"

class ZhangJieOpenView : public BaseView {
 public:
  static ZhangJieOpenView* create() { return createView<ZhangJieOpenView>(); }
  void onRun() override;
  bool onTouchBegan(kvt::Touch* touch, kvt::Event* event) override;
  void onTouchEnded(kvt::Touch* touch, kvt::Event* event) override;

 protected:
  ZhangJieOpenView() = default;
  friend class BaseView;
};
