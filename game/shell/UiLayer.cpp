#include "shell/UiLayer.h"

#include "kvt/time/Director.h"

// The static holds the creation reference: the layer is never freed.
UiLayer* UiLayer::getInstance() {
  static UiLayer* instance = nullptr;
  if (!instance) {
    instance = new (std::nothrow) UiLayer();
    if (instance && !instance->init()) {
      instance->release();
      instance = nullptr;
    }
    if (instance) instance->setContentSize(kvt::Director::getInstance()->getWinSize());
  }
  return instance;
}
