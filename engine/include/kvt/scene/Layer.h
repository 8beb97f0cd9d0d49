#pragma once
#include "kvt/scene/Node.h"

namespace kvt {

// A node that covers the window (content size = window size, anchor 0,0).
class Layer : public Node {
 public:
  static Layer* create();

 protected:
  Layer();
};

}  // namespace kvt
