#pragma once
// The chapter screen.
// Nothing of it is built yet: the screen switch makes an empty one.
#include "shell/BaseView.h"

class ZhangJieView : public BaseView {
 public:
  static ZhangJieView* create();

 protected:
  ZhangJieView() = default;
  friend class BaseView;
};
