#pragma once
// The layer of the tutorial's hint bubbles.
#include "kvt/scene/Layer.h"

class XinShouLayer : public kvt::Layer {
 public:
  static XinShouLayer* getInstance();

 protected:
  XinShouLayer() = default;
};
