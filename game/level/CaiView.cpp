#include "level/CaiView.h"

#include "kvt/action/Actions.h"
#include "kvt/render/Sprite.h"
#include "level/CaiManager.h"

using namespace kvt;

namespace {
constexpr float kFlyInSeconds = 0.3f;
// The sauce sits on the dish's lower left, where a drop of it would fall.
const Vec2 kJiangOffset(-22, -14);

Sprite* childSprite(Node* parent, const char* name, int z) {
  if (auto* s = dynamic_cast<Sprite*>(parent->getChildByName(name))) return s;
  Sprite* s = Sprite::create();
  s->setName(name);
  parent->addChild(s, z);
  return s;
}
}  // namespace

CaiView* CaiView::create() { return createView<CaiView>(); }

void CaiView::addCai() {
  CaiManager* cai = CaiManager::getInstance();
  Sprite* dish = childSprite(this, "cai", 0);
  Sprite* jiang = childSprite(this, "jiang", 1);
  dish->setVisible(_caiStyle > 0);
  if (_caiStyle > 0) dish->setTexture(cai->getCaiImage(_caiStyle));
  jiang->setVisible(_caiStyle > 0 && _jiangStyle > 0);
  if (_caiStyle > 0 && _jiangStyle > 0) {
    jiang->setTexture(cai->getCaiImage(_jiangStyle));
    jiang->setPosition(kJiangOffset);
  }
}

void CaiView::addCaiXinZhiZuo(const Vec2& world) {
  addCai();
  Node* dish = getChildByName("cai");
  if (!dish || !getParent()) return;
  dish->stopAllActions();
  dish->setPosition(convertToNodeSpace(world));
  dish->runAction(MoveTo::create(kFlyInSeconds, Vec2(0, 0)));
}
