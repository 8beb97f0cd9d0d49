#pragma once
// The title screen.
// Nothing of it is built yet: the screen switch makes an empty one.
#include "shell/BaseView.h"

class HomeView : public BaseView {
 public:
  static HomeView* create();

 protected:
  HomeView() = default;
  friend class BaseView;
};
