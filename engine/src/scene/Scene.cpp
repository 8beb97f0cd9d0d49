/*
 * Creates autoreleased scenes sized to the director's window size when constructed.
 */
#include "kvt/scene/Scene.h"

#include "kvt/time/Director.h"

namespace kvt {

Scene* Scene::create() {
  auto* s = new Scene();
  s->autorelease();
  return s;
}
Scene::Scene() { setContentSize(Director::getInstance()->getWinSize()); }

}  // namespace kvt
