/*
 * Builds particle effects from files and places them either on the effect layer or inside a given
 * node. The node-based presets turn the node's position into a world point, which the effect layer
 * converts into its own space, so a particle placed there does not follow the node afterwards.
 * Some presets add a sound, and two move their particles along paths worked out from the node's
 * content size.
 */
#include "shell/ParManager.h"

#include <new>
#include <vector>

#include "kvt/action/Actions.h"
#include "kvt/base/Log.h"
#include "kvt/particle/ParticleSystem.h"
#include "kvt/scene/Node.h"
#include "shell/EffectLayer.h"
#include "shell/GameRand.h"
#include "shell/ScreenManager.h"
#include "shell/SoundManager.h"

using namespace kvt;

namespace {
// A node's position is expressed in its parent's space, so the parent does the conversion; a node
// without a parent has its position taken as a world point already.
Vec2 worldPosition(const Node* node) {
  const Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// One of three numbered variants of a particle file.
std::string numbered(const char* stem) { return stem + std::to_string(gameRand() % 3 + 1) + ".plist"; }

// On EffectLayer at a world point, unscaled.
ParticleSystem* addOnEffectLayer(const std::string& file, const Vec2& world) {
  ParticleSystem* particle = ParticleSystem::create(file);
  if (!particle) return nullptr;
  EffectLayer* layer = EffectLayer::getInstance();
  // The particle becomes a child of the layer, so its position must be in the layer's space,
  // whatever offset or scale the layer has.
  particle->setPosition(layer->convertToNodeSpace(world));
  layer->addChild(particle);
  return particle;
}
}  // namespace

ParManager* ParManager::getInstance() {
  static ParManager* instance = new (std::nothrow) ParManager();
  return instance;
}

ParticleSystem* ParManager::addParticle(const std::string& file, const Vec2& point) {
  ParticleSystem* particle = addOnEffectLayer(file, point);
  // With a 1360 x 1815 window the ratios are 2 and 1.5, and the smaller one, 1.5, becomes the
  // scale.
  if (particle) particle->setScale(ScreenManager::getInstance()->getScreenSmallScale(680, 1210));
  return particle;
}

ParticleSystem* ParManager::addParticle(const std::string& file, Node* node) {
  if (!node) {
    kvt::log("ParManager: no node for '%s'", file.c_str());
    return nullptr;
  }
  return addParticle(file, worldPosition(node));
}

ParticleSystem* ParManager::addNodeParticle(const std::string& file, Node* node) {
  if (!node) {
    kvt::log("ParManager: no node for '%s'", file.c_str());
    return nullptr;
  }
  ParticleSystem* particle = ParticleSystem::create(file);
  if (!particle) return nullptr;
  const Size s = node->getContentSize();
  // This is in the node's own space, so the node's scale and movement carry over to the particle.
  particle->setPosition(s.width / 2, s.height / 2);
  node->addChild(particle);
  return particle;
}

void ParManager::addChuXianParticle(Node* node) {
  addParticle("particle/chuxian/xiaoxing.plist", node);
  // The sound does not depend on the particle: it is requested even when the node is null or the
  // file gives nothing.
  SoundManager::getInstance()->playEffect("chuxian.mp3");
}

void ParManager::addWanChengParticle(Node* node, bool sound) {
  addParticle("particle/wancheng/particle_xingxing.plist", node);
  if (sound) SoundManager::getInstance()->playEffect("wancheng.mp3");
}

void ParManager::addWanChengXiaoParticle(Node* node, bool sound) {
  addParticle(numbered("particle/wancheng/particle_wancheng"), node);
  if (sound) SoundManager::getInstance()->playEffect("wancheng.mp3");
}

void ParManager::addHuanRaoParticle(Node* node) {
  if (!node) {
    kvt::log("ParManager: no node for the orbit");
    return;
  }
  ParticleSystem* particle = ParticleSystem::create("particle/huanrao/particle_huanrao.plist");
  if (!particle) return;
  const Size s = node->getContentSize();
  // Nothing checks for an orbit already present, so a second call adds another child of the same
  // name.
  particle->setName("huanrao_par");
  particle->setPosition(0, 0);
  node->addChild(particle);
  // The last move ends at (0, 0), where the first began, so the 4 s lap repeats without a jump.
  // The corners come from the size read above; a later resize of the node does not change the
  // path.
  particle->runAction(RepeatForever::create(
      Sequence::create(MoveTo::create(1, Vec2(s.width, 0)), MoveTo::create(1, Vec2(s.width, s.height)),
                       MoveTo::create(1, Vec2(0, s.height)), MoveTo::create(1, Vec2(0, 0)))));
}

void ParManager::addHuanZhuangParticle(Node* node, bool big) {
  if (!node) {
    kvt::log("ParManager: no node for the dress-change sparkles");
    return;
  }
  SoundManager* sound = SoundManager::getInstance();
  if (!big) {
    sound->playEffect("huanzhuang_duan.mp3");
    // Goes straight to the layer helper, so the fit scale of addParticle is not applied.
    addOnEffectLayer(numbered("particle/huanzhuang/particle_x"), worldPosition(node));
    return;
  }
  sound->playEffect("huanzhuang.mp3");
  const Size s = node->getContentSize();
  // For a 70 x 100 node the first path runs (70, 0), (0, 20), (60, 40), (10, 60), (60, 80), (10,
  // 100): after the first two points it swings between one seventh and six sevenths of the width,
  // rising a fifth of the height each time.
  const float w = s.width, h = s.height;
  // Two zigzag up the node and two down it, each from its own corner; the
  // points are in the node's space.
  const std::vector<Vec2> paths[4] = {
      {{w, 0}, {0, h / 5}, {6 * w / 7, 2 * h / 5}, {w / 7, 3 * h / 5}, {6 * w / 7, 4 * h / 5}, {w / 7, h}},
      {{0, 0}, {w, h / 5}, {w / 7, 2 * h / 5}, {6 * w / 7, 3 * h / 5}, {w / 7, 4 * h / 5}, {6 * w / 7, h}},
      {{w, h}, {0, 4 * h / 5}, {6 * w / 7, 3 * h / 5}, {w / 7, 2 * h / 5}, {6 * w / 7, h / 5}, {w / 7, 0}},
      {{0, h}, {w, 4 * h / 5}, {w / 7, 3 * h / 5}, {6 * w / 7, 2 * h / 5}, {w / 7, h / 5}, {6 * w / 7, 0}},
  };
  EffectLayer* layer = EffectLayer::getInstance();
  for (const std::vector<Vec2>& path : paths) {
    ParticleSystem* particle =
        addOnEffectLayer(numbered("particle/huanzhuang/particle_da"), node->convertToWorldSpace(Vec2()));
    // The variant is drawn anew for each path, and a file that fails to load costs just that one
    // sparkle.
    if (!particle) continue;
    std::vector<Vec2> points;
    // The particle moves in the layer's space, so each point goes from node to world to layer.
    // This is done once, before the action starts, so moving the node later leaves the path where
    // it was.
    for (const Vec2& p : path) points.push_back(layer->convertToNodeSpace(node->convertToWorldSpace(p)));
    particle->runAction(CardinalSplineTo::create(2, points, 0));
  }
}
