#include "promo/PromoSlots.h"

#include <deque>

#include "kvt/action/Actions.h"
#include "kvt/render/Image.h"
#include "kvt/render/Sprite.h"
#include "kvt/render/Texture.h"
#include "promo/AppManager.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"

using namespace kvt;

namespace promo {

Sprite* makeSpinner() {
  Sprite* s = Sprite::create(kSpinnerImage);
  if (!s) return nullptr;
  s->setName(kSpinnerName);
  s->setScale(0.5f);
  s->runAction(RepeatForever::create(RotateBy::create(8, 360)));
  return s;
}

void placeOn(Node* node, Node* target) {
  if (!node || !target || !node->getParent() || !target->getParent()) return;
  const Vec2 world = target->getParent()->convertToWorldSpace(target->getPosition());
  node->setPosition(node->getParent()->convertToNodeSpace(world));
}

Sprite* addPicture(Node* slot, const APP_TYPE& app, float margin) {
  if (!slot || !app.image) return nullptr;
  Texture* texture = Texture::createWithImage(app.image.get());
  if (!texture || texture->getWidth() <= 0 || texture->getHeight() <= 0) return nullptr;
  Sprite* picture = Sprite::createWithTexture(texture);
  if (!picture) return nullptr;
  const Size box = slot->getContentSize();
  const Size own = picture->getContentSize();
  picture->setPosition(box.width / 2, box.height / 2);
  picture->setScale(box.width / (own.width + margin), box.height / (own.height + margin));
  slot->addChild(picture, -1);
  return picture;
}

void SlotEntries::set(Node* slot, int list, int index) {
  for (Entry& e : _entries) {
    if (e.slot.get() == slot) {
      e.list = list;
      e.index = index;
      return;
    }
  }
  _entries.push_back({WeakRef<Node>(slot), list, index});
}

bool SlotEntries::find(Node* slot, int& list, int& index) const {
  for (const Entry& e : _entries) {
    if (slot && e.slot.get() == slot) {
      list = e.list;
      index = e.index;
      return true;
    }
  }
  return false;
}

bool SlotEntries::open(Node* slot) const {
  int list = 0, index = 0;
  if (!find(slot, list, index)) return false;
  std::vector<APP_TYPE>& apps = AppManager::getInstance()->list(list);
  if (index < 0 || index >= static_cast<int>(apps.size())) return false;
  return AppManager::getInstance()->openApp(apps[static_cast<size_t>(index)]);
}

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
