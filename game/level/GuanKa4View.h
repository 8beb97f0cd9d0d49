#pragma once
// The level screen of chapter 4 (levels 31 to 40).
// Nothing of it is built yet: the screen switch makes an empty one.
#include "shell/BaseView.h"

class GuanKa4View : public BaseView {
 public:
  static GuanKa4View* create();

 protected:
  GuanKa4View() = default;
  friend class BaseView;
};
