#pragma once
// The level screen of chapter 2 (levels 11 to 20).
// Nothing of it is built yet: the screen switch makes an empty one.
#include "shell/BaseView.h"

class GuanKa2View : public BaseView {
 public:
  static GuanKa2View* create();

 protected:
  GuanKa2View() = default;
  friend class BaseView;
};
