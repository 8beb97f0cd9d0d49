#include "progression/XinXiManager.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "kvt/action/Actions.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "progression/ZhangJieView.h"
#include "progression/ZhangJieXinXiView.h"
#include "shell/EffectLayer.h"
#include "shell/LocalManager.h"
#include "shell/MainLayer.h"
#include "shell/ScreenManager.h"
#include "shell/ParManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {

// The chapter screen, when it is the one showing. The scene id alone is not
// enough: a switch with the loading curtain sets it before the old view is
// replaced.
ZhangJieView* shownZhangJieView() {
  if (ScreenManager::getInstance()->currentScene != ZHANGJIE_SCENE) return nullptr;
  return dynamic_cast<ZhangJieView*>(MainLayer::getInstance()->getUINode());
}

// The HUD's coin label "jinbi"; null while the chapter screen has none.
Node* jinBiLabel(ZhangJieView* view) { return view->xinXiView ? view->xinXiView->getButton("jinbi") : nullptr; }

// A node's position in world space, which is EffectLayer's space too.
Vec2 worldPosition(Node* node) {
  Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

XinXiManager* XinXiManager::getInstance() {
  static XinXiManager* instance = new (std::nothrow) XinXiManager();
  return instance;
}

void XinXiManager::addJinBi(int amount, Node* from) { changeJinBi(amount, from); }

void XinXiManager::xiaoFeiJinBi(int amount, Node* from) { changeJinBi(-amount, from); }

void XinXiManager::changeJinBi(int amount, Node* from) {
  // Saturates: a count near the int limits (a store may hold any int) must not wrap.
  setJinBi(static_cast<int>(std::clamp<int64_t>(int64_t{getJinBi()} + amount, INT32_MIN, INT32_MAX)));
  LocalManager::getInstance()->writeLocal_XinXi();
  if (ZhangJieView* view = shownZhangJieView(); view && view->xinXiView) view->xinXiView->changeXinXi();
  addJinBiFei(from);
}

void XinXiManager::addJinBiFei(Node* from) { addFei(from, true); }

void XinXiManager::xiaoFeiJinBiFei(Node* to) { addFei(to, false); }

void XinXiManager::addFei(Node* node, bool toLabel) {
  if (!node) return;
  ZhangJieView* view = shownZhangJieView();
  if (!view) return;
  Node* label = jinBiLabel(view);
  if (!label) return;
  const Vec2 a = worldPosition(node);
  const Vec2 b = worldPosition(label);
  const Vec2 start = toLabel ? a : b;
  const Vec2 end = toLabel ? b : a;
  const float scale = ScreenManager::getInstance()->getScreenSmallScale(680, 1210) * 0.7f;
  double delay = 0.1;
  for (int i = 0; i < 3; ++i, delay += 0.25) {
    Sprite* coin = Sprite::create(kJinBiImage);
    if (!coin) continue;  // logged by the sprite
    EffectLayer::getInstance()->addChild(coin);
    coin->setScale(scale);
    coin->setPosition(start);
    coin->setVisible(false);
    // The trail, at the coin's centre and behind it.
    if (ParticleSystem* trail = ParManager::getInstance()->addNodeParticle(kJinBiParticle, coin))
      trail->setLocalZOrder(-1);
    coin->runAction(Sequence::create(DelayTime::create(delay), CallFuncN::create([](Node* n) {
                                       SoundManager::getInstance()->playEffect(kJinBiSound);
                                       n->setVisible(true);
                                     }),
                                     MoveTo::create(0.5, end), RemoveSelf::create()));
  }
}
