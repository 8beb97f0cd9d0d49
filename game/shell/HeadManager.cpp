#include "shell/HeadManager.h"

#include <new>

#include "kvt/scene/Node.h"
#include "shell/EffectLayer.h"

using namespace kvt;

HeadManager* HeadManager::getInstance() {
  static HeadManager* instance = new (std::nothrow) HeadManager();
  return instance;
}

void HeadManager::removeClickHead() {
  if (Node* hand = EffectLayer::getInstance()->getChildByName("click_head")) hand->removeFromParent();
}

// Looked up again after each removal: the child list changes under the walk.
void HeadManager::removeMoveHead() {
  EffectLayer* layer = EffectLayer::getInstance();
  while (Node* hand = layer->getChildByName("move_head")) hand->removeFromParent();
}
