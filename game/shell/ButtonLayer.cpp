#include "shell/ButtonLayer.h"

#include <new>

// The static holds the creation reference: the layer is never freed.
ButtonLayer* ButtonLayer::getInstance() {
  static ButtonLayer* instance = new (std::nothrow) ButtonLayer();
  return instance;
}

ButtonLayer::ButtonLayer() { setVisible(false); }

void ButtonLayer::setNextVisible(bool visible) { _nextVisible = visible; }
void ButtonLayer::changeScene() { setVisible(false); }
void ButtonLayer::onDropStartAction() {}
void ButtonLayer::onDropEndAction() {}
