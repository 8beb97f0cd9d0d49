#pragma once
// The layer that holds the popups. It is a view whose own listener claims no
// touch, so taps that no popup takes pass on to the screen below.
#include "shell/BaseView.h"

class UiLayer : public BaseView {
 public:
  static UiLayer* getInstance();

 protected:
  UiLayer() = default;
  friend class BaseView;
};
