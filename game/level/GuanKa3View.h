#pragma once
// The level screen of chapter 3 (levels 21 to 30).
// Nothing of it is built yet: the screen switch makes an empty one.
#include "shell/BaseView.h"

class GuanKa3View : public BaseView {
 public:
  static GuanKa3View* create();

 protected:
  GuanKa3View() = default;
  friend class BaseView;
};
