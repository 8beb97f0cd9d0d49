/*
 * Builds the map screen from two scene files and turns a tap on an open place into a new current
 * place. onTouchBegan keeps the place under the finger as the click node, onTouchEnded checks that
 * the finger is still on it, and onSeleteScene stores its tag in MapManager, then moves the flag
 * and starts the zoom. The flag takes its place from MapManager, so the tag must be stored before
 * addCurrentMap runs.
 */
#include "platform/MapView.h"

#include "kvt/action/Actions.h"
#include "kvt/input/Touch.h"
#include "platform/MapManager.h"
#include "shell/EffectManager.h"
#include "shell/ParManager.h"
#include "shell/ReaderManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {
constexpr float kDesignW = 680, kDesignH = 1210;
constexpr float kZoom = 1.2f;
constexpr double kZoomTime = 0.5;
constexpr double kParticleDelay = 0.5;
constexpr const char* kParticle = "particle/guanka/particle_guanka.plist";

bool isPlace(const Node* n) { return n->getName() == "step" || n->getName() == "level"; }
}  // namespace

MapView* MapView::create() { return createView<MapView>(); }

void MapView::onRun() {
  Node* bg = ReaderManager::getNodeFromStudio("zvq_csb/ditu_bj.csb", ALIGN_CENTER, SCALE_BIG, kDesignW, kDesignH);
  Node* ui = ReaderManager::getNodeFromStudio("zvq_csb/ditu.csb", ALIGN_CENTER, SCALE_SMALL, kDesignW, kDesignH);
  setUIBgNode(bg);
  setUINode(ui);
  addChild(bg);
  addChild(ui);
  addCurrentMap();
}

// Looks only at "level" children. With an id below 1, or one that no "level" carries, the flag
// stays where it is and its actions go on.
void MapView::addCurrentMap() {
  const int current = MapManager::getInstance()->getCurrentMap();
  Node* ui = getUINode();
  if (current < 1 || !ui) return;
  Node* flag = ui->getChildByName("flag");
  if (!flag) return;
  for (Node* c : ui->getChildren()) {
    if (c->getName() != "level" || c->getTag() != current) continue;
    flag->setPosition(c->getPosition());
    flag->stopAllActions();
    return;
  }
}

bool MapView::onTouchBegan(Touch* touch, Event*) {
  setClickNode(nullptr);
  Node* ui = getUINode();
  if (!ui) return false;
  const auto& kids = ui->getChildren();
  // Goes from the last child to the first, so the later of two overlapping places wins. A closed
  // place does not end the search: an open one under the same point can still be picked.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Node* c = *it;
    if (!isPlace(c) || !getIsClickNode(c, touch->getLocation())) continue;
    if (!MapManager::getInstance()->getMap(c->getTag()).open) continue;
    setClickNode(c);
    return true;
  }
  return false;
}

void MapView::onTouchEnded(Touch* touch, Event*) {
  Node* node = getClickNode();
  if (!node || !getIsClickNode(node, touch->getLocation())) return;
  // Comes before the selection because the zoom multiplies the present scale: a second selection
  // would enlarge the map again.
  clearEvent(true);
  onSeleteScene(node);
}

void MapView::onSeleteScene(Node* node) {
  Node* ui = getUINode();
  if (!node || !ui) return;
  // Keeps the node alive to the end of the method, whatever the calls below do to the tree.
  RefPtr<Node> keep(node);
  for (Node* c : ui->getChildren()) {
    if (c->getName() != "step") continue;
    c->stopAllActions();
    c->setScale(1);
  }
  MapManager::getInstance()->setCurrentMap(node->getTag());
  addCurrentMap();

  SoundManager::getInstance()->playEffect("click_btn.mp3");
  EffectManager::getInstance()->playToFlatToInit(node, 1, 1);
  if (node->getName() == "level")
    for (Node* c : ui->getChildren())
      if (c->getName() == "step" && c->getTag() == node->getTag()) {
        EffectManager::getInstance()->playToFlatToInit(c, 1, 1);
        break;
      }

  // Both layers zoom about the tapped place: each takes it as its anchor and
  // stands on it, so the place stays where it is while the map grows.
  const Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
  // `world` is taken once, before either layer moves. `local` must be read before the anchor
  // changes, since the anchor is part of the layer's transform. The division turns it into a
  // fraction of the design size: (340, 605) becomes (0.5, 0.5). A layer at scale 0.8 grows to
  // 0.96.
  for (Node* target : {ui, getUIBgNode()}) {
    if (!target) continue;
    const Vec2 local = target->convertToNodeSpace(world);
    target->setAnchorPoint(Vec2(local.x / kDesignW, local.y / kDesignH));
    target->setPosition(convertToNodeSpace(world));
    target->runAction(ScaleTo::create(kZoomTime, target->getScaleX() * kZoom, target->getScaleY() * kZoom));
  }

  node->runAction(Sequence::create(
      DelayTime::create(kParticleDelay),
      CallFuncN::create([](Node* n) { ParManager::getInstance()->addParticle(kParticle, n); }),
      DelayTime::create(1.0)));
}
