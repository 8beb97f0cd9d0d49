#pragma once
// The level screen of chapter 5 (levels 41 to 50).
// Nothing of it is built yet: the screen switch makes an empty one.
#include "shell/BaseView.h"

class GuanKa5View : public BaseView {
 public:
  static GuanKa5View* create();

 protected:
  GuanKa5View() = default;
  friend class BaseView;
};
