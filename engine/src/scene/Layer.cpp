/*
 * Builds autoreleased nodes whose content size is the director's window size at construction.
 */
#include "kvt/scene/Layer.h"

#include "kvt/time/Director.h"

namespace kvt {

Layer* Layer::create() {
  auto* l = new Layer();
  l->autorelease();
  return l;
}
Layer::Layer() { setContentSize(Director::getInstance()->getWinSize()); }

}  // namespace kvt
