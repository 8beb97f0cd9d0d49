#include "shell/XinShouLayer.h"

#include <new>

// The static holds the creation reference: the layer is never freed.
XinShouLayer* XinShouLayer::getInstance() {
  static XinShouLayer* instance = new (std::nothrow) XinShouLayer();
  return instance;
}
