/*
 * Plays short preset animations on nodes that callers hand in, and puts marks and window-wide
 * covers on screen. Some presets stop the node's running actions first and so replace them; the
 * others add to what runs, so a looping one called twice runs twice. A few build on each other:
 * the tick mark uses the squash, and an arriving tool ends in the shake.
 */
#include "shell/EffectManager.h"

#include <new>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "kvt/time/Director.h"
#include "shell/EffectLayer.h"
#include "shell/GameRand.h"
#include "shell/ParManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {
constexpr float kDesignWidth = 680;
constexpr int kCoverZ = 200;

// Every preset that takes a node returns early on false, so a null node is logged and otherwise
// ignored.
bool present(const Node* node, const char* preset) {
  if (node) return true;
  kvt::log("EffectManager: %s on no node", preset);
  return false;
}

// A sprite over the whole window on EffectLayer, or null when the image is
// missing.
Sprite* addCover(const char* image, uint8_t opacity) {
  Sprite* cover = Sprite::create(image);
  if (!cover) return nullptr;
  EffectLayer* layer = EffectLayer::getInstance();
  const Size win = Director::getInstance()->getWinSize();
  const Size s = cover->getContentSize();
  cover->setPosition(layer->convertToNodeSpace(Vec2(win.width / 2, win.height / 2)));
  // Each axis is stretched on its own: a 100 x 100 image in a 680 x 1210 window gets 6.8 and 12.1.
  // The size check avoids a division by zero.
  if (s.width > 0 && s.height > 0) cover->setScale(win.width / s.width, win.height / s.height);
  cover->setOpacity(opacity);
  layer->addChild(cover, kCoverZ);
  return cover;
}
}  // namespace

EffectManager* EffectManager::getInstance() {
  static EffectManager* instance = new (std::nothrow) EffectManager();
  return instance;
}

// The caller passes the resting scale, because the node's current one may be halfway through
// another animation. For 1 and 1 the steps are 1.1 x 0.7, 0.9 x 1.1 and 1 x 1, 0.3 s in all.
void EffectManager::playToFlatToInit(Node* node, float sx, float sy) {
  if (!present(node, "playToFlatToInit")) return;
  node->stopAllActions();
  node->runAction(Sequence::create(ScaleTo::create(0.1, 1.1f * sx, 0.7f * sy),
                                   ScaleTo::create(0.1, 0.9f * sx, 1.1f * sy), ScaleTo::create(0.1, sx, sy)));
}

void EffectManager::playBySmallToBig(Node* node, float sx, float sy) {
  if (!present(node, "playBySmallToBig")) return;
  node->stopAllActions();
  node->setScale(0);
  node->runAction(EaseBackOut::create(ScaleTo::create(0.5, sx, sy)));
}

void EffectManager::playByBigToSmall(Node* node, float sx, float sy) {
  if (!present(node, "playByBigToSmall")) return;
  node->stopAllActions();
  node->setScale(sx, sy);
  // The node ends at scale 0 but stays visible and attached; removing it is up to the caller.
  node->runAction(EaseBackIn::create(ScaleTo::create(0.5, 0.0f)));
}

void EffectManager::addToBigUI(Node* node) {
  if (!present(node, "addToBigUI")) return;
  node->stopAllActions();
  node->setVisible(true);
  node->setScale(0);
  // Ends at scale 1 whatever the node had before; use playBySmallToBig for a node that rests at
  // another scale.
  node->runAction(EaseBackOut::create(ScaleTo::create(0.5, 1.0f)));
}

void EffectManager::removeToBigUI(Node* node) {
  if (!present(node, "removeToBigUI")) return;
  node->stopAllActions();
  node->runAction(EaseBackIn::create(ScaleTo::create(0.5, 0.0f)));
}

void EffectManager::playShake(Node* node) {
  if (!present(node, "playShake")) return;
  node->runAction(RepeatForever::create(Sequence::create(RotateTo::create(0.5, -15), RotateTo::create(0.5, 15))));
}

void EffectManager::playJump(Node* node, unsigned n) {
  if (!present(node, "playJump")) return;
  // The landing point is the position at the time of the call, so the node should not be moved by
  // others while it jumps.
  JumpTo* jump = JumpTo::create(0.5, node->getPosition(), 50, 1);
  // Zero means for ever; 3 gives three jumps in 1.5 s.
  if (n == 0)
    node->runAction(RepeatForever::create(jump));
  else
    node->runAction(Repeat::create(jump, n));
}

void EffectManager::playScale(Node* node) {
  if (!present(node, "playScale")) return;
  // These scales are absolute, so the pulse suits a node that rests at 1.
  node->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5, 0.9f), ScaleTo::create(0.5, 1.1f))));
}

Sprite* EffectManager::addNewFloag(Node* node, float sx, float sy) {
  if (!present(node, "addNewFloag")) return nullptr;
  // A repeated call replaces the earlier flag instead of stacking a second one.
  node->removeChildByName("new_flag");
  Sprite* flag = Sprite::create("PNG/zhuye/UI1/faguang.png");
  if (!flag) return nullptr;
  const Size s = node->getContentSize();
  // The top centre in the node's own space: (100, 50) for a 200 x 50 node.
  flag->setPosition(s.width / 2, s.height);
  flag->setAnchorPoint(Vec2(0.53f, 0.5f));
  flag->setScale(sx, sy);
  flag->setName("new_flag");
  node->addChild(flag);
  flag->runAction(RepeatForever::create(Sequence::create(RotateTo::create(0.7, 30), RotateTo::create(0.7, -30))));
  return flag;
}

void EffectManager::addDuiGou(Node* node, float sx, float sy) {
  if (!present(node, "addDuiGou")) return;
  if (Sprite* mark = Sprite::create("duigou.png")) {
    mark->setName("duigou");
    mark->setPosition(node->getContentSize().width / 2, 0);
    mark->setAnchorPoint(Vec2(0.5f, 0));
    node->addChild(mark);
    playToFlatToInit(mark, sx, sy);
  }
  // Runs even when the mark's image is missing.
  ParManager::getInstance()->addWanChengXiaoParticle(node, false);
}

void EffectManager::addZhaYan(Node* node) {
  if (!present(node, "addZhaYan")) return;
  // Drawn once per call and kept for the whole loop, so several nodes can blink out of step. A
  // remainder of 0, 1 or 2 gives 1.5, 1.6 or 1.7 s hidden.
  const double closed = 1.5 + (gameRand() % 3) / 10.0;
  node->runAction(RepeatForever::create(
      Sequence::create(Hide::create(), DelayTime::create(closed), Show::create(), DelayTime::create(0.1))));
}

void EffectManager::addPinTu(Node* node) {
  if (!present(node, "addPinTu")) return;
  // The two half turns last 0.6 s together, matching the shrink, so the whole preset takes 1.3 s.
  node->runAction(
      Sequence::create(ScaleTo::create(0.5, 1.2f), DelayTime::create(0.2),
                       Spawn::create(ScaleTo::create(0.6, 1.0f),
                                     Sequence::create(RotateTo::create(0.3, 180), RotateTo::create(0.3, 360)))));
}

void EffectManager::addToolEffect(Node* node) {
  if (!present(node, "addToolEffect")) return;
  SoundManager::getInstance()->playEffect("daojuchuxian.mp3");
  node->setVisible(true);
  // Must be read before the node is moved aside, since it is where the slide ends. Home x 100
  // starts from -580, and x 500 from 1180.
  const Vec2 home = node->getPosition();
  const float away = home.x < kDesignWidth / 2 ? -kDesignWidth : kDesignWidth;
  node->setPosition(home.x + away, home.y);
  // The shake has no end, so a callback starts it on arrival.
  node->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(0.6, home)),
                                   CallFuncN::create([this](Node* n) { playShake(n); })));
}

void EffectManager::removeToolEffect(Node* node) {
  if (!present(node, "removeToolEffect")) return;
  // Leaves by the side it is nearer to: x 100 ends at -580. The node stays there hidden, so set
  // its position again before addToolEffect, which takes the current one as home.
  const float away = node->getPositionX() < kDesignWidth / 2 ? -kDesignWidth : kDesignWidth;
  node->runAction(Sequence::create(EaseBackOut::create(MoveBy::create(1, Vec2(away, 0))), Hide::create()));
}

void EffectManager::addZhuanChang() {
  Sprite* cover = addCover("hei.png", 0);
  if (!cover) return;
  // The cover is opaque from 0.5 s to 1.5 s and removes itself after 2 s.
  cover->runAction(Sequence::create(FadeTo::create(0.5, 255), DelayTime::create(1), FadeTo::create(0.5, 0),
                                    RemoveSelf::create()));
}

void EffectManager::addPrintScreen() {
  SoundManager::getInstance()->playEffect("printscreen/xiangji.mp3");
  Sprite* flash = addCover("printscreen/effect.png", 100);
  if (!flash) return;
  // Two flashes in 0.2 s, after which the cover removes itself.
  flash->runAction(Sequence::create(FadeTo::create(0.05, 255), FadeTo::create(0.05, 100), FadeTo::create(0.05, 255),
                                    FadeTo::create(0.05, 100), RemoveSelf::create()));
}
