#pragma once
#include "kvt/scene/Node.h"

namespace kvt {

// The root of the running tree; it covers the window.
class Scene : public Node {
 public:
  static Scene* create();

 protected:
  Scene();
};

}  // namespace kvt
