#pragma once
// The map screen.
// Nothing of it is built yet: the screen switch makes an empty one.
#include "shell/BaseView.h"

class MapView : public BaseView {
 public:
  static MapView* create();

 protected:
  MapView() = default;
  friend class BaseView;
};
