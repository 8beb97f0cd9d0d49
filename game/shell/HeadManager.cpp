#include "shell/HeadManager.h"

#include <new>
#include <string>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/render/Sprite.h"
#include "kvt/scene/Node.h"
#include "shell/EffectLayer.h"
#include "shell/ScreenManager.h"

using namespace kvt;

namespace {
constexpr int kHandZ = 101;
constexpr const char* kClick = "click_head";
constexpr const char* kMove = "move_head";
constexpr const char* kCircle = "circle_head";
constexpr const char* kGuide = "tishiquan_head";

bool present(const Node* node, const char* what) {
  if (node) return true;
  kvt::log("HeadManager: %s without a target node", what);
  return false;
}

// A point of the parent's space, in world space.
Vec2 toWorld(const Node* node, const Vec2& inParent) {
  const Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(inParent) : inParent;
}

// Where a hand at world point `world` sits on EffectLayer.
Vec2 onLayer(const Vec2& world) { return EffectLayer::getInstance()->convertToNodeSpace(world); }

Vec2 clickPoint(const Node* node, HEADPOSITION pos) {
  float fx = 0, fy = 0;
  switch (pos) {
    case HEAD_LEFT_BOTTOM: fx = 0, fy = 0; break;
    case HEAD_RIGHT_CENTER: fx = 1, fy = 0.5f; break;
    case HEAD_CENTER: fx = 0.5f, fy = 0.5f; break;
    default: return toWorld(node, node->getPosition());
  }
  const Vec2 a = node->getAnchorPoint();
  const Size s = node->getContentSize();
  const Vec2 p =
      node->getPosition() + Vec2((fx - a.x) * s.width * node->getScaleX(), (fy - a.y) * s.height * node->getScaleY());
  return toWorld(node, p);
}

Vec2 guidePoint(const Node* node, HEADPOSITION pos) {
  if (pos == HEAD_POSITION) return toWorld(node, node->getPosition());
  const Vec2 a = node->getAnchorPoint();
  const Size s = node->getContentSize();
  return toWorld(node, node->getPosition() + Vec2((0.5f - a.x) * s.width, (0.5f - a.y) * s.height));
}

// Adds a hand to EffectLayer at a world point; null when it could not be
// made (the engine logged the missing file).
Node* addHand(Node* hand, const char* name, const Vec2& world, float extraScale = 1) {
  if (!hand) return nullptr;
  hand->setName(name);
  hand->setPosition(onLayer(world));
  hand->setScale(ScreenManager::getInstance()->getScreenSmallScale(680, 1210) * extraScale);
  EffectLayer::getInstance()->addChild(hand, kHandZ);
  return hand;
}

void removeFirst(const char* name, int tag, bool anyTag) {
  EffectLayer* layer = EffectLayer::getInstance();
  for (Node* child : layer->getChildren()) {
    if (child->getName() == name && (anyTag || child->getTag() == tag)) {
      child->removeFromParent();
      return;
    }
  }
}

// The walk starts again after each removal, as the list has changed.
void removeAll(const char* name) {
  EffectLayer* layer = EffectLayer::getInstance();
  while (Node* child = layer->getChildByName(name)) child->removeFromParent();
}
}  // namespace

HeadManager* HeadManager::getInstance() {
  static HeadManager* instance = new (std::nothrow) HeadManager();
  return instance;
}

void HeadManager::addClickHead(Node* node, HEADPOSITION pos) {
  if (!present(node, "addClickHead")) return;
  removeFirst(kClick, 0, true);
  removeMoveHead();
  removeGuideHead();
  Sprite* hand = Sprite::create("head_click1.png");
  if (!hand) return;
  hand->setAnchorPoint(Vec2(0.25f, 0.7f));
  addHand(hand, kClick, clickPoint(node, pos));
  Animation taps;
  taps.frames = {"head_click1.png", "head_click2.png"};
  taps.delayPerFrame = 0.3;
  taps.restoreOriginalFrame = true;
  hand->runAction(RepeatForever::create(Animate::create(taps)));
}

void HeadManager::removeClickHead() { removeFirst(kClick, 0, true); }

void HeadManager::addMoveHead(const Vec2& from, const Vec2& to) {
  Sprite* hand = Sprite::create("head_move.png");
  if (!hand) return;
  hand->setAnchorPoint(Vec2(0, 1));
  addHand(hand, kMove, from);
  const Vec2 start = hand->getPosition();
  // A hand faded to opacity 1 (out of sight but still in place) is shown
  // again at the start of its next pass.
  hand->runAction(RepeatForever::create(Sequence::create(
      EaseExponentialOut::create(MoveTo::create(3, onLayer(to))), CallFuncN::create([start](Node* n) {
        n->setPosition(start);
        if (n->getOpacity() == 1) {
          n->setOpacity(255);
          n->setVisible(true);
        }
      }))));
}

void HeadManager::addMoveHead(Node* node, Node* node2) {
  if (!present(node, "addMoveHead") || !present(node2, "addMoveHead")) return;
  addMoveHead(toWorld(node, node->getPosition()), toWorld(node2, node2->getPosition()));
}

void HeadManager::addMoveHead(Node* node, const Vec2& to) {
  if (!present(node, "addMoveHead")) return;
  addMoveHead(toWorld(node, node->getPosition()), to);
}

void HeadManager::addMoveHead(const std::vector<Vec2>& points) {
  if (points.empty()) {
    kvt::log("HeadManager: addMoveHead without points");
    return;
  }
  removeMoveHead();
  Sprite* hand = Sprite::create("head_move.png");
  if (!hand) return;
  hand->setAnchorPoint(Vec2(0, 1));
  addHand(hand, kMove, points.front());
  // One pass is 0.3 s per point, the first move included (it stays on the
  // first point), so the hand glides back from the last point to the first.
  std::vector<FiniteTimeAction*> moves;
  for (const Vec2& p : points) moves.push_back(MoveTo::create(0.3, onLayer(p)));
  hand->runAction(RepeatForever::create(Sequence::create(moves)));
}

void HeadManager::setMoveHeadVisible(bool visible) {
  for (Node* child : EffectLayer::getInstance()->getChildren())
    if (child->getName() == kMove) child->setVisible(visible);
}

void HeadManager::removeMoveHead() { removeAll(kMove); }

void HeadManager::addCircleHead(Node* node) {
  if (!present(node, "addCircleHead")) return;
  const Vec2 p = node->getPosition();
  const Size s = node->getContentSize();
  const float w = s.width, h = s.height;
  const Vec2 ring[8] = {{-0.25f * w, 0.25f * h}, {-0.5f * w, 0},  {-0.25f * w, -0.25f * h}, {0, -0.5f * h},
                        {0.25f * w, -0.25f * h}, {0.5f * w, 0},   {0.25f * w, 0.25f * h},   {0, 0.5f * h}};
  Sprite* hand = Sprite::create("head_move.png");
  if (!hand) return;
  hand->setAnchorPoint(Vec2(0, 1));
  addHand(hand, kCircle, toWorld(node, p + Vec2(0, 0.5f * h)));
  std::vector<FiniteTimeAction*> moves;
  for (const Vec2& d : ring) moves.push_back(MoveTo::create(0.1, onLayer(toWorld(node, p + d))));
  hand->runAction(RepeatForever::create(Sequence::create(moves)));
}

void HeadManager::removeCircleHead() { removeFirst(kCircle, 0, true); }

void HeadManager::addGuideHead(Node* node, HEADPOSITION pos) {
  if (!present(node, "addGuideHead")) return;
  Sprite* hand = Sprite::create("head_guide.png");
  if (!hand) return;
  hand->setAnchorPoint(Vec2(0.5f, 1));
  hand->setTag(node->getTag());
  addHand(hand, kGuide, guidePoint(node, pos));
  const Vec2 top = hand->getPosition();
  hand->runAction(RepeatForever::create(Sequence::create(Place::create(top - Vec2(0, 50)), MoveTo::create(0.8, top))));
}

void HeadManager::addXuanZhuanGuideHead(Node* node) {
  if (!present(node, "addXuanZhuanGuideHead")) return;
  Sprite* hand = Sprite::create("head_xuanzhuan.png");
  if (!hand) return;
  hand->setTag(node->getTag());
  addHand(hand, kGuide, toWorld(node, node->getPosition()));
  hand->runAction(RepeatForever::create(Sequence::create(RotateTo::create(1, 180), RotateTo::create(1, 360),
                                                         CallFuncN::create([](Node* n) { n->setRotation(0); }))));
}

void HeadManager::addParticleGuideHead(Node* node, float scale) {
  if (!present(node, "addParticleGuideHead")) return;
  ParticleSystem* guide = ParticleSystem::create("head_quan.plist");
  if (!guide) return;
  guide->setTag(node->getTag());
  addHand(guide, kGuide, toWorld(node, node->getPosition()), scale);
}

void HeadManager::removeGuideHead(Node* node) {
  if (!present(node, "removeGuideHead")) return;
  removeFirst(kGuide, node->getTag(), false);
}

void HeadManager::removeGuideHead() { removeAll(kGuide); }
