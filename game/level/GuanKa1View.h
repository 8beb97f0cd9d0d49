#pragma once
// The level screen of chapter 1 (levels 1 to 10).
// Nothing of it is built yet: the screen switch makes an empty one.
#include "shell/BaseView.h"

class GuanKa1View : public BaseView {
 public:
  static GuanKa1View* create();

 protected:
  GuanKa1View() = default;
  friend class BaseView;
};
