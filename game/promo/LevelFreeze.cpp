#include "promo/LevelFreeze.h"

#include <deque>

#include "kvt/scene/Node.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"

using namespace kvt;

namespace promo {

namespace {
template <class Fn>
void breadthFirst(Node* root, Fn fn) {
  std::deque<Node*> queue{root};
  while (!queue.empty()) {
    Node* n = queue.front();
    queue.pop_front();
    fn(n);
    for (Node* c : n->getChildren()) queue.push_back(c);
  }
}
}  // namespace

void LevelFreeze::freeze() {
  if (ScreenManager::getInstance()->currentScene != GUANKA_SCENE) return;
  Node* level = MainLayer::getInstance()->getUINode();
  if (!level) return;
  _level = level;
  breadthFirst(level, [](Node* n) { n->pause(); });
}

void LevelFreeze::thaw() {
  Node* level = _level.get();
  _level.reset();
  if (level) breadthFirst(level, [](Node* n) { n->resume(); });
}

}  // namespace promo
